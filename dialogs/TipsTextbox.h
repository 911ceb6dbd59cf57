#pragma once

#include <QLabel>

// The read-only tips text of the wizards: wrapped text on the window's
// background that tells the user what the current page or control wants.
class TipsTextbox : public QLabel
{
    Q_OBJECT

public:
    explicit TipsTextbox(QWidget* parent = nullptr);

signals:
    // Raised once, when the box is first shown, so the owner fills in its tip.
    void Open();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool mOpened = false;
};
