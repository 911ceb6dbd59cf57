/*
 * Holds the scroll offsets of a drawing area and passes its work to its owner through signals.
 * Setting an offset emits OffsetChaged and schedules a repaint, and each repaint fills the dirty
 * rectangle white and then emits Paint. Tooltip, wheel, scroll-key, resize and first-show events
 * are forwarded as signals.
 */
#include "app/ScrollView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

ScrollView::ScrollView(QWidget* parent) : QWidget(parent)
{
    // The owner's picture covers the area: no background to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void ScrollView::SetViewTop(int top)
{
    // An unchanged value returns early, so a no-op set neither emits nor repaints.
    if (top == mViewTop)
        return;
    mViewTop = top;
    emit OffsetChaged();
    update();
}

void ScrollView::SetViewLeft(int left)
{
    if (left == mViewLeft)
        return;
    mViewLeft = left;
    emit OffsetChaged();
    update();
}

void ScrollView::SetViewPosition(int direction, int position)
{
    if (direction == 0)
        SetViewLeft(position);
    else if (direction == 1)
        SetViewTop(position);
}

int ScrollView::ViewPosition(int direction) const
{
    if (direction == 0)
        return mViewLeft;
    if (direction == 1)
        return mViewTop;
    return 0;
}

bool ScrollView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Accepting the event here keeps QWidget's own tooltip handling from running, so the owner
        // alone decides what to show.
        emit ToolTipAsked(static_cast<QHelpEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void ScrollView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show resets both offsets to 0 and emits Open; a later show after a hide keeps
    // the offsets.
    if (!mOpened) {
        mOpened = true;
        mViewTop = 0;
        mViewLeft = 0;
        emit Open();
    }
}

void ScrollView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    emit Paint(painter);
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    emit WheelTurned(event);
}

void ScrollView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // These keys never reach QWidget, so only the owner scrolls on them.
        emit ScrollKeyPressed(event);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
