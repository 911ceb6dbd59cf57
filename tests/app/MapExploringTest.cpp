/*
 * Explores a map in its window: tooltips naming the markers under the pointer, the zoomed map
 * against the exported image, tiles drawn ahead, zoom by keys, menu and wheel, the previous map
 * standing in while a dense map is drawn, copying the visible part, and the find bar.
 * ExploredWindow builds one project with a circular view 0 and a linear view 1 from two small
 * tab-separated files; Open shows a view at a fixed size. Show scrolls a map point to the window's
 * middle and gives where it lands, which turns map units into pointer positions for the tooltip
 * and wheel checks. Checks of work done on other threads wait with QTRY and compare images with
 * LargestDifference.
 */
#include "AppTestSupport.h"

#include "app/CMapPartMimeData.h"
#include "app/DrawView.h"
#include "app/MapFindBar.h"
#include "app/ScrollView.h"
#include "app/ScrollViewScrollBar.h"
#include "export/MImageExport.h"
#include "linear/CLinearViewConfig.h"
#include "tests/views/SceneTestSupport.h"
#include "views/CCircleViewConfig.h"
#include "views/MMapZoom.h"
#include "views/MMarkerDescription.h"

#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

using namespace AppTestSupport;

namespace {

// The map point of a location of a 1000 bp circular map at a radius.
QPointF OnCircle(double location, double radius)
{
    // Location 0 is at the top and locations run clockwise on screen: 250 bp is a quarter turn,
    // radius units right of the centre.
    const double angle = location / 1000 * 2 * std::numbers::pi;
    return {CCircleViewConfig::kCenterX + radius * std::sin(angle),
            CCircleViewConfig::kCenterY - radius * std::cos(angle)};
}

class MapExploring : public AppTest
{
protected:
    // A project of a circular map (ring 0 between radii 230 and 210, pins
    // standing on it) and a linear map of four 100 bp rows, markers below
    // the axis with their names; three overlap in row 3.
    ProjectWdw* ExploredWindow()
    {
        using namespace ProjectTestSupport;
        // The shared markers overlap on 720 to 730 bp; pinOut is a single point in class out.
        const QString circleFile = WriteTextFile(folder, QStringLiteral("circle.tsv"),
                                                 "start\tend\tclass\tdirection\tname\n"
                                                 "100\t199\tring\t+\tgeneA\n"
                                                 "700\t760\tring\t+\tshared1\n"
                                                 "710\t740\tring\t-\tshared2\n"
                                                 "720\t730\tring\t+\tshared3\n"
                                                 "300\t300\tout\t+\tpinOut\n");
        const QString linearFile = WriteTextFile(folder, QStringLiteral("linear.tsv"),
                                                 "start\tend\tclass\tname\n"
                                                 "10\t20\tm\tfirst\n"
                                                 "300\t380\tm\talpha\n"
                                                 "305\t370\tm\tbeta\n"
                                                 "310\t360\tm\tgamma\n");
        auto project = std::make_unique<CProject>();
        // Each list gives the column of each field in the circular file's header order start, end,
        // class, direction, name; the linear file has no direction column, so -1 there and name is
        // column 3.
        project->AddImportedFile(LoadDataFile(circleFile, {0, 1, 2, 3, 4}));
        project->AddImportedFile(LoadDataFile(linearFile, {0, 1, 2, -1, 3}));

        auto circle = std::make_unique<CCircleViewConfig>(QStringLiteral("Circle"));
        circle->Add(project->File(0), QStringLiteral("ring"), QStringLiteral("Ring"), 0, 0xFF0000);
        circle->Add(project->File(0), QStringLiteral("out"), QStringLiteral("Out"), 5, 0x00FF00);
        circle->SetGenomeLength(1000);
        circle->SetDrawTitle(false);
        circle->SetDrawLegendTitle(false);
        project->AddView(std::move(circle));

        auto linear = std::make_unique<CLinearViewConfig>(QStringLiteral("Rows"));
        linear->Add(project->File(1), QStringLiteral("m"), QStringLiteral("Loci"), CLinearViewConfig::kBottom,
                    CLinearViewConfig::kRectangle, 0x0000FF);
        linear->SetDrawTitle(false);
        linear->SetDrawLegendTitle(false);
        linear->SetDrawMarkerNames(true);
        // 400 bp at a scale of 100 makes the four rows, each 100 bp long.
        linear->SetGenomeLength(400);
        linear->SetStartLocate(0);
        linear->SetEndLocate(400);
        linear->SetScale(100);
        project->AddView(std::move(linear));

        return WindowOf(std::move(project));
    }

    static DrawView* Open(ProjectWdw& window, int view)
    {
        window.Project().View(view)->Open(window);
        auto* drawView = dynamic_cast<DrawView*>(window.Project().View(view)->View());
        EXPECT_NE(drawView, nullptr);
        if (drawView) {
            // The fixed size keeps scroll ranges and visible parts the same from run to run; a
            // null view fails the check but the caller still gets null back.
            drawView->resize(500, 420);
            MWidgetTestTools::ShowActive(*drawView);
        }
        return drawView;
    }

    // Scrolls the map point into the middle of the window (as far as the
    // map lets it) and gives where it is shown.
    static QPointF Show(DrawView& window, const QPointF& mapPoint)
    {
        const QSize size = window.GenomeView()->size();
        const double zoom = window.Zoom();
        // A map point shows at its coordinates times the zoom minus the scroll origin; setting the
        // bars to that less half the window centres it. Example: x 300 at zoom 2 in a 480-wide
        // area sets the bar to 360.
        window.ScrollbarH()->setValue(int(mapPoint.x() * zoom - size.width() / 2.0));
        window.ScrollbarV()->setValue(int(mapPoint.y() * zoom - size.height() / 2.0));
        // Taken from the scroll origin after setting, so the point stays right when a bar stops at
        // its end.
        return mapPoint * zoom - QPointF(window.GenomeView()->ViewLeft(), window.GenomeView()->ViewTop());
    }

    // The names the tooltip tells at a map point, in its order.
    static QStringList NamesTold(DrawView& window, const QPointF& mapPoint)
    {
        const QString tip = window.MarkerTipAt(Show(window, mapPoint));
        QStringList names;
        // The tip holds one block per marker, separated by blank lines, whose first line is the
        // marker's name.
        for (const QString& block : tip.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
            names << block.section(QLatin1Char('\n'), 0, 0);
        return names;
    }
};

TEST_F(MapExploring, TooltipTellsTheMarkersUnderThePointerAtAnyZoom)
{
    ProjectWdw* window = ExploredWindow();
    DrawView* circle = Open(*window, 0);
    DrawView* linear = Open(*window, 1);
    ASSERT_TRUE(circle && linear);

    // Row 3's markers below the axis, with names: rank r's box is 20 r + 23
    // below the row's top, 6 high; gamma in rank 2 from 310 bp.
    auto* rows = static_cast<CLinearViewConfig*>(linear->Config());
    const double row3 = rows->StripedImage()->Top(3);
    // 310 bp is 10 bp into row 3; the test reckons 8 map units per bp from the left margin and
    // adds 4 to land inside gamma's box.
    const double x310 = CLinearViewConfig::kLeftMargin + 10 * 8 + 4;
    struct Case {
        const char* what;
        DrawView* window;
        QPointF mapPoint;
        QStringList names;
    };
    // For gamma, rank 2 is 20 x 2 + 23 = 63 below row 3's top, plus 3 into its 6-high box; the
    // overlapping circular markers are expected in reverse of their file order.
    const Case cases[] = {
        {"ring marker", circle, OnCircle(150, 220), {"geneA"}},
        {"pin head", circle, OnCircle(300, 242), {"pinOut"}},
        {"three markers on one spot", circle, OnCircle(725, 220), {"shared3", "shared2", "shared1"}},
        {"nothing", circle, OnCircle(500, 220), {}},
        {"rank 2 of row 3", linear, QPointF(x310, row3 + 63 + 3), {"gamma"}},
        {"alpha's name", linear, QPointF(x310 - 60, row3 + 30 + 6), {"alpha"}},
    };
    // Show converts through the zoom, so the same map points must name the same markers at 1 and
    // at 4.
    for (double zoom : {1.0, 4.0}) {
        for (const Case& c : cases) {
            c.window->SetZoom(zoom);
            EXPECT_EQ(NamesTold(*c.window, c.mapPoint), c.names) << c.what << " at " << zoom;
        }
    }

    circle->SetZoom(1);
    // The full tip: name, class, legend, file, location range with an en dash, length end minus
    // start plus one (199 - 100 + 1 = 100), direction.
    EXPECT_EQ(circle->MarkerTipAt(Show(*circle, OnCircle(150, 220))),
              QStringLiteral("geneA\nClass: ring\nLegend: Ring\nFile: circle.tsv\n"
                             "Location: 100\u2013199 bp (bp in the file)\nLength: 100 bp\nDirection: forward"));
}

TEST_F(MapExploring, RestingThePointerShowsTheTooltipAndEmptySpotsShowNone)
{
    ProjectWdw* window = ExploredWindow();
    DrawView* circle = Open(*window, 0);
    ASSERT_NE(circle, nullptr);
    circle->SetZoom(2);
    ScrollView* area = circle->GenomeView();
    // Sends the ToolTip help event a resting pointer produces, with the window position and its
    // screen position.
    const auto rest = [area](const QPointF& at) {
        QHelpEvent event(QEvent::ToolTip, at.toPoint(), area->mapToGlobal(at.toPoint()));
        QApplication::sendEvent(area, &event);
    };
    rest(Show(*circle, OnCircle(300, 242)));
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("pinOut")));
    // An empty spot lets the tooltip go (after its short fading).
    rest(Show(*circle, OnCircle(500, 220)));
    // QTRY polls for up to 5000 ms because the tooltip fades out rather than vanishing at once.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 5000);
}

TEST_F(MapExploring, ZoomedMapIsTheMapExportedAtThatScale)
{
    ProjectWdw* window = ExploredWindow();
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        DrawView* drawView = Open(*window, index);
        ASSERT_NE(drawView, nullptr);
        CViewConfig* view = drawView->Config();
        // The high-resolution export draws 2 pixels per map unit, matching zoom 2 pixel for pixel
        // only on a screen of ratio 1.
        if (drawView->GenomeView()->devicePixelRatioF() != 1)
            GTEST_SKIP() << "compares with the export at two pixels per map unit on a screen of ratio 1";
        drawView->SetZoom(2);
        // Scrolled to 130, 90 or as far as the bars go, so the window starts inside the page;
        // at.y() above 0 confirms the vertical scroll took place.
        drawView->ScrollbarH()->setValue(std::min(130, drawView->ScrollbarH()->maximum()));
        drawView->ScrollbarV()->setValue(std::min(90, drawView->ScrollbarV()->maximum()));
        const QPoint at(drawView->GenomeView()->ViewLeft(), drawView->GenomeView()->ViewTop());
        ASSERT_GT(at.y(), 0);

        const QString target = folder.filePath(QStringLiteral("export%1.png").arg(index));
        ASSERT_TRUE(MImageExport::SaveImage(*view, MImageExport::kHighResolutionBitmap, MImageExport::kPngFileType,
                                            target)
                        .Succeeded());
        ASSERT_EQ(view->PageCount(), 1);
        const QImage page = QImage(target).convertToFormat(QImage::Format_RGB32);
        // Window pixel q shows export pixel q + at - pageOrigin; part is that rectangle cut to the
        // page, compared after moving it back into window coordinates.
        const QPoint pageOrigin = QPoint(view->PageLeft(0), view->PageTop(0)) * 2;
        const QImage shown = drawView->OffScreenImage();
        const QRect part = QRect(at - pageOrigin, shown.size()).intersected(page.rect());
        // At least 100 x 100 pixels must overlap for the comparison to cover the map.
        ASSERT_GT(part.width() * part.height(), 100 * 100);
        const QImage expected = page.copy(part);
        const QImage actual = shown.copy(part.translated(pageOrigin - at));
        EXPECT_LE(LargestDifference(expected, actual), 2);
        // Tiles of one zoom at a time.
        EXPECT_EQ(drawView->MapPixels().ZoomedTiles().Scale(), 2);
        // What is shown was drawn at once; its tiles are drawn ahead.
        QTRY_VERIFY_WITH_TIMEOUT(drawView->MapPixels().ZoomedTiles().TileCount() > 0, 20000);
        drawView->SetZoom(4);
        // Changing the zoom replaces the tiles with ones at the new scale.
        EXPECT_EQ(drawView->MapPixels().ZoomedTiles().Scale(), 4);
    }
}

TEST_F(MapExploring, PartsAroundAreDrawnAheadAtAZoom)
{
    ProjectWdw* window = ExploredWindow();
    DrawView* linear = Open(*window, 1);
    ASSERT_NE(linear, nullptr);
    linear->SetZoom(4);
    const CZoomedMapTiles& tiles = linear->MapPixels().ZoomedTiles();
    ASSERT_TRUE(tiles.Active());
    // Waits until no drawing ahead is pending before checking coverage.
    QTRY_VERIFY_WITH_TIMEOUT(linear->PrefetchOutstanding() == 0, 20000);
    // Tiles are in device pixels, so the window's size and origin are scaled by the device pixel
    // ratio.
    const qreal ratio = linear->GenomeView()->devicePixelRatioF();
    const QSize size = linear->GenomeView()->size() * ratio;
    const QPoint at = QPoint(linear->GenomeView()->ViewLeft(), linear->GenomeView()->ViewTop()) * ratio;
    // A page down and up and the neighbours aside are ready.
    for (const QPoint& step : {QPoint(0, size.height()), QPoint(0, -size.height()), QPoint(size.width(), 0)})
        EXPECT_TRUE(tiles.Covers(QRect(at + step, size))) << step.x() << ", " << step.y();
    // What was drawn ahead is what drawing the part now gives.
    linear->ScrollbarV()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    const QPoint now = QPoint(linear->GenomeView()->ViewLeft(), linear->GenomeView()->ViewTop()) * ratio;
    ASSERT_NE(now, at);
    const QImage direct =
        CZoomedMapTiles::Render(linear->Config()->MakePartDrawer(), tiles.Scale(), QRect(now, size));
    EXPECT_EQ(linear->OffScreenImage().convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(0, 0), size)),
              direct);
    // Drawn in bands on helper threads, as a part the user waits for is, it
    // is the same picture.
    CTilePrefetcher helpers;
    // Passing helpers makes Render split the part into bands drawn on their threads.
    const QImage banded =
        CZoomedMapTiles::Render(linear->Config()->MakePartDrawer(), tiles.Scale(), QRect(now, size), &helpers);
    EXPECT_LE(LargestDifference(banded, direct), 2);
    // After drawing ahead the tiles stay within their byte budget.
    EXPECT_LE(tiles.Bytes(), CZoomedMapTiles::kBudget);
}

TEST_F(MapExploring, ZoomCommandsKeysAndWheelKeepThePointUnderThePointer)
{
    ProjectWdw* window = ExploredWindow();
    DrawView* circle = Open(*window, 0);
    ASSERT_NE(circle, nullptr);
    const auto enabled = [circle](const char* item) {
        // Enabled states are updated only by EnableMenuItems, so it runs before each read.
        circle->EnableMenuItems();
        return circle->MenuBar().Item(QString::fromLatin1(item))->isEnabled();
    };
    EXPECT_TRUE(enabled("ViewZoomIn"));
    EXPECT_TRUE(enabled("ViewZoomOut"));
    // Actual Size is off while the zoom is already 1.
    EXPECT_FALSE(enabled("ViewActualSize"));
    EXPECT_TRUE(enabled("EditCopy"));

    // Ctrl with Plus or Equal zooms in a step, Ctrl+Minus out: 1 to 1.5 to 2 and back to 1.5;
    // Ctrl+0 returns to 1, shown as 100 %.
    QTest::keyClick(circle, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 1.5);
    QTest::keyClick(circle, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 2);
    QTest::keyClick(circle, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 1.5);
    QTest::keyClick(circle, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 1);
    EXPECT_EQ(circle->findChild<QLabel*>(QStringLiteral("ZoomLabel"))->text(), QStringLiteral("100 %"));

    // A notch of the wheel with Ctrl about a point off the middle: the map
    // point under it stays there, the scroll ranges follow the zoom.
    circle->SetZoom(4);
    const QPointF pointer(140, 95);
    Show(*circle, OnCircle(150, 220));
    const QPointF before = circle->MapPointAt(pointer);
    ScrollView* area = circle->GenomeView();
    // An angle delta of 120 is one wheel notch; with Ctrl it zooms one step, 4 to 6, and the map
    // point under (140, 95) moves by at most one screen pixel, 1/6 map unit at zoom 6.
    QWheelEvent notch(pointer, area->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &notch);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 6);
    const QPointF after = circle->MapPointAt(pointer);
    EXPECT_NEAR(after.x(), before.x(), 1 / 6.0);
    EXPECT_NEAR(after.y(), before.y(), 1 / 6.0);
    // The horizontal range grows to the zoomed width of the view given by MMapZoom::ZoomedLength.
    EXPECT_EQ(circle->ScrollbarH()->Maximum(), MMapZoom::ZoomedLength(circle->Config()->ViewWidth(), 6));
    // Half a notch does nothing yet; the other half zooms out a step.
    QWheelEvent half(pointer, area->mapToGlobal(pointer), QPoint(), QPoint(0, -60), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &half);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 6);
    QApplication::sendEvent(area, &half);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 4);

    // Zoom is held between 0.25 and 32; at each limit the item that would pass it is disabled.
    circle->SetZoom(100);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 32);
    EXPECT_FALSE(enabled("ViewZoomIn"));
    EXPECT_TRUE(enabled("ViewActualSize"));
    circle->SetZoom(0.01);
    EXPECT_DOUBLE_EQ(circle->Zoom(), 0.25);
    EXPECT_FALSE(enabled("ViewZoomOut"));
    // The whole map at a quarter: nothing to scroll.
    EXPECT_EQ(circle->ScrollbarV()->maximum(), 0);
}

// A zoom step on a dense map does not keep the user waiting: the map before
// the step stands in, scaled, until the part shown has been drawn on other
// threads; Copy meanwhile draws it at once.
TEST_F(MapExploring, ZoomStepOnADenseMapShowsTheMapBeforeUntilDrawn)
{
    ProjectWdw* window = ExploredWindow();
    DrawView* linear = Open(*window, 1);
    ASSERT_NE(linear, nullptr);
    // 0 markers drawn at once makes every map count as dense, so each zoom goes through drawing on
    // other threads.
    linear->MapPixels().SetMarkersDrawnAtOnce(0);  // any map counts as dense
    // A blank bitmap of the window's size; what is shown while waiting must differ from it.
    const QImage white = [linear] {
        QImage image(linear->OffScreenImage().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    const qreal ratio = linear->GenomeView()->devicePixelRatioF();
    const QSize size = linear->GenomeView()->size() * ratio;
    for (const double zoom : {0.5, 2.0}) {
        SCOPED_TRACE(zoom);
        linear->SetZoom(zoom);
        // Right after the step the map is incomplete, yet the scaled map from before is shown, not
        // white.
        EXPECT_FALSE(linear->MapComplete());
        EXPECT_NE(linear->OffScreenImage().convertToFormat(QImage::Format_RGB32), white);
        QTRY_VERIFY_WITH_TIMEOUT(linear->MapComplete(), 20000);
        // Compared with a direct render of the same part only where the map is: at 0.5 the zoomed
        // map is smaller than the window, so the window's rectangle is cut by the map placed at
        // -at.
        const QPoint at = QPoint(linear->GenomeView()->ViewLeft(), linear->GenomeView()->ViewTop()) * ratio;
        const QImage direct = CZoomedMapTiles::Render(linear->Config()->MakePartDrawer(),
                                                      linear->MapPixels().ZoomedTiles().Scale(), QRect(at, size));
        const QImage shown = linear->OffScreenImage().convertToFormat(QImage::Format_RGB32);
        // Beyond the end of the map zoomed out, the window stays white.
        const QRect common = QRect(QPoint(0, 0), size) & QRect(-at, linear->MapPixels().ZoomedTiles().DeviceSize());
        ASSERT_FALSE(common.isEmpty());
        EXPECT_LE(LargestDifference(shown.copy(common), direct.copy(common)), 2);
    }

    // Copy while incomplete draws the part at once and completes the map; the clipboard image
    // matches a direct render at 4 times the device ratio.
    linear->SetZoom(4);
    ASSERT_FALSE(linear->MapComplete());
    QApplication::clipboard()->clear();
    linear->Copy();
    EXPECT_TRUE(linear->MapComplete());
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QPoint at = QPoint(linear->GenomeView()->ViewLeft(), linear->GenomeView()->ViewTop()) * ratio;
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(0, 0), size)),
              CZoomedMapTiles::Render(linear->Config()->MakePartDrawer(), 4 * ratio, QRect(at, size)));
}

TEST_F(MapExploring, CopyPutsTheVisiblePartOnTheClipboard)
{
    ProjectWdw* window = ExploredWindow();
    DrawView* linear = Open(*window, 1);
    ASSERT_NE(linear, nullptr);
    linear->SetZoom(3);
    // Half the vertical range puts the copied part in the map's middle.
    linear->ScrollbarV()->setValue(linear->ScrollbarV()->maximum() / 2);
    QApplication::clipboard()->clear();
    QAction* copy = linear->MenuBar().Item(QStringLiteral("EditCopy"));
    linear->EnableMenuItems();
    copy->trigger();

    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage copied = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    // The clipboard bitmap is the window's bitmap.
    EXPECT_EQ(copied, linear->OffScreenImage().convertToFormat(QImage::Format_RGB32));

    // Next to the bitmap, the SVG form gives the visible part in map units: at zoom 3 a 480 x 390
    // window gives viewBox 0 0 160 130.
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(CMapPartMimeData::kSvgType)));
    const QByteArray svg = data->data(QString::fromLatin1(CMapPartMimeData::kSvgType));
    const QSize size = linear->GenomeView()->size();
    // The part in map units: the window's size at a third.
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"")
                                 .arg(qRound(size.width() / 3.0))
                                 .arg(qRound(size.height() / 3.0))
                                 .toUtf8()))
        << svg.left(600).toStdString();
    EXPECT_TRUE(svg.contains("<svg"));
}

TEST_F(MapExploring, FindBarListsMatchesAndGoesRoundThem)
{
    ProjectWdw* window = ExploredWindow();
    DrawView* circle = Open(*window, 0);
    ASSERT_NE(circle, nullptr);
    circle->SetZoom(4);
    MapFindBar* bar = circle->FindBar();
    EXPECT_FALSE(bar->isVisible());
    QTest::keyClick(circle, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->Field()->hasFocus());
    MWidgetTestTools::ExpectEveryControlNamed(*bar);

    // Each row shows a name followed by a space and an em dash; only the part before them is kept.
    const auto listed = [bar] {
        QStringList names;
        QAbstractItemModel* model = bar->List()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString().section(QStringLiteral(" \u2014"), 0, 0);
        return names;
    };
    struct Case {
        const char* text;
        QStringList names;
        const char* status;
    };
    // geneA matches A only as a substring; all four ring markers match ring by their class; pinOut
    // matches none of these; empty text clears the list and the status.
    const Case cases[] = {
        {"SHA", {"shared1", "shared2", "shared3"}, "3 matches"},  // letter case ignored
        {"A", {"geneA", "shared1", "shared2", "shared3"}, "4 matches"},  // substring after prefix
        {"ring", {"geneA", "shared1", "shared2", "shared3"}, "4 matches"},  // by class
        {"zzz", {}, "No matches"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        bar->Field()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(listed(), c.names) << c.text;
        EXPECT_EQ(bar->StatusLabel()->text(), QString::fromLatin1(c.status)) << c.text;
    }

    // Enter goes forward and round, Shift+Enter back; the map scrolls to
    // the marker and marks it without being drawn again.
    QTest::keyClicks(bar->Field(), QStringLiteral("shared"));
    const QImage map = circle->OffScreenImage().copy();
    const auto chosenName = [circle] {
        // HighlightedMarker is -1 when none is marked, otherwise an index into Markers().
        const int marker = circle->HighlightedMarker();
        return marker < 0 ? QString()
                          : MMarkerDescription::Name(*circle->Config(), circle->Config()->Markers()[size_t(marker)]);
    };
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_EQ(chosenName(), QStringLiteral("shared1"));
    EXPECT_EQ(bar->StatusLabel()->text(), QStringLiteral("1 of 3"));
    // The marker's middle is in the middle of the window.
    const QRectF box = circle->Config()->MarkerOutline(circle->HighlightedMarker()).boundingRect();
    const QPointF shown = box.center() * 4 - QPointF(circle->GenomeView()->ViewLeft(), circle->GenomeView()->ViewTop());
    EXPECT_NEAR(shown.x(), circle->GenomeView()->width() / 2.0, 1);
    EXPECT_NEAR(shown.y(), circle->GenomeView()->height() / 2.0, 1);
    // Three more Returns go to 2, 3 and round to 1 of 3; Shift+Return from 1 wraps back to 3, the
    // list's row 2.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_EQ(bar->StatusLabel()->text(), QStringLiteral("1 of 3"));
    QTest::keyClick(bar->Field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(bar->StatusLabel()->text(), QStringLiteral("3 of 3"));
    EXPECT_EQ(bar->List()->currentIndex().row(), 2);

    // The mark is painted over the map: orange on the screen, not in the map's bitmap.
    const QImage screen = circle->GenomeView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts pixels in an orange range: red above 200, green between 80 and 170, blue below 60.
    const auto orange = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                count += qRed(p) > 200 && qGreen(p) > 80 && qGreen(p) < 170 && qBlue(p) < 60;
            }
        }
        return count;
    };
    // More than 50 such pixels on the grabbed screen and none in the bitmap: the highlight is
    // painted over the map only on screen.
    EXPECT_GT(orange(screen), 50);
    EXPECT_EQ(orange(circle->OffScreenImage().convertToFormat(QImage::Format_RGB32)), 0);

    // Choosing in the list goes there too.
    bar->List()->setCurrentIndex(bar->List()->model()->index(0, 0));
    EXPECT_EQ(chosenName(), QStringLiteral("shared1"));

    // Escape hides the bar and drops the highlight; the map's bitmap keeps its size.
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(circle->HighlightedMarker(), -1);
    EXPECT_EQ(circle->OffScreenImage().size(), map.size());
}

}  // namespace
