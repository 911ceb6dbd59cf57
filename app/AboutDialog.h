#pragma once

#include <QTimer>
#include <QWidget>

class ClickableCanvas;
class ClickableText;
class IDialogServices;
class QLabel;
class QPlainTextEdit;
class QSvgRenderer;

// The About box, also shown as the start-up splash. Its icon, logo and two
// lines are links; any key, a click on the box or on a link hides it, which
// ends its modal run. As a splash (TimerPeriod set) its links are inactive
// and it hides itself when the period has passed.
class AboutDialog : public QWidget
{
    Q_OBJECT

public:
    explicit AboutDialog(IDialogServices& services, QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Turns the box into a splash that hides itself after the period.
    void SetTimerPeriod(int milliseconds);

    // The pictures, loaded on first use and kept for the rest of the run.
    static QSvgRenderer* AboutIcon();
    static QSvgRenderer* vantelLogo();

    ClickableCanvas* Canvas1() const { return mCanvas1; }
    ClickableCanvas* Canvas2() const { return mCanvas2; }
    ClickableText* StaticText3() const { return mStaticText3; }
    ClickableText* StaticText4() const { return mStaticText4; }
    QTimer& CloseTimer() { return mCloseTimer; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    IDialogServices& mServices;
    QLabel* mVersionText;
    ClickableCanvas* mCanvas1;
    ClickableCanvas* mCanvas2;
    ClickableText* mStaticText3;
    ClickableText* mStaticText4;
    QTimer mCloseTimer;
};
