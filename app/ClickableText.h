#pragma once

#include <QLabel>

class IDialogServices;

// A line of text that opens an address when clicked: a press is taken only
// while clicking is enabled and an address is set, and the address opens on
// a release inside the text.
class ClickableText : public QLabel
{
    Q_OBJECT

public:
    ClickableText(IDialogServices& services, QWidget* parent = nullptr);

    // The address opened on a click; none takes no click.
    void SetURL(const QString& url);
    const QString& URL() const { return mURL; }
    void SetClickEnabled(bool enabled);
    bool ClickEnabled() const { return mClickEnabled; }

signals:
    // After the address was opened.
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateLook();

    IDialogServices& mServices;
    QString mURL;
    bool mClickEnabled = true;
    bool mPressed = false;
};
