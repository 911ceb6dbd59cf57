#pragma once

#include "app/CMapPixels.h"
#include "app/ProjectWdw.h"
#include "dialogs/AKeyWindow.h"
#include "views/CMarkerFinder.h"
#include "views/IViewWindow.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>

class App;
class AKeyPushButton;
class QHelpEvent;
class QLabel;
class CMenuBar;
class CProject;
class CViewConfig;
class IDialogServices;
class MapFindBar;
class ScrollView;
class ScrollViewScrollBar;

// The window of one view: it shows the circular or linear map, scrolled and
// sized as the user likes, switches a linear map between its summary and
// detail forms, and carries the commands that edit, export and print it.
//
// It keeps a bitmap of exactly the visible part of the map, drawn whenever
// the view is set, the map scrolls, the zoom changes or the window changes
// size; a paint only copies that bitmap. Resting the pointer on a marker
// tells what it is; the map zooms from 25 % to 3200 %, drawn from its vector
// picture at every step; Copy puts the visible part on the clipboard.
class DrawView : public AKeyWindow, public IViewWindow
{
    Q_OBJECT

public:
    // Where the file type last chosen for a vector image is remembered.
    static constexpr const char* kVectorFileTypeKey = "SaveImage.VectorFileType";

    DrawView(App& app, IDialogServices& services);
    ~DrawView() override;

    // Sets the view and rebuilds what depends on it: title, scroll ranges,
    // summary button, bitmap.
    void SetConfig(CViewConfig* view);
    CViewConfig* Config() const { return mConfig; }
    // The project window that opened the view, and its project.
    void SetProject(ProjectWdw* window);
    ProjectWdw* Project() const { return mProjectWdw; }
    void SaveImage();
    // Draws the visible part of the map into the bitmap.
    void MakeOffScreenImage();
    void EditConfig();
    void PageSetup();
    void Print();
    void SetSummaryButtonStatus();
    void Summary();
    void EnableMenuItems();
    // The zoom, kept to 25 % .. 3200 %; the map point at `anchor` (a point
    // of the map area) stays where it is.
    void SetZoom(double zoom, const QPointF& anchor);
    void SetZoom(double zoom);
    double Zoom() const { return mZoom; }
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    // The map point (map units) shown at a point of the map area.
    QPointF MapPointAt(const QPointF& point) const;
    // The part of the map (map units) the map area shows.
    QRectF VisibleMapArea() const;
    // What the tooltip tells of the markers at a point of the map area;
    // empty where there are none.
    QString MarkerTipAt(const QPointF& point) const;
    // Puts the visible part of the map on the clipboard.
    void Copy();
    // Whether the bitmap shows the map sharp everywhere, not in part the
    // map before a zoom step, scaled, while the rest is drawn.
    bool MapComplete() const { return mPreview.isNull(); }
    // Draws what is still missing now.
    void CompleteMap();
    // Opens the find bar (the markers' index made on first use after a build).
    void Find();
    // Scrolls the marker into the middle of the window and marks it.
    void GoToMarker(int marker);
    // The marker marked by the find, -1 for none.
    int HighlightedMarker() const { return mHighlight; }
    MapFindBar* FindBar() const { return mFindBar; }

    void ShowViewWindow() override;
    void CloseViewWindow() override;

    const QImage& OffScreenImage() const { return mOffscrn; }
    ScrollView* GenomeView() const { return mGenomeView; }
    ScrollViewScrollBar* ScrollbarV() const { return mScrollbarV; }
    ScrollViewScrollBar* ScrollbarH() const { return mScrollbarH; }
    AKeyPushButton* SummaryButton() const { return mSummaryButton; }
    CMenuBar& MenuBar() const { return *mMenuBar; }
    // Parts next to the visible one still being drawn ahead of time.
    int PrefetchOutstanding() const { return mMapPixels.PrefetchOutstanding(); }
    const CMapPixels& MapPixels() const { return mMapPixels; }
    CMapPixels& MapPixels() { return mMapPixels; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void PaintMap(QPainter& painter);
    void ShowMarkerTip(QHelpEvent* event);
    // The find's mark over the map: the marker's outline, and a ring around
    // it that a thin marker cannot hide.
    void PaintHighlight(QPainter& painter);
    void FindBarClosed();
    // Makes the find's index of the map as built now.
    void IndexMarkers();
    // Sets the scroll bars' content lengths from the map and the zoom.
    void SetScrollLengths();
    void ScrollByWheel(QWheelEvent* event);
    void ScrollByKey(QKeyEvent* event);
    // Draws the reason on the bitmap when the view's settings give no map.
    void DrawProblem(QPainter& painter, const QString& problem);
    // Keeps the bitmap as the preview of the next zoom step.
    void KeepPreview();
    void PaintPreview(QPainter& painter);

    App& mApp;
    IDialogServices& mServices;
    CViewConfig* mConfig = nullptr;
    CProject* mProject = nullptr;
    QImage mOffscrn;
    QPointer<ProjectWdw> mProjectWdw;

    CMapPixels mMapPixels;
    CMenuBar* mMenuBar = nullptr;
    AKeyPushButton* mSaveButton = nullptr;
    AKeyPushButton* mSummaryButton = nullptr;
    AKeyPushButton* mConfigButton = nullptr;
    ScrollView* mGenomeView = nullptr;
    ScrollViewScrollBar* mScrollbarV = nullptr;
    ScrollViewScrollBar* mScrollbarH = nullptr;
    QLabel* mZoomLabel = nullptr;
    MapFindBar* mFindBar = nullptr;

    CMarkerFinder mFinder;
    // The index is of the map as last built.
    bool mFinderCurrent = false;
    int mHighlight = -1;
    QPainterPath mHighlightOutline;

    double mZoom = 1;
    // After a zoom step on a dense map: the bitmap before it, and the map
    // area (map units) it showed, painted scaled under tiles not drawn yet.
    QImage mPreview;
    QRectF mPreviewArea;
    // Tiles handed over since, and how many may come before the rest is
    // drawn at once.
    int mPreviewRounds = 0;
    static constexpr int kMostPreviewRounds = 100;
    // While the zoom and the scroll bars change together, one redraw at the end.
    bool mRedrawHeld = false;
    // Ctrl+wheel turns not yet amounting to a zoom step (fine-grained wheels).
    int mWheelZoomTurn = 0;
};
