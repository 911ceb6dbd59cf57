#pragma once

#include <QWidget>

class IDialogServices;
class QSvgRenderer;

// A picture that opens an address when clicked, under the same rules as
// ClickableText. The picture is drawn from its vector form at the screen's
// resolution.
class ClickableCanvas : public QWidget
{
    Q_OBJECT

public:
    ClickableCanvas(IDialogServices& services, QWidget* parent = nullptr);

    // The address opened on a click; none takes no click.
    void SetURL(const QString& url);
    const QString& URL() const { return mURL; }
    void SetClickEnabled(bool enabled);
    bool ClickEnabled() const { return mClickEnabled; }
    // The picture drawn as the backdrop, scaled to fit and kept centred.
    void SetBackdrop(QSvgRenderer* picture);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateLook();

    IDialogServices& mServices;
    QString mURL;
    QSvgRenderer* mBackdrop = nullptr;
    bool mClickEnabled = true;
    bool mPressed = false;
};
