#include "linear/CLinearViewConfig.h"

#include "tests/linear/LinearMapTestSupport.h"
#include "views/MMarkerDescription.h"

namespace {

constexpr RgbColor kRed = 0xFF0000;

// Four rows of 100 bp, 8 pixels a base, markers below the axis. Row 3
// holds three overlapping markers in ranks 0, 1 and 2.
struct LinearMap
{
    TestMarkerFiles files;
    std::unique_ptr<CLinearViewConfig> view;

    explicit LinearMap(bool names, bool summary = false)
    {
        view = BareView(0, 400, 100);
        view->SetDrawMarkerNames(names);
        const std::vector<TestMarker> rows = {
            {10, 20, "m", "+", "first"},
            {300, 380, "m", "+", "alpha"},
            {305, 370, "m", "-", "beta"},
            {310, 360, "m", "+", "gamma"},
        };
        // Without directions every marker is a plain rectangle.
        view->Add(files.Load(rows, false), "m", "m", CLinearViewConfig::kBottom, CLinearViewConfig::kRectangle, kRed);
        view->SetSummaryView(summary);
        view->MakeViewImage();
    }

    std::vector<QString> NamesAt(const QPointF& point, double tolerance = 0) const
    {
        std::vector<QString> names;
        for (int index : view->MarkersAt(point, tolerance))
            names.push_back(MMarkerDescription::Name(*view, view->Markers().at(size_t(index))));
        return names;
    }

    // The drawn rectangle of row `row` whose top is `top` (row coordinates),
    // in map coordinates.
    QRectF DrawnBox(int row, double top) const
    {
        for (const RectShapeRef& rect : RowRects(*view, row)) {
            if (TopOf(*rect) == top) {
                return QRectF(LeftOf(*rect), TopOf(*rect), rect->Width(), rect->Height())
                    .translated(0, view->StripedImage()->Top(row));
            }
        }
        ADD_FAILURE() << "no rectangle at " << top << " in row " << row;
        return {};
    }
};

}  // namespace

TEST(LinearHitTest, FindsTheMarkerOfEachRankFromItsDrawnBox)
{
    const LinearMap map(true);
    ASSERT_EQ(map.view->MapCount(), 4);
    // With names a rank is 20 high: rank r's marker at 20 + 20 r + 3.
    const char* const byRank[] = {"alpha", "beta", "gamma"};
    for (int rank = 0; rank < 3; ++rank) {
        const QRectF box = map.DrawnBox(3, 23 + 20 * rank);
        EXPECT_EQ(map.NamesAt(box.center()), std::vector<QString>{byRank[rank]}) << rank;
        // The box's own corners are the marker's; a pixel above its top is not.
        EXPECT_EQ(map.NamesAt(box.topLeft() + QPointF(0.5, 0.5)), std::vector<QString>{byRank[rank]}) << rank;
    }
    // Just above gamma's box lies the name of beta, one rank up; with a
    // tolerance of two units both are found, the one drawn last first.
    const QRectF gamma = map.DrawnBox(3, 63);
    const QPointF above(gamma.left() + 2, gamma.top() - 1.5);
    EXPECT_EQ(map.NamesAt(above), std::vector<QString>{"beta"});
    EXPECT_EQ(map.NamesAt(above, 2), (std::vector<QString>{"gamma", "beta"}));
}

TEST(LinearHitTest, FindsAMarkerByItsName)
{
    const LinearMap map(true);
    // alpha's name begins at its left, 10 below rank 0's top, on rows 3.
    const QRectF alpha = map.DrawnBox(3, 23);
    const QPointF onName(alpha.left() + 3, alpha.top() - 3 + 10 + 6);
    EXPECT_EQ(map.NamesAt(onName), std::vector<QString>{"alpha"});
    // Without names drawn, the same place holds beta's rank 1 marker.
    const LinearMap unnamed(false);
    const QRectF beta = unnamed.DrawnBox(3, 33);
    EXPECT_EQ(unnamed.NamesAt(beta.center()), std::vector<QString>{"beta"});
    EXPECT_TRUE(unnamed.NamesAt(QPointF(beta.right() + 4, beta.center().y())).empty());
}

TEST(LinearHitTest, PointsAwayFromMarkersFindNothing)
{
    const LinearMap map(true);
    const QRectF first = map.DrawnBox(0, 23);
    struct Case {
        const char* what;
        QPointF point;
    };
    const Case cases[] = {
        {"left of the first marker", QPointF(first.left() - 3, first.center().y())},
        {"row 1, empty", QPointF(first.center().x(), map.view->StripedImage()->Top(1) + 26)},
        {"between two rows", QPointF(first.center().x(), map.view->StripedImage()->Top(1) - 5)},
        {"above the map", QPointF(100, -50)},
        {"below the map", QPointF(100, map.view->ViewHeight() + 50)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(map.NamesAt(c.point).empty()) << c.what;
    EXPECT_EQ(map.NamesAt(first.center()), std::vector<QString>{"first"});
}

TEST(LinearHitTest, OutlineCoversTheMarkerAndItsName)
{
    const LinearMap map(true);
    const int gamma = 3;
    ASSERT_EQ(MMarkerDescription::Name(*map.view, map.view->Markers().at(gamma)), "gamma");
    const QPainterPath outline = map.view->MarkerOutline(gamma);
    const QRectF box = map.DrawnBox(3, 63);
    EXPECT_TRUE(outline.contains(box.center()));
    EXPECT_TRUE(outline.contains(QPointF(box.left() + 3, box.top() + 10)));  // its name
    EXPECT_FALSE(outline.contains(map.DrawnBox(3, 23).center()));
}

TEST(LinearHitTest, SummaryLinesAreFoundToo)
{
    const LinearMap map(false, true);
    // In the summary form a marker is a line 3 r + 2 below the axis.
    const double rowTop = map.view->StripedImage()->Top(3);
    std::vector<QString> found;
    for (int rank = 0; rank < 3; ++rank) {
        const double y = rowTop + CLinearViewConfig::kAxisY + 3 * rank + 2;
        const std::vector<QString> names = map.NamesAt(QPointF(20 + 8 * 40, y), 0.4);
        ASSERT_EQ(names.size(), 1u) << rank;
        found.push_back(names.front());
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<QString>{"alpha", "beta", "gamma"}));
}
