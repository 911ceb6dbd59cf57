/*
 * Tests the windows that show a map: the scroll bar's range and steps, how the bars move the view,
 * and one window per view brought forward when opened again. It also covers summary and detail
 * forms, agreement of the window's off-screen image with the exported bitmap, and closing a window
 * with its project or when its view is deleted. Further tests check a settings problem drawn in
 * place of the map, tiles drawn ahead of scrolling, and drawing at the screen's pixel ratio. Open
 * selects one row and opens it through the project window. Exported writes the map with the image
 * exporter and reads the page back for pixel comparison.
 */
#include "AppTestSupport.h"

#include "app/DrawView.h"
#include "app/ScrollView.h"
#include "app/ScrollViewScrollBar.h"
#include "dialogs/AKeyPushButton.h"
#include "export/MImageExport.h"
#include "linear/CLinearViewConfig.h"
#include "linear/CStripedVectorImage.h"
#include "tests/views/SceneTestSupport.h"
#include "views/CCircleViewConfig.h"

#include <QImage>
#include <QPainter>

using namespace AppTestSupport;

namespace {

TEST(ScrollViewScrollBarSizing, RangeAndStepsFollowTheBarLength)
{
    // Each row fits maximum = content − (length − 1), never below 0, and page = (length − 1) −
    // line. For example, 516 over 1200 gives 1200 − 515 = 685 and 515 − 50 = 465, while 301 over
    // 1000 gives 700 and 300 − 30 = 270.
    const struct {
        int length;
        int content;
        int maximum;
        int line;
        int page;
    } cases[] = {
        {516, 1200, 685, 50, 465},  // a tenth of 515 is lowered to 50
        {301, 1000, 700, 30, 270},
        {20, 100, 81, 1, 18},       // a short bar steps by 1
        {516, 516, 1, 50, 465},     // one pixel more than the bar's 515
        {516, 515, 0, 50, 465},     // the content fits: nothing scrolls
        {516, 300, 0, 50, 465},
    };
    for (const auto& c : cases) {
        ScrollViewScrollBar bar(Qt::Vertical);
        bar.resize(16, c.length);
        // SetMaximum comes after the resize, since the range and steps depend on the bar's length.
        bar.SetMaximum(c.content);
        EXPECT_EQ(bar.maximum(), c.maximum) << c.length << " over " << c.content;
        EXPECT_EQ(bar.singleStep(), c.line) << c.length << " over " << c.content;
        EXPECT_EQ(bar.pageStep(), c.page) << c.length << " over " << c.content;
    }
    // A bar that was never sized or given a maximum keeps these defaults.
    ScrollViewScrollBar fresh(Qt::Horizontal);
    EXPECT_EQ(fresh.maximum(), 0);
    EXPECT_EQ(fresh.singleStep(), 1);
    EXPECT_EQ(fresh.pageStep(), 20);
}

TEST(ScrollViewScrollBarSizing, BarDrivesItsAxisOfTheView)
{
    ScrollView view;
    ScrollViewScrollBar vertical(Qt::Vertical);
    ScrollViewScrollBar horizontal(Qt::Horizontal);
    vertical.SetScrollView(&view);
    // Direction 1 drives the view's top and direction 0 its left, as the checks below show.
    vertical.SetScrollDirection(1);
    horizontal.SetScrollView(&view);
    horizontal.SetScrollDirection(0);
    vertical.resize(16, 100);
    horizontal.resize(100, 16);
    vertical.SetMaximum(500);
    horizontal.SetMaximum(300);
    int changes = 0;
    QObject::connect(&view, &ScrollView::OffsetChaged, [&changes] { ++changes; });
    vertical.setValue(120);
    horizontal.setValue(40);
    // Setting the same value again leaves the offset unchanged, so only two offset changes are
    // counted.
    vertical.setValue(120);
    EXPECT_EQ(view.ViewTop(), 120);
    EXPECT_EQ(view.ViewLeft(), 40);
    EXPECT_EQ(view.ViewPosition(1), 120);
    // Direction 7 is neither axis and reads as 0.
    EXPECT_EQ(view.ViewPosition(7), 0);
    EXPECT_EQ(changes, 2);
}

class ViewWindow : public AppTest
{
protected:

    static DrawView* Open(ProjectWdw& window, int view)
    {
        QTreeWidget* views = window.ViewListBox();
        // Clearing first leaves only the wanted row selected, so OpenView acts on that row alone.
        views->clearSelection();
        views->topLevelItem(view)->setSelected(true);
        window.OpenView();
        auto* drawView = dynamic_cast<DrawView*>(window.Project().View(view)->View());
        EXPECT_NE(drawView, nullptr);
        // A missing window fails the EXPECT above and is returned as null for the caller's ASSERT;
        // only a found window is shown and activated.
        if (drawView)
            MWidgetTestTools::ShowActive(*drawView);
        return drawView;
    }

    // The map as the image writers export it, at one or two pixels per map unit.
    QImage Exported(CViewConfig& view, qreal ratio, int page = 1)
    {
        const QString target = folder.filePath(QStringLiteral("export.png"));
        // A ratio of 2 picks the high-resolution bitmap and any other ratio the low-resolution
        // one, to match the window's device pixels.
        const int kind = ratio == 2 ? MImageExport::kHighResolutionBitmap : MImageExport::kLowResolutionBitmap;
        const CImageExportResult result = MImageExport::SaveImage(view, kind, MImageExport::kPngFileType, target);
        EXPECT_TRUE(result.Succeeded()) << result.mMessage.toStdString();
        QString file = target;
        // A map of more than one page is written as a folder of page files, so the path is
        // redirected to the requested page inside it.
        if (view.PageCount() > 1)
            file = target + QStringLiteral("/") + MImageExport::PageFileName(page, QStringLiteral(".png"));
        // Converted so both images in a comparison share one pixel format.
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(ViewWindow, OpensOncePerViewWithItsTitleAndBringsItForward)
{
    ProjectWdw* window = DemoWindow();
    DrawView* circle = Open(*window, 0);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->windowTitle(), QStringLiteral("View: Bands"));
    EXPECT_EQ(circle->Config(), window->Project().View(0));
    EXPECT_EQ(circle->Project(), window);
    // A double-click on its row again brings the same window forward.
    DrawView* linear = Open(*window, 1);
    EXPECT_NE(linear, circle);
    QTreeWidget* views = window->ViewListBox();
    MWidgetTestTools::ShowActive(*window);
    const QRect row = views->visualItemRect(views->topLevelItem(0));
    // The single click selects row 0 first, so the double-click acts on that row. It must reuse
    // the circle window rather than open another.
    QTest::mouseClick(views->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(views->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(window->Project().View(0)->View(), circle);
    EXPECT_EQ(app->FrontWindow(), circle);
    EXPECT_EQ(QApplication::topLevelWidgets().count(circle), 1);
}

TEST_F(ViewWindow, ScrollRangesSummaryButtonAndMenus)
{
    ProjectWdw* window = DemoWindow();
    DrawView* circle = Open(*window, 0);
    ASSERT_NE(circle, nullptr);
    // A circular map: no summary form.
    EXPECT_FALSE(circle->SummaryButton()->isVisible());
    const int height = circle->GenomeView()->height();
    EXPECT_EQ(circle->ScrollbarV()->maximum(),
              std::max(0, 600 - (circle->ScrollbarV()->height() - 1)));
    EXPECT_EQ(circle->OffScreenImage().size(), circle->GenomeView()->size());
    // A window larger than the map scrolls nowhere.
    circle->resize(1200, 1000);
    QApplication::processEvents();
    EXPECT_EQ(circle->ScrollbarV()->maximum(), 0);
    EXPECT_EQ(circle->ScrollbarH()->maximum(), 0);
    EXPECT_EQ(circle->OffScreenImage().size(), circle->GenomeView()->size());
    EXPECT_GT(circle->GenomeView()->height(), height);

    DrawView* linear = Open(*window, 1);
    ASSERT_NE(linear, nullptr);
    auto* view = static_cast<CLinearViewConfig*>(linear->Config());
    EXPECT_TRUE(linear->SummaryButton()->isVisible());
    EXPECT_EQ(linear->SummaryButton()->text(), QStringLiteral("Summary"));
    const int detailHeight = view->ViewHeight();
    // Maximum() follows the map's height in its current form, which differs between detail and
    // summary.
    EXPECT_EQ(linear->ScrollbarV()->Maximum(), detailHeight);
    // Each click toggles between the two forms, and the button names the form it switches to.
    linear->SummaryButton()->click();
    EXPECT_TRUE(view->SummaryView());
    EXPECT_EQ(linear->SummaryButton()->text(), QStringLiteral("Detail"));
    EXPECT_NE(view->ViewHeight(), detailHeight);
    EXPECT_EQ(linear->ScrollbarV()->Maximum(), view->ViewHeight());
    linear->SummaryButton()->click();
    EXPECT_EQ(linear->SummaryButton()->text(), QStringLiteral("Summary"));
    EXPECT_EQ(view->ViewHeight(), detailHeight);

    for (const char* item : {"FileClose", "FileSaveImage", "FilePrintSetup", "FilePrint", "FileQuit", "EditConfig"})
        EXPECT_TRUE(linear->MenuBar().Item(QString::fromLatin1(item))->isEnabled()) << item;
    EXPECT_FALSE(linear->MenuBar().Item(QStringLiteral("EditUndo"))->isEnabled());
}

TEST_F(ViewWindow, VisiblePartIsTheExportedMapAndComesBackAfterScrolling)
{
    ProjectWdw* window = DemoWindow();
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        DrawView* drawView = Open(*window, index);
        ASSERT_NE(drawView, nullptr);
        CViewConfig* view = drawView->Config();
        const QImage first = drawView->OffScreenImage().copy();

        // Scroll to a place inside the first page, and compare with the
        // page exported at one pixel per map unit.
        drawView->ScrollbarV()->setValue(std::min(40, drawView->ScrollbarV()->maximum()));
        // std::min keeps each value inside the bar's range, so a bar that cannot scroll stays at
        // 0.
        drawView->ScrollbarH()->setValue(std::min(30, drawView->ScrollbarH()->maximum()));
        const qreal ratio = drawView->GenomeView()->devicePixelRatioF();
        ASSERT_TRUE(ratio == 1 || ratio == 2) << ratio;
        // Scroll offsets are in map units. Multiplying by the ratio turns them into the image's
        // device pixels.
        const QPoint at = QPoint(drawView->GenomeView()->ViewLeft(), drawView->GenomeView()->ViewTop()) * ratio;
        // A positive top proves the view really scrolled, so the comparison is not just the
        // unscrolled image again.
        ASSERT_GT(at.y(), 0);
        const QImage page = Exported(*view, ratio);
        const QImage shown = drawView->OffScreenImage();
        // The part of the first page in view, in page and in window pixels.
        const QPoint pageOrigin = QPoint(view->PageLeft(0), view->PageTop(0)) * ratio;
        // The window's rectangle in page pixels, clipped to the page. For example, with at = (30,
        // 40) and page origin (10, 20), window pixel (0, 0) is page pixel (20, 20).
        const QRect part = QRect(at - pageOrigin, shown.size()).intersected(page.rect());
        // More than 100 overlapping rows make sure the comparison covers a real band of the map.
        ASSERT_GT(part.height(), 100);
        const QImage expected = page.copy(part);
        // Shifting by pageOrigin − at moves the same rectangle back into window pixels, (20, 20)
        // to (0, 0) in the example above.
        const QImage actual = shown.copy(part.translated(pageOrigin - at));
        if (ratio == 1) {
            // Stripe tiles round antialiased edges twice: a few levels at most.
            EXPECT_LE(LargestDifference(expected, actual), 3);
        } else {
            // Text on a dense screen is laid out at its size there, where the
            // export scales the page: antialiased edges of glyphs differ.
            EXPECT_LT(DifferingFraction(expected, actual, 8), 0.01);
        }

        drawView->ScrollbarV()->setValue(0);
        drawView->ScrollbarH()->setValue(0);
        // Scrolling back to the origin must redraw exactly the first image.
        EXPECT_EQ(drawView->OffScreenImage(), first);
    }
}

TEST_F(ViewWindow, ClosingTheProjectWindowClosesItsViewWindows)
{
    ProjectWdw* window = DemoWindow();
    QPointer<DrawView> circle = Open(*window, 0);
    QPointer<DrawView> linear = Open(*window, 1);
    CViewConfig* closedByHand = window->Project().View(1);
    linear->close();
    // Closing deletes the window later. Delivering the deferred deletes lets the QPointer see that
    // it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(linear.isNull());
    // The view config drops its window but stays in the project.
    EXPECT_EQ(closedByHand->View(), nullptr);
    // The view stays in the project and opens again.
    linear = Open(*window, 1);
    ASSERT_FALSE(linear.isNull());

    // Answers, with the alternate choice, the one message the project window's close is expected
    // to show.
    services.ExpectMessage(IDialogServices::Answer::Alternate);
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(circle.isNull());
    EXPECT_TRUE(linear.isNull());
}

TEST_F(ViewWindow, DeletingAViewClosesItsWindow)
{
    ProjectWdw* window = DemoWindow();
    QPointer<DrawView> linear = Open(*window, 1);
    window->ViewListBox()->clearSelection();
    window->ViewListBox()->topLevelItem(1)->setSelected(true);
    // Action answers the message DeleteView is expected to show, letting the deletion go ahead.
    services.ExpectMessage(IDialogServices::Answer::Action);
    window->DeleteView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(linear.isNull());
    EXPECT_EQ(window->Project().ViewCount(), 1);
}

TEST_F(ViewWindow, SettingsThatGiveNoMapAreExplainedInTheWindow)
{
    ProjectWdw* window = DemoWindow();
    auto* circle = static_cast<CCircleViewConfig*>(window->Project().View(0));
    // Scale type 1 with a length of 0 is a combination SettingsProblem reports.
    circle->SetScaleType(1);
    circle->SetScaleLength(0);
    ASSERT_FALSE(circle->SettingsProblem().isEmpty());
    // Nothing modal: the window opens with the reason drawn in it.
    DrawView* drawView = Open(*window, 0);
    ASSERT_NE(drawView, nullptr);
    EXPECT_EQ(drawView->windowTitle(), QStringLiteral("View: Bands"));
    EXPECT_TRUE(services.Messages().isEmpty());
    const QImage shown = drawView->OffScreenImage();
    int dark = 0;
    // Counts pixels darker than mid-grey in the top 120 rows. More than 50 of them show that text
    // was drawn there.
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < shown.width(); ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    }
    EXPECT_GT(dark, 50) << "the reason is written in the window";
}

TEST_F(ViewWindow, PartsNextToTheVisibleOneAreDrawnAhead)
{
    ProjectWdw* window = DemoWindow();
    // Rows of 50 bp: a map too tall to be kept as one bitmap.
    static_cast<CLinearViewConfig*>(window->Project().View(1))->SetScale(50);
    DrawView* linear = Open(*window, 1);
    ASSERT_NE(linear, nullptr);
    ASSERT_GT(linear->Config()->ViewHeight(), 5000);
    const CStripedVectorImage* image = linear->MapPixels().TiledImage();
    ASSERT_NE(image, nullptr);
    const int height = linear->GenomeView()->height();
    const auto readyAround = [&](int top) {
        // reach is kPrefetchWindows window heights. readyAround checks that no tile jobs remain
        // within that reach below the visible part and above it, clipped at the map's top.
        const qint64 reach = qint64(CMapPixels::kPrefetchWindows) * height;
        return image->TileJobs(top + height, top + height + reach).empty()
               && image->TileJobs(std::max<qint64>(0, top - reach), top).empty();
    };
    // Waits up to 20 seconds for the background drawing to finish.
    QTRY_VERIFY_WITH_TIMEOUT(linear->PrefetchOutstanding() == 0, 20000);
    EXPECT_TRUE(readyAround(0));
    // Further down there is more to draw, and it is drawn once the map gets there.
    const int far = linear->ScrollbarV()->maximum();
    // Before scrolling, tiles at the bottom are still undrawn, so drawing ahead reaches only so
    // far.
    EXPECT_FALSE(image->TileJobs(far, far + height).empty());
    linear->ScrollbarV()->setValue(far);
    QTRY_VERIFY_WITH_TIMEOUT(linear->PrefetchOutstanding() == 0, 20000);
    EXPECT_TRUE(readyAround(far));
    // What was drawn ahead is what drawing it now would give.
    const QImage shown = linear->OffScreenImage().copy();
    // Scrolling away by one window height and back redraws from the tiles drawn ahead, and the
    // result must match pixel for pixel.
    linear->ScrollbarV()->setValue(far - height);
    linear->ScrollbarV()->setValue(far);
    EXPECT_EQ(linear->OffScreenImage(), shown);
}

// Run in a process of its own with QT_SCALE_FACTOR=2 (see CMakeLists.txt).
TEST_F(ViewWindow, HighDensityScreenDrawsTheMapAtItsPixelRatio)
{
    ProjectWdw* window = DemoWindow();
    DrawView* circle = Open(*window, 0);
    ASSERT_NE(circle, nullptr);
    const qreal ratio = circle->GenomeView()->devicePixelRatioF();
    if (ratio == 1)
        GTEST_SKIP() << "runs on a screen of pixel ratio 2 (QT_SCALE_FACTOR=2)";
    const QImage& shown = circle->OffScreenImage();
    // The image holds device pixels: the widget's size times the ratio.
    EXPECT_EQ(shown.size(), circle->GenomeView()->size() * ratio);
    // Scroll ranges stay in map units.
    EXPECT_EQ(circle->ScrollbarV()->maximum(), std::max(0, 600 - (circle->ScrollbarV()->height() - 1)));
    // Sharp: the map drawn from its vector image at the ratio, not enlarged.
    QImage direct(shown.size(), QImage::Format_RGB32);
    // Drawing the map straight into an image of that ratio gives the reference the window must
    // match within three levels.
    direct.setDevicePixelRatio(ratio);
    direct.fill(Qt::white);
    QPainter painter(&direct);
    circle->Config()->DrawImage(painter, 0, 0);
    painter.end();
    EXPECT_LE(LargestDifference(direct, shown), 3);
}

}  // namespace
