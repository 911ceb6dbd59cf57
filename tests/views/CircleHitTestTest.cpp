/*
 * Checks hit testing on the circular map. CircleMap loads six markers in three classes, puts
 * "ring" on ring 0 and the two other classes on pin styles, then builds the image. MarkersAt
 * returns indices of the markers under a point, which NamesAt turns into names in the same order.
 * At places test points by location and radius. The tests cover ring bodies, pin heads and stems,
 * overlaps, tolerance, outlines, and a rebuild after moving a class to another ring.
 */
#include "ViewConfigTestSupport.h"

#include "views/CCircleViewConfig.h"
#include "views/MMarkerDescription.h"

#include <cmath>
#include <numbers>

namespace {

// Ring 0 lies between radii 230 and 210 around (350, 330); pins of Pin1
// stand on its outer edge, those of Pin2 point in from its inner edge.
constexpr double kRingMiddle = 220;

// The angle runs clockwise from the top. y subtracts the cosine because screen y grows downward.
// For example, location 250 of 1000 gives an angle of π/2, which is the point (kCenterX + radius,
// kCenterY).
QPointF At(double location, double radius, double genomeLength = 1000)
{
    const double angle = location / genomeLength * 2 * std::numbers::pi;
    return {CCircleViewConfig::kCenterX + radius * std::sin(angle),
            CCircleViewConfig::kCenterY - radius * std::cos(angle)};
}

struct CircleMap
{
    ViewDataFiles files;
    std::unique_ptr<CFileData> file;
    CCircleViewConfig view{QStringLiteral("Map")};

    CircleMap()
    {
        const QByteArray text = "start\tend\tclass\tdirection\tname\n"
                                "100\t199\tring\t+\tgeneA\n"
                                "700\t760\tring\t+\tshared1\n"
                                "710\t740\tring\t-\tshared2\n"
                                "720\t730\tring\t+\tshared3\n"
                                "300\t300\tout\t+\tpinOut\n"
                                "400\t400\tin\t+\tpinIn\n";
        file = files.Make("markers.tsv", text);
        view.Add(file.get(), "ring", "Ring", 0, 0xFF0000);
        view.Add(file.get(), "out", "Out", 5, 0x00FF00);
        view.Add(file.get(), "in", "In", 6, 0x0000FF);
        view.SetGenomeLength(1000);
        view.MakeViewImage();
    }

    std::vector<QString> NamesAt(const QPointF& point, double tolerance = 0) const
    {
        std::vector<QString> names;
        for (int index : view.MarkersAt(point, tolerance))
            names.push_back(MMarkerDescription::Name(view, view.Markers().at(size_t(index))));
        return names;
    }

    // Linear search by drawn name; -1 when no marker has that name.
    int IndexOf(const QString& name) const
    {
        for (size_t i = 0; i < view.Markers().size(); ++i) {
            if (MMarkerDescription::Name(view, view.Markers()[i]) == name)
                return int(i);
        }
        return -1;
    }
};

}  // namespace

TEST(CircleHitTest, FindsMarkersByAngleAndRadius)
{
    const CircleMap map;
    struct Case {
        const char* what;
        QPointF point;
        std::vector<QString> names;
    };
    const Case cases[] = {
        {"middle of a ring marker", At(150, kRingMiddle), {"geneA"}},
        {"ring marker near its outer edge", At(101, 229), {"geneA"}},
        {"inside the ring, outside the marker", At(250, kRingMiddle), {}},
        {"within the rings, below ring 0", At(150, 200), {}},
        {"head of an outward pin", At(300, 242), {"pinOut"}},
        {"stem of an outward pin", At(300, 235), {"pinOut"}},
        {"head of an inward pin", At(400, 198), {"pinIn"}},
        {"beside a pin head", At(320, 242), {}},
        // Drawn in location order: the last one lies on top and comes first.
        {"spot shared by three markers", At(725, kRingMiddle), {"shared3", "shared2", "shared1"}},
        {"spot shared by two of them", At(712, kRingMiddle), {"shared2", "shared1"}},
        {"the centre", QPointF(CCircleViewConfig::kCenterX, CCircleViewConfig::kCenterY), {}},
        {"far outside the map", QPointF(-500, -500), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.NamesAt(c.point), c.names) << c.what;
}

TEST(CircleHitTest, ToleranceReachesMarkersNearThePoint)
{
    const CircleMap map;
    // Two units outside the ring's outer edge, and a hair past the pin head.
    EXPECT_TRUE(map.NamesAt(At(150, 232)).empty());
    // Radius 232 is two units past the outer edge. With no tolerance it misses, while a tolerance
    // of 3 reaches it.
    EXPECT_EQ(map.NamesAt(At(150, 232), 3), std::vector<QString>{"geneA"});
    EXPECT_EQ(map.NamesAt(At(300, 248), 2), std::vector<QString>{"pinOut"});
}

TEST(CircleHitTest, OutlineFollowsTheDrawnShape)
{
    const CircleMap map;
    const QPainterPath ring = map.view.MarkerOutline(map.IndexOf("geneA"));
    EXPECT_TRUE(ring.contains(At(150, kRingMiddle)));
    EXPECT_FALSE(ring.contains(At(250, kRingMiddle)));
    EXPECT_FALSE(ring.contains(At(150, 200)));
    const QPainterPath pin = map.view.MarkerOutline(map.IndexOf("pinOut"));
    EXPECT_TRUE(pin.contains(At(300, 242)));
    // Indices outside the marker list give an empty outline.
    EXPECT_TRUE(map.view.MarkerOutline(-1).isEmpty());
    EXPECT_TRUE(map.view.MarkerOutline(1000).isEmpty());
}

TEST(CircleHitTest, RebuildingTheMapAnswersForTheNewOne)
{
    CircleMap map;
    ASSERT_EQ(map.NamesAt(At(150, kRingMiddle)), std::vector<QString>{"geneA"});
    // Moved to ring 2 (between 190 and 170): no longer where it was.
    map.view.Set(0, map.file.get(), "ring", "Ring", 2, 0xFF0000);
    map.view.MakeViewImage();
    EXPECT_TRUE(map.NamesAt(At(150, kRingMiddle)).empty());
    EXPECT_EQ(map.NamesAt(At(150, 180)), std::vector<QString>{"geneA"});
}
