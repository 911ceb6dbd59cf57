#include "LinearMapTestSupport.h"

#include "linear/CLinearViewConfig.h"
#include "tests/views/SceneTestSupport.h"
#include "views/CSettledPixels.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace {

// The part of the map at `zoom` whose top left device pixel is (left, top),
// drawn as the map window draws a zoomed window or tile.
QImage DrawPart(CLinearViewConfig& view, double zoom, int left, int top, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-left, -top);
    painter.scale(zoom, zoom);
    view.DrawImage(painter, 0, 0);
    painter.end();
    return image;
}

}  // namespace

// A zoomed window far down the map shows the rows under it, and tiles of it
// drawn apart equal the same part of the whole map drawn at that zoom. Names
// and bars stacked on pixels that already hold their colour are left out
// where they would change a pixel by at most CSettledPixels::kTolerance, and
// a part sees only its own pixels; so parts may differ by that much.
TEST(ZoomedLinearMap, PartsEqualTheWholeMapDrawnAtTheirZoom)
{
    QRandomGenerator random(9);
    std::vector<QByteArray> names;
    names.reserve(3000);
    std::vector<TestMarker> rows;
    for (int i = 0; i < 3000; ++i) {
        names.push_back("gene" + QByteArray::number(i));
        const int start = random.bounded(300000);
        rows.push_back({start, start + 100 + random.bounded(2900), random.bounded(5) == 0 ? "repeat" : "cds",
                        random.bounded(2) == 0 ? "+" : "-", names.back().constData()});
    }
    TestMarkerFiles files;
    CFileData* data = files.Load(rows);
    CLinearViewConfig view(QStringLiteral("Zoomed map"));
    view.Add(data, "cds", "CDS", CLinearViewConfig::kBottom, CLinearViewConfig::kArrow, 0x2040E0);
    view.Add(data, "repeat", "Repeat", CLinearViewConfig::kUpper, 0, 0xE04020);
    view.SetGenomeLength(303000);
    view.SetStartLocate(0);
    view.SetEndLocate(303000);
    view.SetScale(20000);
    view.SetDrawMarkerNames(true);
    view.MakeViewImage();
    ASSERT_GT(view.ViewHeight(), 1500);

    struct Case
    {
        double zoom;
        int side;
    };
    for (const Case& c : {Case{0.5, 128}, Case{2, 512}}) {
        SCOPED_TRACE(c.zoom);
        const int width = int(std::ceil(view.ViewWidth() * c.zoom));
        const int height = int(std::ceil(view.ViewHeight() * c.zoom));
        const QImage whole = DrawPart(view, c.zoom, 0, 0, width, height);
        // The top, the middle and the bottom of the map, and a part across two.
        for (const double fy : {0.0, 0.37, 0.5, 1.0}) {
            SCOPED_TRACE(fy);
            const int left = std::clamp(int(width * 0.4) - c.side / 2, 0, width - c.side);
            const int top = std::clamp(int(height * fy) - c.side / 2, 0, height - c.side);
            const QImage part = DrawPart(view, c.zoom, left, top, c.side, c.side);
            const QImage expected = whole.copy(left, top, c.side, c.side);
            EXPECT_LE(LargestDifference(part, expected), CSettledPixels::kTolerance);
            EXPECT_LT(DifferingFraction(part, expected, 0), 0.01);
            QImage white(c.side, c.side, QImage::Format_RGB32);
            white.fill(Qt::white);
            EXPECT_GT(DifferingFraction(part, white, 0), 0.005) << "the part shows the map";
        }
    }
}
