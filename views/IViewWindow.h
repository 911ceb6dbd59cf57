#pragma once

// A view's window as the view sees it: the windows layer implements it, so a
// view can bring its window forward and close it without knowing widgets.
class IViewWindow
{
public:
    virtual ~IViewWindow() = default;
    virtual void ShowViewWindow() = 0;
    // Closes the window; it forgets the view as it goes.
    virtual void CloseViewWindow() = 0;
};
