/*
 * Tests how a view configuration drives its window through the host interface. ScriptedHost hands
 * out one CountingWindow and answers wizard requests with a replaceable function; the window
 * counts show and close calls and, on close, clears its view's window pointer. The tests cover the
 * error text of views without a wizard, opening once and then re-showing, editing on a clone that
 * is copied back only on confirmation, the new-view wizard run on the view itself, and closing the
 * window when the view is destroyed.
 */
#include "ViewConfigTestSupport.h"

#include "views/CCircleViewConfig.h"
#include "views/IViewWindow.h"
#include "views/IViewWindowHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window that only counts what is asked of it.
struct CountingWindow : IViewWindow
{
    int shown = 0;
    int closed = 0;
    CViewConfig* view = nullptr;
    void ShowViewWindow() override { ++shown; }
    void CloseViewWindow() override
    {
        ++closed;
        // A closing window forgets its view, as the real one does.
        if (view)
            view->SetView(nullptr);
    }
};

// A project window that makes counting windows and answers wizards with a script.
struct ScriptedHost : IViewWindowHost
{
    CountingWindow window;
    int created = 0;
    int updated = 0;
    // By default the wizard cancels, so tests set it only where they need a different answer.
    std::function<bool(CViewConfig&, bool)> wizard = [](CViewConfig&, bool) { return false; };

    IViewWindow* CreateViewWindow(CViewConfig& view) override
    {
        ++created;
        // Remembers the view so that closing the window can clear its window pointer.
        window.view = &view;
        return &window;
    }
    bool RunViewWizard(CViewConfig& data, bool editMode) override { return wizard(data, editMode); }
    void ViewUpdated(CViewConfig&) override { ++updated; }
};

TEST(ViewWindowHost, ViewsWithoutAWizardAnswerProgramError)
{
    CViewConfig view;
    ScriptedHost host;
    // A base configuration has no wizard, so both calls return the program-error text without
    // asking the host.
    EXPECT_EQ(view.NewView(host), "Program error occured");
    EXPECT_EQ(view.Edit(host), "Program error occured");
}

TEST(ViewWindowHost, OpenBuildsAndMakesTheWindowOnceThenBringsItForward)
{
    CCircleViewConfig view(QStringLiteral("Bands"));
    ScriptedHost host;
    EXPECT_EQ(view.Open(host), &host.window);
    EXPECT_EQ(view.View(), &host.window);
    ASSERT_NE(view.Image(), nullptr);
    const Group2D* built = view.Image().get();
    // The second Open reuses the existing window and only shows it again; created stays at 1 and
    // shown reaches 2.
    EXPECT_EQ(view.Open(host), &host.window);
    EXPECT_EQ(host.created, 1);
    EXPECT_EQ(host.window.shown, 2);
    EXPECT_EQ(view.Image().get(), built) << "an open window's image is not rebuilt";

    view.Close();
    EXPECT_EQ(host.window.closed, 1);
    EXPECT_EQ(view.View(), nullptr);
    // The window pointer is already null, so a second Close asks nothing of the window.
    view.Close();
    EXPECT_EQ(host.window.closed, 1);
}

TEST(ViewWindowHost, EditWorksOnACloneAndKeepsTheViewOnCancel)
{
    CCircleViewConfig view(QStringLiteral("Bands"));
    view.SetGenomeLength(1000);
    ScriptedHost host;
    CViewConfig* edited = nullptr;
    host.wizard = [&](CViewConfig& data, bool editMode) {
        EXPECT_TRUE(editMode);
        edited = &data;
        data.SetName(QStringLiteral("Renamed"));
        data.SetGenomeLength(5000);
        return false;
    };
    // On cancel the clone's changes are discarded, the cancel text is returned, and the host is
    // not told of an update.
    EXPECT_EQ(view.Edit(host), "User canceled error");
    EXPECT_NE(edited, &view);
    EXPECT_EQ(view.Name(), QStringLiteral("Bands"));
    EXPECT_EQ(view.GenomeLength(), 1000);
    EXPECT_EQ(host.updated, 0);

    host.wizard = [](CViewConfig& data, bool) {
        data.SetName(QStringLiteral("Renamed"));
        // The cast holds because the wizard receives a clone of the circular view.
        static_cast<CCircleViewConfig&>(data).SetScaleDivides(20);
        return true;
    };
    // Confirmed: the clone is copied back, circle-only fields included, the host is told once, and
    // the image is rebuilt.
    EXPECT_EQ(view.Edit(host), QString());
    EXPECT_EQ(view.Name(), QStringLiteral("Renamed"));
    EXPECT_EQ(view.ScaleDivides(), 20);
    EXPECT_EQ(host.updated, 1);
    EXPECT_NE(view.Image(), nullptr);
}

TEST(ViewWindowHost, NewViewRunsTheWizardOnTheViewItself)
{
    CCircleViewConfig view;
    ScriptedHost host;
    host.wizard = [&](CViewConfig& data, bool editMode) {
        // For a new view the wizard edits the view itself, not a copy, and is told it is not
        // editing.
        EXPECT_EQ(&data, &view);
        EXPECT_FALSE(editMode);
        return true;
    };
    EXPECT_EQ(view.NewView(host), QString());
    host.wizard = [](CViewConfig&, bool) { return false; };
    EXPECT_EQ(view.NewView(host), "User canceled error");
}

TEST(ViewWindowHost, AViewThatGoesClosesItsWindow)
{
    ScriptedHost host;
    {
        // Leaving this scope destroys the view, which must close its open window exactly once.
        CCircleViewConfig view;
        view.Open(host);
    }
    EXPECT_EQ(host.window.closed, 1);
}

}  // namespace
