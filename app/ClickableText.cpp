/*
 * A label with the same click handling as the picture widget: the cursor follows
 * MClickRules::AcceptsPress, each setter refreshes it, and Clicked is emitted only after a release
 * that MClickRules::Release accepts.
 */
#include "app/ClickableText.h"

#include "app/MClickRules.h"

#include <QMouseEvent>

ClickableText::ClickableText(IDialogServices& services, QWidget* parent) : QLabel(parent), mServices(services)
{
    UpdateLook();
}

void ClickableText::SetURL(const QString& url)
{
    mURL = url;
    UpdateLook();
}

void ClickableText::SetClickEnabled(bool enabled)
{
    mClickEnabled = enabled;
    UpdateLook();
}

void ClickableText::UpdateLook()
{
    setCursor(MClickRules::AcceptsPress(mClickEnabled, mURL) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ClickableText::mousePressEvent(QMouseEvent* event)
{
    // Press records into mPressed, by reference, whether this press was taken; Release reads that
    // later.
    MClickRules::Press(*event, mPressed, mClickEnabled, mURL);
}

void ClickableText::mouseReleaseEvent(QMouseEvent* event)
{
    if (MClickRules::Release(mServices, *this, *event, mPressed, mClickEnabled, mURL))
        emit Clicked();
}
