/*
 * A window that shows one view's map, scrolled by its bars and zoomed in steps, with buttons,
 * menus and a find bar around it. Changes of view, zoom, scroll offset or size lead to
 * MakeOffScreenImage, which paints the visible part into a bitmap of device pixels through
 * mMapPixels. PaintMap then copies that bitmap to the screen and draws the find highlight over it.
 * While mRedrawHeld is set that repaint is skipped, so several bar moves in a row cost only one
 * drawing afterwards. After a zoom step, the previous bitmap, scaled, may stand in until the tiles
 * drawn ahead arrive through JobDone.
 */
#include "app/DrawView.h"

#include "app/App.h"
#include "app/CMapPartMimeData.h"
#include "app/CMenuBar.h"
#include "app/MapFindBar.h"
#include "app/MProductInfo.h"
#include "app/ProjectWdw.h"
#include "app/ScrollView.h"
#include "app/ScrollViewScrollBar.h"
#include "dialogs/AKeyPushButton.h"
#include "dialogs/CImageSaveChoice.h"
#include "dialogs/IDialogServices.h"
#include "dialogs/IProgressReporter.h"
#include "dialogs/SaveImageDlg.h"
#include "export/MImageExport.h"
#include "export/MPrintPages.h"
#include "storage/CPreferences.h"
#include "views/IPrinterGraphics.h"
#include "dialogs/StMouseCursor.h"
#include "project/CProject.h"
#include "views/CViewConfig.h"
#include "views/MMapZoom.h"
#include "views/MMarkerDescription.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

DrawView::DrawView(App& app, IDialogServices& services) : AKeyWindow(nullptr), mApp(app), mServices(services)
{
    // The window deletes itself when closed; closeEvent must therefore leave nothing drawing on
    // its behalf.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    setWindowIcon(MProductInfo::ProductIcon());
    BuildControls();
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The menu bar's height is added so that the part below it starts 576 pixels high.
    resize(789, 576 + mMenuBar->sizeHint().height());
    // Tiles drawn ahead replace the stand-in of a zoom step as they come.
    connect(&mMapPixels.Prefetcher(), &CTilePrefetcher::JobDone, this, [this] {
        // Once the map is complete, finished jobs need no repaint.
        if (MapComplete())
            return;
        // Tiles that cannot be kept (memory short) would be drawn ahead
        // again and again: drawn now instead.
        if (++mPreviewRounds > kMostPreviewRounds) {
            CompleteMap();
            return;
        }
        // Otherwise the bitmap is painted again, taking in the tiles just drawn, and the screen is
        // refreshed to show it.
        MakeOffScreenImage();
        mGenomeView->update();
    });
}

DrawView::~DrawView()
{
    // closeEvent may already have detached the config and cleared mConfig; this check keeps the
    // two from clashing.
    if (mConfig)
        mConfig->SetView(nullptr);
}

void DrawView::BuildControls()
{
    mMenuBar = new CMenuBar(MMenuBars::DrawViewMenuBar(), this);
    mSaveButton = new AKeyPushButton(QStringLiteral("&Save Image"), this);
    mSaveButton->setObjectName(QStringLiteral("SaveButton"));
    mSummaryButton = new AKeyPushButton(QStringLiteral("Summary"), this);
    mSummaryButton->setObjectName(QStringLiteral("SummaryButton"));
    mConfigButton = new AKeyPushButton(QStringLiteral("&Config..."), this);
    mConfigButton->setObjectName(QStringLiteral("ConfigButton"));
    for (AKeyPushButton* button : {mSaveButton, mSummaryButton, mConfigButton})
        button->setMinimumWidth(100);
    mZoomLabel = new QLabel(MMapZoom::Percent(mZoom), this);
    mZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    mZoomLabel->setAccessibleName(QStringLiteral("Zoom"));
    mZoomLabel->setToolTip(QStringLiteral("Zoom: Ctrl++ and Ctrl+- or Ctrl+wheel; Ctrl+0 for the actual size"));

    // The scroll view draws nothing itself: its Paint signal is handled by PaintMap, and its
    // offset and size changes by MakeOffScreenImage.
    mGenomeView = new ScrollView(this);
    mGenomeView->setObjectName(QStringLiteral("GenomeView"));
    mGenomeView->setAccessibleName(QStringLiteral("Map"));
    mScrollbarV = new ScrollViewScrollBar(Qt::Vertical, this);
    mScrollbarV->setObjectName(QStringLiteral("ScrollbarV"));
    mScrollbarV->setAccessibleName(QStringLiteral("Vertical scroll bar"));
    mScrollbarH = new ScrollViewScrollBar(Qt::Horizontal, this);
    mScrollbarH->setObjectName(QStringLiteral("ScrollbarH"));
    mScrollbarH->setAccessibleName(QStringLiteral("Horizontal scroll bar"));
    mScrollbarV->SetScrollView(mGenomeView);
    mScrollbarV->SetScrollDirection(1);
    mScrollbarH->SetScrollView(mGenomeView);
    mScrollbarH->SetScrollDirection(0);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 14, 15, 12);
    buttons->addWidget(mSaveButton);
    buttons->addStretch(1);
    buttons->addWidget(mZoomLabel);
    buttons->addSpacing(17);
    buttons->addWidget(mSummaryButton);
    buttons->addSpacing(17);
    buttons->addWidget(mConfigButton);
    // The map sits at top left, the vertical bar to its right and the horizontal bar below it; the
    // bottom-right cell stays empty.
    auto* map = new QGridLayout;
    map->setSpacing(0);
    map->addWidget(mGenomeView, 0, 0);
    map->addWidget(mScrollbarV, 0, 1);
    map->addWidget(mScrollbarH, 1, 0);
    // The find bar stays hidden until Find opens it.
    mFindBar = new MapFindBar(this);
    mFindBar->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mMenuBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(buttons);
    // A stretch factor of 1 gives the map all extra height.
    layout->addLayout(map, 1);
    layout->addWidget(mFindBar);
    connect(mFindBar, &MapFindBar::MarkerChosen, this, &DrawView::GoToMarker);
    connect(mFindBar, &MapFindBar::Closed, this, &DrawView::FindBarClosed);

    connect(mGenomeView, &ScrollView::OffsetChaged, this, &DrawView::MakeOffScreenImage);
    connect(mGenomeView, &ScrollView::Paint, this, &DrawView::PaintMap);
    connect(mGenomeView, &ScrollView::Resized, this, &DrawView::MakeOffScreenImage);
    connect(mGenomeView, &ScrollView::WheelTurned, this, &DrawView::ScrollByWheel);
    connect(mGenomeView, &ScrollView::ScrollKeyPressed, this, &DrawView::ScrollByKey);
    connect(mGenomeView, &ScrollView::ToolTipAsked, this, &DrawView::ShowMarkerTip);
    connect(mSaveButton, &QPushButton::clicked, this, &DrawView::SaveImage);
    connect(mSummaryButton, &QPushButton::clicked, this, &DrawView::Summary);
    connect(mConfigButton, &QPushButton::clicked, this, &DrawView::EditConfig);

    // The application's own menu handlers are attached first; this window's items follow, matched
    // by item name.
    mApp.AttachMenuHandlers(*mMenuBar);
    connect(mMenuBar, &CMenuBar::MenuAboutToShow, this, &DrawView::EnableMenuItems);
    mMenuBar->Connect(this, {
        {"FileClose", [this] { close(); }},
        {"FileSaveImage", [this] { SaveImage(); }},
        {"FilePrintSetup", [this] { PageSetup(); }},
        {"FilePrint", [this] { Print(); }},
        {"EditConfig", [this] { EditConfig(); }},
        {"EditCopy", [this] { Copy(); }},
        {"EditFind", [this] { Find(); }},
        {"ViewZoomIn", [this] { ZoomIn(); }},
        {"ViewZoomOut", [this] { ZoomOut(); }},
        {"ViewActualSize", [this] { ActualSize(); }},
    });
    // At this point there is no config, so only the items that are always on are enabled.
    EnableMenuItems();
}

void DrawView::EnableMenuItems()
{
    QHash<QString, bool> enabled;
    for (const char* always : {"FileClose", "FileSaveImage", "FilePrintSetup", "FilePrint", "FileQuit",
                               "EditConfig", "HelpAboutKaryoquill", "HelpUserGuide"})
        enabled.insert(QString::fromLatin1(always), true);
    // Copying, finding and zooming need a config whose settings report no problem.
    const bool drawable = mConfig && mConfig->SettingsProblem().isEmpty();
    enabled.insert(QStringLiteral("EditCopy"), drawable);
    enabled.insert(QStringLiteral("EditFind"), drawable);
    enabled.insert(QStringLiteral("ViewZoomIn"), drawable && MMapZoom::CanZoomIn(mZoom));
    enabled.insert(QStringLiteral("ViewZoomOut"), drawable && MMapZoom::CanZoomOut(mZoom));
    // Actual size is enabled only when the zoom is not already 1.
    enabled.insert(QStringLiteral("ViewActualSize"), drawable && mZoom != 1);
    mMenuBar->EnableOnly(enabled);
}

void DrawView::SetProject(ProjectWdw* window)
{
    mProjectWdw = window;
    // A null window clears the project as well.
    mProject = window ? &window->Project() : nullptr;
}

// Summary and EditConfig call this again with the same config to rebuild the window after a
// change. A null config returns at once and leaves the title and bitmap as they were.
void DrawView::SetConfig(CViewConfig* view)
{
    StMouseCursor busy(mServices);
    mConfig = view;
    if (!mConfig)
        return;
    setWindowTitle(QStringLiteral("View: ") + mConfig->Name());
    // A rebuilt map numbers its markers anew.
    mHighlight = -1;
    // The marker index is marked stale. It is rebuilt at once only if the find bar is showing;
    // otherwise Find rebuilds it later.
    mFinderCurrent = false;
    if (mFindBar->isVisible())
        IndexMarkers();
    // The bitmap shows the map before the build: no stand-in for this one.
    mPreview = QImage();
    mMapPixels.SetView(mConfig, mGenomeView->devicePixelRatioF(), mZoom);
    {
        // Bars clamped to a shorter map move the view: drawn once after.
        const QScopedValueRollback<bool> hold(mRedrawHeld, true);
        // Setting a shorter maximum can move the bars. Each move would redraw, but the hold makes
        // MakeOffScreenImage return early until the single draw below.
        SetScrollLengths();
    }
    SetSummaryButtonStatus();
    MakeOffScreenImage();
    EnableMenuItems();
}

void DrawView::SetScrollLengths()
{
    if (!mConfig)
        return;
    // The bar maxima are the map's lengths at the current zoom, so SetZoom and SetConfig must call
    // this after changing either.
    mScrollbarV->SetMaximum(MMapZoom::ZoomedLength(mConfig->ViewHeight(), mZoom));
    mScrollbarH->SetMaximum(MMapZoom::ZoomedLength(mConfig->ViewWidth(), mZoom));
}

void DrawView::SetZoom(double zoom)
{
    // Keyboard and menu zooms anchor on the centre of the map area.
    SetZoom(zoom, QPointF(mGenomeView->width() / 2.0, mGenomeView->height() / 2.0));
}

void DrawView::SetZoom(double zoom, const QPointF& anchor)
{
    // The zoom is clamped first, so a step past the limit settles on the limit. A zoom equal to
    // the current one returns without any work.
    zoom = MMapZoom::Clamped(zoom);
    if (zoom == mZoom || !mConfig)
        return;
    StMouseCursor busy(mServices);
    // The new offsets are worked out from the old and new zoom, so they must be computed before
    // mZoom changes.
    const int left = MMapZoom::KeptOffset(mGenomeView->ViewLeft(), anchor.x(), mZoom, zoom, mConfig->ViewWidth(),
                                          mGenomeView->width());
    const int top = MMapZoom::KeptOffset(mGenomeView->ViewTop(), anchor.y(), mZoom, zoom, mConfig->ViewHeight(),
                                         mGenomeView->height());
    // KeepPreview reads VisibleMapArea, which divides by mZoom; called here, it records the map
    // area at the old zoom that the bitmap shows.
    KeepPreview();
    mZoom = zoom;
    mZoomLabel->setText(MMapZoom::Percent(mZoom));
    {
        // The bars move the view as they change; the map is drawn once after.
        const QScopedValueRollback<bool> hold(mRedrawHeld, true);
        // The bars are given their new lengths and values under the hold; the map is drawn once,
        // after all of them.
        mMapPixels.SetView(mConfig, mGenomeView->devicePixelRatioF(), mZoom);
        SetScrollLengths();
        mScrollbarH->setValue(left);
        mScrollbarV->setValue(top);
    }
    MakeOffScreenImage();
    mGenomeView->update();
    EnableMenuItems();
}

void DrawView::ZoomIn()
{
    SetZoom(MMapZoom::StepIn(mZoom));
}

void DrawView::ZoomOut()
{
    SetZoom(MMapZoom::StepOut(mZoom));
}

void DrawView::ActualSize()
{
    SetZoom(1);
}

QRectF DrawView::VisibleMapArea() const
{
    // The result is in map units: a map area 800 pixels wide at zoom 2 covers 400 units.
    return QRectF(MapPointAt(QPointF(0, 0)), QSizeF(mGenomeView->width() / mZoom, mGenomeView->height() / mZoom));
}

QPointF DrawView::MapPointAt(const QPointF& point) const
{
    // The scroll offset is added before dividing by the zoom: offset 300, x 100 and zoom 2 give
    // map x 200.
    return QPointF((mGenomeView->ViewLeft() + point.x()) / mZoom, (mGenomeView->ViewTop() + point.y()) / mZoom);
}

QString DrawView::MarkerTipAt(const QPointF& point) const
{
    if (!mConfig || !mConfig->SettingsProblem().isEmpty())
        return QString();
    // A pixel and a half of slack on the screen, whatever the zoom: thin
    // markers can be pointed at.
    const double tolerance = 1.5 / mZoom;
    // At zoom 3 the slack is 0.5 map units, still 1.5 screen pixels.
    return MMarkerDescription::Describe(*mConfig, mConfig->MarkersAt(MapPointAt(point), tolerance));
}

void DrawView::ShowMarkerTip(QHelpEvent* event)
{
    const QString text = MarkerTipAt(event->pos());
    if (text.isEmpty()) {
        // With no marker under the pointer, any tooltip shown is hidden and the event is ignored.
        QToolTip::hideText();
        event->ignore();
        return;
    }
    // Escaped, as names may hold characters that look like markup; lines
    // kept whole, as a tooltip label otherwise wraps long ones.
    const QString lines = text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    QToolTip::showText(event->globalPos(), QStringLiteral("<p style='white-space:pre'>%1</p>").arg(lines),
                       mGenomeView);
}

void DrawView::KeepPreview()
{
    if (mOffscrn.isNull() || !mConfig || !mConfig->SettingsProblem().isEmpty())
        return;
    mPreview = mOffscrn;
    mPreviewRounds = 0;
    mPreviewArea = VisibleMapArea();
}

void DrawView::PaintPreview(QPainter& painter)
{
    // The map area stored at the old zoom is placed again at the new zoom: left 100 at zoom 2 with
    // a scroll offset of 150 lands at x 50.
    const QRectF target(mPreviewArea.left() * mZoom - mGenomeView->ViewLeft(),
                        mPreviewArea.top() * mZoom - mGenomeView->ViewTop(), mPreviewArea.width() * mZoom,
                        mPreviewArea.height() * mZoom);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, mPreview);
    painter.restore();
}

void DrawView::CompleteMap()
{
    if (MapComplete())
        return;
    mPreview = QImage();
    MakeOffScreenImage();
    mGenomeView->update();
}

void DrawView::Copy()
{
    CompleteMap();
    if (!mConfig || !mConfig->SettingsProblem().isEmpty() || mOffscrn.isNull())
        return;
    QApplication::clipboard()->setMimeData(
        new CMapPartMimeData(mOffscrn, mConfig->MakePartDrawer(), VisibleMapArea(), mConfig->Name()));
}

void DrawView::MakeOffScreenImage()
{
    // Callers that move the bars set the hold; they redraw themselves once they are done.
    if (mRedrawHeld)
        return;
    const QSize size = mGenomeView->size();
    const qreal ratio = mGenomeView->devicePixelRatioF();
    // Device pixels are the widget's size times the pixel ratio, rounded: 789×500 at 1.25 gives
    // 986×625.
    const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
    // A view with no width or height gets no bitmap; the old one, if any, is kept.
    if (pixels.isEmpty())
        return;
    // The bitmap is allocated again only when its pixel size or ratio changes; otherwise it is
    // reused and cleared.
    if (mOffscrn.isNull() || mOffscrn.size() != pixels || mOffscrn.devicePixelRatio() != ratio) {
        mOffscrn = QImage(pixels, QImage::Format_RGB32);
        mOffscrn.setDevicePixelRatio(ratio);
    }
    mOffscrn.fill(Qt::white);
    // Without a config the map area is left white.
    if (!mConfig)
        return;
    QPainter painter(&mOffscrn);
    const QString problem = mConfig->SettingsProblem();
    if (!problem.isEmpty()) {
        DrawProblem(painter, problem);
        return;
    }
    // Moved to a screen of another pixel ratio: the map is drawn anew for it.
    if (ratio != mMapPixels.Ratio())
        mMapPixels.SetView(mConfig, ratio, mZoom);
    // The parts next to this one are drawn ahead while this one is drawn.
    const int left = mGenomeView->ViewLeft();
    const int top = mGenomeView->ViewTop();
    // Just after a zoom step on a dense map the window does not wait: the
    // map before it, scaled, stands in for the part being drawn (JobDone).
    const bool mayLeave = !mPreview.isNull() && mMapPixels.CostlyToDrawNow(size);
    // The prefetch is started before drawing, so the neighbouring parts are drawn on other threads
    // while this part is drawn here.
    mMapPixels.PrefetchAround(left, top, size, mayLeave);
    if (mayLeave)
        PaintPreview(painter);
    if (mMapPixels.Draw(painter, left, top, size, mayLeave))
        mPreview = QImage();
}

void DrawView::DrawProblem(QPainter& painter, const QString& problem)
{
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    // The box keeps a 24-pixel margin on each side and is at least 1 pixel wide and high, however
    // small the view.
    const QRect box(24, 24, std::max(mGenomeView->width() - 48, 1), std::max(mGenomeView->height() - 48, 1));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("The map of \u201C%1\u201D cannot be drawn from its settings:\n\n%2\n\n"
                                    "Change them with Config...")
                         .arg(mConfig->Name(), problem));
}

void DrawView::PaintMap(QPainter& painter)
{
    if (!mOffscrn.isNull())
        painter.drawImage(0, 0, mOffscrn);
    PaintHighlight(painter);
}

void DrawView::Find()
{
    if (!mConfig || !mConfig->SettingsProblem().isEmpty())
        return;
    // The marker index is built on the first find after a change of config, under a busy cursor.
    if (!mFinderCurrent) {
        StMouseCursor busy(mServices);
        IndexMarkers();
    }
    mFindBar->Open();
}

void DrawView::IndexMarkers()
{
    mFinder.Build(*mConfig);
    mFinderCurrent = true;
    // The search function refers to mFinder through this window, so closeEvent clears it with
    // SetSearch(nullptr, nullptr).
    mFindBar->SetSearch(mConfig, [this](const QString& text) { return mFinder.Find(text); });
}

void DrawView::FindBarClosed()
{
    mHighlight = -1;
    mGenomeView->update();
    // Focus goes back to the map, so the arrow keys scroll it again.
    mGenomeView->setFocus(Qt::OtherFocusReason);
}

void DrawView::GoToMarker(int marker)
{
    if (!mConfig)
        return;
    const QPainterPath outline = mConfig->MarkerOutline(marker);
    if (outline.isEmpty()) {
        // Not drawn: outside the range a linear map shows, say.
        mServices.Beep();
        return;
    }
    const QRectF box = outline.boundingRect();
    mHighlight = marker;
    mHighlightOutline = outline;
    // The centre is in zoomed pixels: a box centred on (500, 300) at zoom 2 gives (1000, 600), and
    // in an 800-pixel-wide view the horizontal bar is set to 600.
    const QPointF centre = box.center() * mZoom;
    {
        // Both bars move the view; the map is drawn once, where it ends.
        const QScopedValueRollback<bool> hold(mRedrawHeld, true);
        // A marker near the edge of the map ends up off centre, where the bar's range stops it.
        mScrollbarH->setValue(int(centre.x() - mGenomeView->width() / 2.0));
        mScrollbarV->setValue(int(centre.y() - mGenomeView->height() / 2.0));
    }
    MakeOffScreenImage();
    mGenomeView->update();
}

void DrawView::PaintHighlight(QPainter& painter)
{
    if (!mConfig || mHighlight < 0)
        return;
    const QPainterPath& outline = mHighlightOutline;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter is shifted by the scroll offset, so the outline only needs scaling by the zoom
    // to land in widget coordinates.
    painter.translate(-mGenomeView->ViewLeft(), -mGenomeView->ViewTop());
    const QTransform zoom = QTransform::fromScale(mZoom, mZoom);
    const QColor mark(255, 120, 0);
    QPen pen(mark, 2);
    // A cosmetic pen stays 2 pixels wide whatever the transform.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(QColor(255, 120, 0, 70));
    painter.drawPath(zoom.map(outline));
    const QRectF box = zoom.mapRect(outline.boundingRect());
    // The ring reaches 8 pixels beyond half the larger side of the box: a 40×20 box gives a radius
    // of 28.
    const double radius = std::max(box.width(), box.height()) / 2 + 8;
    pen.setWidth(3);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box.center(), radius, radius);
    painter.restore();
}

void DrawView::SetSummaryButtonStatus()
{
    if (mConfig && mConfig->SummaryViewAvailable()) {
        mSummaryButton->setVisible(true);
        // The button is labelled with the mode it switches to.
        mSummaryButton->setText(mConfig->SummaryView() ? QStringLiteral("Detail") : QStringLiteral("Summary"));
    } else {
        mSummaryButton->setVisible(false);
    }
}

void DrawView::Summary()
{
    if (!mConfig)
        return;
    {
        StMouseCursor busy(mServices);
        // The busy cursor's scope ends here; SetConfig sets its own for the rebuild.
        mConfig->SetSummaryView(!mConfig->SummaryView());
    }
    SetConfig(mConfig);
    SetSummaryButtonStatus();
    mGenomeView->update();
}

void DrawView::ScrollByWheel(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch of a wheel is 120; finer wheels add up to one.
        mWheelZoomTurn += event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        double zoom = mZoom;
        for (; mWheelZoomTurn >= 120; mWheelZoomTurn -= 120)
            zoom = MMapZoom::StepIn(zoom);
        for (; mWheelZoomTurn <= -120; mWheelZoomTurn += 120)
            zoom = MMapZoom::StepOut(zoom);
        // The zoom is anchored at the pointer, so the map point under it stays put as far as the
        // bars allow.
        SetZoom(zoom, event->position());
        event->accept();
        return;
    }
    // Sideways turns and Shift go to the horizontal bar; once Shift has chosen that bar, it is
    // removed from the event passed on.
    const bool sideways = event->angleDelta().x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    QScrollBar* bar = sideways ? static_cast<QScrollBar*>(mScrollbarH) : mScrollbarV;
    QWheelEvent forwarded(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers() & ~Qt::ShiftModifier, event->phase(),
                          event->inverted());
    QCoreApplication::sendEvent(bar, &forwarded);
    event->accept();
}

void DrawView::ScrollByKey(QKeyEvent* event)
{
    struct Step {
        int key;
        QScrollBar* bar;
        QAbstractSlider::SliderAction action;
    };
    const Step steps[] = {
        {Qt::Key_Up, mScrollbarV, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down, mScrollbarV, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp, mScrollbarV, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, mScrollbarV, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home, mScrollbarV, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, mScrollbarV, QAbstractSlider::SliderToMaximum},
        {Qt::Key_Left, mScrollbarH, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Right, mScrollbarH, QAbstractSlider::SliderSingleStepAdd},
    };
    // Keys missing from the table do nothing; Home and End move the vertical bar only.
    for (const Step& step : steps) {
        if (step.key == event->key()) {
            step.bar->triggerAction(step.action);
            return;
        }
    }
}

void DrawView::SaveImage()
{
    if (!mConfig)
        return;
    CPreferences& preferences = mApp.Preferences();
    SaveImageDlg sheet(mServices, preferences, this);
    // Cancelling the options sheet or the file chooser returns before any preference is changed.
    if (!sheet.OpenDialog(this))
        return;
    const CImageSaveChoice choice(sheet.Format(), sheet.FileType(), mConfig->PageCount());

    IDialogServices::FileRequest request;
    request.title = QStringLiteral("Save a Image file");
    request.prompt = QStringLiteral("Enter a filename");
    const QString initDirKey = QString::fromLatin1(CPreferences::kViewSaveInitDir);
    if (preferences.HasKey(initDirKey))
        request.initialFolder = preferences.Value(initDirKey).toString();
    const QString vectorKey = QString::fromLatin1(kVectorFileTypeKey);
    const QString remembered = preferences.HasKey(vectorKey) ? preferences.Value(vectorKey).toString() : QString();
    request.fileTypes = choice.DialogFileTypes();
    request.selectedFileType = choice.DialogFileType(remembered);
    request.suggestedName = choice.SuggestedName(mConfig->Name(), request.selectedFileType);
    const std::optional<IDialogServices::FileChoice> chosen = mServices.ChooseFileToSave(this, request);
    if (!chosen)
        return;

    StMouseCursor busy(mServices);
    // The export places the map's pictures on its pages for a while: nothing
    // may draw them meanwhile, also not when the progress sheet lets the
    // window be resized.
    mMapPixels.StopPrefetching();
    // The hold and the stopped prefetching last until this method returns, across the export and
    // its messages.
    const QScopedValueRollback<bool> hold(mRedrawHeld, true);
    preferences.SetValue(initDirKey, QFileInfo(chosen->path).absolutePath());
    // The chosen file type is remembered only for vector pictures; the folder is remembered for
    // every format.
    if (sheet.Format() == MImageExport::kVectorPicture)
        preferences.SetValue(vectorKey, chosen->fileType);
    const QString fileType = choice.ExportFileType(chosen->fileType);
    const QString target = choice.Target(chosen->path, fileType);

    // A long export shows how far it has come and can be stopped.
    const int pageCount = mConfig->PageCount();
    std::unique_ptr<IProgressReporter> progress =
        pageCount > 1 ? mServices.BeginProgress(this, QStringLiteral("Saving Images"), pageCount) : nullptr;
    const CImageExportResult result =
        MImageExport::SaveImage(*mConfig, sheet.Format(), fileType, target, [&progress](int page, int count) {
            if (!progress)
                return true;
            // Pages count from 1, so page 1 of 5 sets the bar to 0. Returning false, once the
            // sheet is cancelled, stops the export.
            progress->SetValue(page - 1, QStringLiteral("page %1 of %2").arg(page).arg(count));
            return !progress->WasCanceled();
        });
    // The progress sheet is closed before any message is shown.
    progress.reset();
    if (!result.Succeeded()) {
        mServices.Beep();
        IDialogServices::Message box;
        box.icon = IDialogServices::Icon::Caution;
        box.text = result.mMessage;
        if (result.mPagesWritten > 0)
            box.explanation = QStringLiteral("The %1 page(s) written before it are kept.").arg(result.mPagesWritten);
        mServices.ShowMessage(this, box);
    } else if (result.mStopped) {
        IDialogServices::Message box;
        box.icon = IDialogServices::Icon::Note;
        box.text = QStringLiteral("Saving the images was stopped.");
        box.explanation = QStringLiteral("%1 of %2 page(s) were written and are kept.")
                              .arg(result.mPagesWritten)
                              .arg(pageCount);
        mServices.ShowMessage(this, box);
    }
}

void DrawView::EditConfig()
{
    if (!mConfig || !mProjectWdw)
        return;
    const QString message = mConfig->Edit(*mProjectWdw);
    // An empty message means the edit was accepted: the window is rebuilt and the project window
    // told. A user cancel is silent; any other message beeps and is shown.
    if (message.isEmpty()) {
        SetConfig(mConfig);
        mGenomeView->update();
        mProjectWdw->ViewUpdated(*mConfig);
    } else if (message != QLatin1String(CViewConfig::kUserCanceled)) {
        mServices.Beep();
        IDialogServices::Message box;
        box.text = message;
        mServices.ShowMessage(this, box);
    }
}

void DrawView::PageSetup()
{
    if (!mConfig)
        return;
    // The page count is compared before and after the setup sheet.
    const int pages = mConfig->PageCount();
    mConfig->PrintPageSetup(this);
    // A linear map is cut into pages after the paper's shape.
    if (mConfig->PageCount() != pages)
        EnableMenuItems();
}

void DrawView::Print()
{
    if (!mConfig)
        return;
    std::unique_ptr<IPrinterGraphics> printer = mConfig->OpenPrinter(this);
    // No printer means printing was called off, and nothing is held or stopped.
    if (!printer)
        return;
    StMouseCursor busy(mServices);
    mMapPixels.StopPrefetching();
    // Drawing stays held until printing returns.
    const QScopedValueRollback<bool> hold(mRedrawHeld, true);
    MPrintPages::Print(*mConfig, *printer);
}

void DrawView::ShowViewWindow()
{
    mApp.ShowWindow(this);
}

void DrawView::CloseViewWindow()
{
    close();
}

void DrawView::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; everything that could still draw or point back here is cleared
    // below.
    event->accept();
    // What is being drawn ahead is called off, and waited for: it may still
    // measure text, which needs the application, and the window may be the
    // last thing to go before it.
    mMapPixels.SetView(nullptr, 1);
    mMapPixels.StopPrefetching();
    if (mConfig) {
        // mConfig is cleared, so the destructor does not detach the config a second time.
        mConfig->SetView(nullptr);
        mConfig = nullptr;
    }
    mFindBar->SetSearch(nullptr, nullptr);
    mHighlight = -1;
    // The bars are unlinked from the scroll view, and both bitmaps are released at once instead of
    // waiting for the deletion.
    mScrollbarV->SetScrollView(nullptr);
    mScrollbarH->SetScrollView(nullptr);
    mOffscrn = QImage();
    mPreview = QImage();
    mProject = nullptr;
}
