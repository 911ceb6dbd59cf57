/*
 * Checks the text shown for one marker or for a list of markers on a circular view built from a
 * small data file. It covers name, class, legend, file, location and length, the file's own values
 * when its unit is kbp, direction, and the cut-off after ten markers.
 */
#include "ViewConfigTestSupport.h"

#include "views/CCircleViewConfig.h"
#include "views/MMarkerDescription.h"

namespace {

// Members are destroyed in reverse order, so the view goes before the data file it was given, and
// the file goes before the helper that made it.
struct DescribedMap
{
    ViewDataFiles files;
    std::unique_ptr<CFileData> file;
    CCircleViewConfig view{QStringLiteral("Map")};

    DescribedMap(const QByteArray& text, int unit)
    {
        file = files.Make("loci.tsv", text, unit);
        // The class "gene" selects the rows, and "Genes" is the legend shown in each description.
        view.Add(file.get(), "gene", "Genes", 0, 0xFF0000);
        // Five million bp is long enough to hold the kbp file's markers at 1,200,000 bp and above.
        view.SetGenomeLength(5000000);
        view.MakeViewImage();
    }

    // Searches by start location instead of by row, because a circular view need not keep its
    // markers in file order. It returns −1 and records a failure when no marker matches.
    int Find(int start) const
    {
        for (size_t i = 0; i < view.Markers().size(); ++i) {
            if (view.Markers()[i].StartLocation == start)
                return int(i);
        }
        ADD_FAILURE() << "no marker at " << start;
        return -1;
    }
};

}  // namespace

TEST(MarkerDescription, TellsEachFactOfAMarker)
{
    // The second row runs backwards, with end below start and an empty name. The third covers a
    // single base and has "." as its direction.
    const DescribedMap bp("start\tend\tclass\tdirection\tname\n"
                          "1200\t3400\tgene\t+\tdnaA\n"
                          "9000\t8001\tgene\t-\t\n"
                          "20\t20\tgene\t.\tori<1>\n",
                          CFileData::kUnitBp);
    struct Case {
        int start;
        const char* text;
    };
    // The length counts both ends: 3400 − 1200 + 1 = 2,201, 9000 − 8001 + 1 = 1,000, and 20 − 20 +
    // 1 = 1.
    const Case cases[] = {
        {1200,
         "dnaA\nClass: gene\nLegend: Genes\nFile: loci.tsv\nLocation: 1,200\u20133,400 bp (bp in the file)\n"
         "Length: 2,201 bp\nDirection: forward"},
        // A reverse marker keeps its order of start and end.
        {9000,
         "(no name)\nClass: gene\nLegend: Genes\nFile: loci.tsv\nLocation: 9,000\u20138,001 bp (bp in the file)\n"
         "Length: 1,000 bp\nDirection: reverse"},
        {20,
         "ori<1>\nClass: gene\nLegend: Genes\nFile: loci.tsv\nLocation: 20\u201320 bp (bp in the file)\n"
         "Length: 1 bp\nDirection: not given"},
    };
    for (const Case& c : cases) {
        const int index = bp.Find(c.start);
        ASSERT_GE(index, 0);
        EXPECT_EQ(MMarkerDescription::Describe(bp.view, bp.view.Markers()[size_t(index)]).toStdString(), c.text);
    }
}

TEST(MarkerDescription, KbpFileShowsTheValuesItHolds)
{
    // In kbp, 1200 becomes 1,200,000 bp, and the length is (1250 − 1200) × 1000 + 1 = 50,001. A
    // direction of "0" reads as forward.
    const DescribedMap kbp("start\tend\tclass\tdirection\tname\n"
                           "1200\t1250\tgene\t0\tbig\n",
                           CFileData::kUnitKbp);
    ASSERT_EQ(kbp.view.Markers().size(), 1u);
    EXPECT_EQ(MMarkerDescription::Describe(kbp.view, kbp.view.Markers()[0]).toStdString(),
              "big\nClass: gene\nLegend: Genes\nFile: loci.tsv\n"
              "Location: 1,200,000\u20131,250,000 bp (1200\u20131250 kbp in the file)\n"
              "Length: 50,001 bp\nDirection: forward");
}

TEST(MarkerDescription, ListsTenMarkersThenCountsTheRest)
{
    QByteArray text = "start\tend\tclass\tdirection\tname\n";
    // Thirteen rows with starts 100 to 112, named m0 to m12.
    for (int i = 0; i < 13; ++i)
        text += QByteArray::number(100 + i) + "\t200\tgene\t+\tm" + QByteArray::number(i) + '\n';
    const DescribedMap map(text, CFileData::kUnitBp);
    // The indices run from 12 down to 0, and the blocks follow this order, not the map's.
    std::vector<int> all(13);
    for (int i = 0; i < 13; ++i)
        all[size_t(i)] = 12 - i;

    const QString many = MMarkerDescription::Describe(map.view, all);
    const QStringList blocks = many.split(QStringLiteral("\n\n"));
    // Ten described markers separated by blank lines, plus a closing count of the other three,
    // gives 11 blocks.
    ASSERT_EQ(blocks.size(), 11);
    EXPECT_TRUE(blocks[0].startsWith(QStringLiteral("m12\n")));
    EXPECT_TRUE(blocks[9].startsWith(QStringLiteral("m3\n")));
    EXPECT_EQ(blocks[10], QStringLiteral("and 3 more"));

    const std::vector<int> ten(all.begin(), all.begin() + 10);
    // Exactly ten markers leave no closing count.
    EXPECT_FALSE(MMarkerDescription::Describe(map.view, ten).contains(QStringLiteral("more")));
    EXPECT_EQ(MMarkerDescription::Describe(map.view, std::vector<int>{}), QString());
    // Indices outside the markers are skipped, so nothing is left to describe.
    EXPECT_EQ(MMarkerDescription::Describe(map.view, std::vector<int>{-1, 99}), QString());
}

TEST(MarkerDescription, MarkerOfAFileWithoutNameColumnHasNoName)
{
    ViewDataFiles files;
    // The file has only start, end and class columns, and the two trailing −1 arguments give its
    // marker no name.
    auto file = files.Make("plain.tsv", "start\tend\tclass\n5\t9\tgene\n", CFileData::kUnitBp, -1, -1);
    CCircleViewConfig view(QStringLiteral("Map"));
    view.Add(file.get(), "gene", "Genes", 0, 0xFF0000);
    view.SetGenomeLength(100);
    view.MakeViewImage();
    ASSERT_EQ(view.Markers().size(), 1u);
    EXPECT_EQ(MMarkerDescription::Name(view, view.Markers()[0]), QString());
    EXPECT_TRUE(MMarkerDescription::Describe(view, view.Markers()[0]).startsWith(QStringLiteral("(no name)\n")));
}
