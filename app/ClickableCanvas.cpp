/*
 * A widget that draws a vector picture fitted and centred inside itself, with its mouse handling
 * left to MClickRules. The cursor shows a pointing hand when AcceptsPress allows a press for the
 * current enabled flag and address, and each setter refreshes it. Clicked is emitted after a
 * release that Release accepts.
 */
#include "app/ClickableCanvas.h"

#include "app/MClickRules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

ClickableCanvas::ClickableCanvas(IDialogServices& services, QWidget* parent) : QWidget(parent), mServices(services)
{
    UpdateLook();
}

void ClickableCanvas::SetURL(const QString& url)
{
    mURL = url;
    UpdateLook();
}

void ClickableCanvas::SetClickEnabled(bool enabled)
{
    mClickEnabled = enabled;
    UpdateLook();
}

void ClickableCanvas::SetBackdrop(QSvgRenderer* picture)
{
    mBackdrop = picture;
    update();
}

void ClickableCanvas::UpdateLook()
{
    setCursor(MClickRules::AcceptsPress(mClickEnabled, mURL) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ClickableCanvas::paintEvent(QPaintEvent*)
{
    // With no picture, or one that failed to load, nothing is painted at all, not even a
    // background.
    if (!mBackdrop || !mBackdrop->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture's own size is scaled to fit and keeps its shape, then centred: a 200×100 picture
    // in a 300×300 widget becomes 300×150, with its top at 75.
    QSizeF size = mBackdrop->defaultSize();
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    mBackdrop->render(&painter, box);
}

void ClickableCanvas::mousePressEvent(QMouseEvent* event)
{
    MClickRules::Press(*event, mPressed, mClickEnabled, mURL);
}

void ClickableCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // mPressed is passed by reference, so Release sees what Press recorded for this press.
    if (MClickRules::Release(mServices, *this, *event, mPressed, mClickEnabled, mURL))
        emit Clicked();
}
