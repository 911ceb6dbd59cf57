#pragma once

class CViewConfig;
class IViewWindow;

// The project window as its views see it: it makes their windows and runs
// their wizards. The windows layer implements it; the views keep the rules
// of opening, creating and editing (which object is edited, when the image
// is rebuilt, what is reported).
class IViewWindowHost
{
public:
    virtual ~IViewWindowHost() = default;
    // A new window for the view, set up with it (not yet shown). The view's
    // image is built already.
    virtual IViewWindow* CreateViewWindow(CViewConfig& view) = 0;
    // Runs the view kind's wizard modally on data; editMode opens it on its
    // options page when data has entries. True when the user finished it,
    // false when cancelled.
    virtual bool RunViewWizard(CViewConfig& data, bool editMode) = 0;
    // The view's content changed in place (name, entries, settings).
    virtual void ViewUpdated(CViewConfig& view) = 0;
};
