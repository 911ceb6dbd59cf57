#include "SceneTestSupport.h"
#include "ViewConfigTestSupport.h"

#include "views/CCircleViewConfig.h"
#include "views/CGenomeArcShape.h"
#include "views/MFastAngle.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// A zoomed map window draws only its visible part, or tiles of it, under a
// scaling transform; what a dense ring or a crowd of pins leaves out there
// must not change what shows: every part equals the same part of the whole
// map drawn at that zoom, so tiles drawn apart join without a seam.
//
// Dense rings come out exactly the same. Elsewhere the parts may differ by a
// few levels, as they do when every shape of the map is painted: moving a
// picture by whole pixels is not exact for Qt's raster engine. Strokes
// reaching beyond the device are cut before they are filled, which shifts
// their antialiasing by up to a few levels within a few pixels of the cut,
// and by more in the outermost pixels; below one device pixel a map unit the
// cuts are a few pixels apart everywhere.

namespace {

// Near a cut, and in the outermost pixels of a part.
constexpr int kCutLevels = 4;
constexpr int kEdgeLevels = 16;

// The largest difference of any channel, leaving out the outermost pixels.
int LargestDifferenceInside(const QImage& a, const QImage& b)
{
    if (a.width() <= 2 || a.height() <= 2)
        return 0;
    return LargestDifference(a.copy(1, 1, a.width() - 2, a.height() - 2), b.copy(1, 1, b.width() - 2, b.height() - 2));
}

// The part of `object` at `zoom` whose top left device pixel is (left, top).
QImage DrawPart(const Object2D& object, double zoom, int left, int top, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-left, -top);
    painter.scale(zoom, zoom);
    CSceneRenderer::DrawObject(painter, object);
    painter.end();
    return image;
}

// Where parts may go wrong: through the centre, across the rings at three
// o'clock (where a ring's sectors start), twelve and half past seven, and on
// the outer edge; each as a fraction of the whole picture's size.
struct Cut
{
    const char* where;
    double fx;
    double fy;
};

void ExpectPartsEqualWhole(const Object2D& scene, int sceneWidth, int sceneHeight, double zoom,
                           const std::vector<Cut>& cuts, int side, int levels)
{
    const int wholeWidth = int(std::ceil(sceneWidth * zoom));
    const int wholeHeight = int(std::ceil(sceneHeight * zoom));
    const QImage whole = DrawPart(scene, zoom, 0, 0, wholeWidth, wholeHeight);
    double inked = 0;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        const int left = std::clamp(int(std::lround(cut.fx * wholeWidth)) - side / 2, 0, wholeWidth - side);
        const int top = std::clamp(int(std::lround(cut.fy * wholeHeight)) - side / 2, 0, wholeHeight - side);
        const QImage part = DrawPart(scene, zoom, left, top, side, side);
        const QImage expected = whole.copy(left, top, side, side);
        EXPECT_LE(LargestDifference(part, expected), levels) << "part at (" << left << "," << top << ")";
        QImage white(side, side, QImage::Format_RGB32);
        white.fill(Qt::white);
        inked += DifferingFraction(part, white, 0);
    }
    // The parts show the rings, or comparing them proves nothing.
    EXPECT_GT(inked, 0.5);
}

// Rings of a small circular map, as the map builds them: per ring its
// markers, then the white disc that hides their inner ends, then frames.
// Short markers become hairlines, longer ones wedges; `sorted` puts each
// ring's markers in location order as the map does, otherwise at random.
Group2DRef DenseRings(bool sorted)
{
    QRandomGenerator random(11);
    const int genome = 400000;
    CGenomeArcShape arcs;
    arcs.SetGenomeLength(genome);
    arcs.SetCenterX(60);
    arcs.SetCenterY(60);
    const RgbColor palette[] = {0xE41A1C, 0x377EB8, 0x4DAF4A, 0x984EA3};
    const int radii[] = {55, 45, 35, 25};
    auto scene = std::make_shared<Group2D>();
    for (int ring = 0; ring < 3; ++ring) {
        arcs.SetArcR(radii[ring]);
        std::vector<int> starts;
        for (int k = 0; k < 3000; ++k)
            starts.push_back(random.bounded(genome));
        if (sorted)
            std::sort(starts.begin(), starts.end());
        for (const int start : starts) {
            const int length = random.bounded(10) == 0 ? 2000 + random.bounded(20000) : random.bounded(800);
            scene->Append(arcs.MakeShape(start, std::min(start + length, genome - 1), palette[random.bounded(4)]));
        }
        arcs.SetArcR(radii[ring + 1]);
        scene->Append(arcs.MakeWhiteMask());
    }
    for (const int r : radii) {
        arcs.SetArcR(r);
        scene->Append(arcs.MakeFrame(0x000000));
    }
    return scene;
}

const std::vector<Cut> kRingCuts = {{"centre", 0.5, 0.5},        {"three o'clock", 0.92, 0.5},
                                    {"twelve o'clock", 0.5, 0.1}, {"half past seven", 0.2, 0.8},
                                    {"outer edge", 0.97, 0.3}};

}  // namespace

TEST(ZoomedPart, DenseRingsAtEveryZoomEqualTheWholeMapThere)
{
    struct Case
    {
        double zoom;
        int side;
        int levels;
    };
    // Below one pixel a unit lines are widened by their stacks; at 16 a
    // sector spans thousands of bins.
    const Case cases[] = {{0.5, 48, kCutLevels}, {2, 96, 0}, {4, 160, 0}, {8, 256, 0}, {16, 512, 0}};
    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted ? "location order" : "random order");
        const Group2DRef scene = DenseRings(sorted);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.zoom);
            ExpectPartsEqualWhole(*scene, 121, 121, c.zoom, kRingCuts, c.side, c.levels);
        }
    }
}

TEST(ZoomedPart, CircularMapWithPinsTiledAtZoomEqualsTheWholeMap)
{
    // Three rings and pins outside and inside them, as the map window shows
    // them at 200 %: a grid of 512 x 512 tiles. Without the names of title,
    // legend and scale: glyphs moved by a fraction of a pixel's last bits
    // may be drawn from another subpixel position.
    QRandomGenerator random(5);
    QByteArray text = "start\tend\tclass\tstrand\tname\n";
    const char* classes[] = {"a", "b", "c", "out", "in"};
    for (int i = 0; i < 4000; ++i) {
        const int start = random.bounded(990000);
        text += QByteArray::number(start) + '\t' + QByteArray::number(start + 50 + random.bounded(9000)) + '\t'
            + classes[random.bounded(5)] + "\t+\tm" + QByteArray::number(i) + '\n';
    }
    ViewDataFiles files;
    const std::unique_ptr<CFileData> data = files.Make(QStringLiteral("markers.tsv"), text);
    CCircleViewConfig view(QStringLiteral("Zoomed"));
    const int placements[] = {0, 1, 2, 5, 6};
    for (int k = 0; k < 5; ++k)
        view.Add(data.get(), classes[k], classes[k], placements[k], 0x203040 * RgbColor(k + 1));
    view.SetGenomeLength(1000000);
    view.SetDrawTitle(false);
    view.SetDrawLegendTitle(false);
    view.SetDrawScale(false);
    view.MakeViewImage();
    const Group2DRef scene = view.Image();
    ASSERT_TRUE(scene);

    const double zoom = 2;
    const int side = 512;
    const int width = int(view.ViewWidth() * zoom);
    const int height = int(view.ViewHeight() * zoom);
    const QImage whole = DrawPart(*scene, zoom, 0, 0, width, height);
    for (int top = 0; top < height; top += side) {
        for (int left = 0; left < width; left += side) {
            SCOPED_TRACE(QStringLiteral("tile at (%1,%2)").arg(left).arg(top).toStdString());
            const int w = std::min(side, width - left);
            const int h = std::min(side, height - top);
            const QImage part = DrawPart(*scene, zoom, left, top, w, h);
            const QImage expected = whole.copy(left, top, w, h);
            EXPECT_LE(LargestDifferenceInside(part, expected), kCutLevels);
            EXPECT_LE(LargestDifference(part, expected), kEdgeLevels);
            EXPECT_LT(DifferingFraction(part, expected, 0), 0.01);
        }
    }
}

TEST(ZoomedPart, FastAngleStaysWithinItsErrorOfAtan2)
{
    // Every octant and the edges between them, the eighths the
    // approximation is built on, and lines as a ring's hairlines lie.
    std::vector<std::pair<double, double>> directions = {
        {0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {-0.0, -1}, {0.0, -1}, {1e-300, 1},
        {1, 1e-300}, {3, 8}, {8, 3}, {-3, 8}, {1, 16}, {1e200, 3e200}, {-7, -7.0000000001}};
    for (int k = 0; k <= 16; ++k) {
        directions.push_back({k / 16.0 + 1e-17, 1});
        directions.push_back({1, -(k / 16.0)});
    }
    QRandomGenerator random(3);
    for (int k = 0; k < 200000; ++k) {
        const double angle = random.generateDouble() * 6.283185307179586;
        const double length = 8 + random.bounded(300);
        directions.push_back({(330 - length * std::cos(angle)) - 330, (350 + length * std::sin(angle)) - 350});
    }
    double worst = 0;
    for (const auto& [y, x] : directions)
        worst = std::max(worst, std::abs(MFastAngle::Atan2(y, x) - std::atan2(y, x)));
    // Far inside the error the renderer allows for.
    EXPECT_LE(worst, 1e-15);
    EXPECT_TRUE(std::isnan(MFastAngle::Atan2(std::numeric_limits<double>::quiet_NaN(), 1)));
    EXPECT_EQ(MFastAngle::Atan2(1, std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(MFastAngle::Atan2(-0.0, -1), std::atan2(-0.0, -1));
}
