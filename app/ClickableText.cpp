#include "app/ClickableText.h"

#include "app/MClickRules.h"

#include <QMouseEvent>

ClickableText::ClickableText(IDialogServices& services, QWidget* parent) : QLabel(parent), mServices(services)
{
    UpdateLook();
}

void ClickableText::SetClickEnabled(bool enabled)
{
    mClickEnabled = enabled;
    UpdateLook();
}

void ClickableText::UpdateLook()
{
    setCursor(MClickRules::AcceptsPress(mClickEnabled, URL) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ClickableText::mousePressEvent(QMouseEvent* event)
{
    UpdateLook();
    MClickRules::Press(*event, mPressed, mClickEnabled, URL);
}

void ClickableText::mouseReleaseEvent(QMouseEvent* event)
{
    if (MClickRules::Release(mServices, *this, *event, mPressed, mClickEnabled, URL))
        emit Clicked();
}
