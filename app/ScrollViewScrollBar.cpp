/*
 * A scroll bar whose range follows the content length given by SetMaximum and its own length,
 * recomputed on each resize; each value change goes to one axis of the linked ScrollView.
 */
#include "app/ScrollViewScrollBar.h"

#include "app/ScrollView.h"

#include <algorithm>

ScrollViewScrollBar::ScrollViewScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setMinimum(0);
    setMaximum(0);
    setSingleStep(1);
    setPageStep(20);
    connect(this, &QScrollBar::valueChanged, this, &ScrollViewScrollBar::OnValueChanged);
}

void ScrollViewScrollBar::showEvent(QShowEvent* event)
{
    QScrollBar::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        emit Open();
    }
}

void ScrollViewScrollBar::SetMaximum(int maximum)
{
    if (maximum == mMaximum)
        return;
    mMaximum = maximum;
    Resized();
}

void ScrollViewScrollBar::Resized()
{
    if (mMaximum <= 0) {
        // No content: nothing to scroll (rather than the last map's range).
        setMaximum(0);
        return;
    }
    // Length is the longer side less one: a vertical bar 401 px tall over 1000 px of content gets
    // range 0..600, line step 40 and page step 360.
    const int length = (width() > height() ? width() : height()) - 1;
    setMaximum(length < mMaximum ? mMaximum - length : 0);
    const int line = int(std::clamp(length / 10.0, 1.0, 50.0));
    setSingleStep(line);
    setPageStep(std::max(length - line, 1));
}

void ScrollViewScrollBar::resizeEvent(QResizeEvent* event)
{
    QScrollBar::resizeEvent(event);
    Resized();
}

void ScrollViewScrollBar::OnValueChanged(int value)
{
    // Because mView is a QPointer, a destroyed view reads as null and the value is dropped.
    if (mView)
        mView->SetViewPosition(mDirection, value);
}
