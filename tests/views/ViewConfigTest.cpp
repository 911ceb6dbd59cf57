/*
 * Exercises the view configuration classes through their public calls. Covered are the defaults of
 * a new view, and how adding, setting and removing entries keeps the length unit and the largest
 * location. Also covered are cloning and case-blind comparison, placement names, and how markers
 * are picked from tab-separated data by class, genome length and unit. Test files come from
 * ViewDataFiles. The print tests run in a fixture that installs a fake printer setup and in-memory
 * preferences before each test and removes both afterwards, so page sizes and stored printer
 * settings stay under test control.
 */
#include "ViewConfigTestSupport.h"

#include "tests/support/TestPaths.h"

#include "storage/CPreferences.h"
#include "views/CCircleViewConfig.h"
#include "views/CPrinterSetup.h"
#include "views/CViewConfig.h"
#include "views/IPopupMenu.h"
#include "views/RectShape.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <functional>

namespace {

// start, end, class, direction, name
const QByteArray kSmallFile = "start\tend\tclass\tstrand\tname\n"
                              "10\t20\tgene\t+\tg1\n"
                              "30\t25\tGene\t-\tg2\n"
                              "40\t50\tgene\t0\tg3\n"
                              "12.9abc\t60\tgene\t1\tg4\n"
                              "70\t80\tgene\t\tg5\n"
                              "90\t100\tgene\tx\tg6\n"
                              "95\t105\ttrna\t+\tt1\n"
                              "abc\t5\tgene\t-\tg7\n";

// Records what a view writes into a placement popup, so a test can compare the rows and the chosen
// index.
class RecordingPopup : public IPopupMenu
{
public:
    void DeleteAllRows() override { rows.clear(); }
    void AddRow(const QString& text) override { rows << text; }
    void SetListIndex(int row) override { selected = row; }
    // Starts with a "stale" row, so a popup that is not cleared before rows are added shows up in
    // the expected list.
    QStringList rows{"stale"};
    // Stays -1 until SetListIndex is called, so a popup whose index is never set is detected.
    int selected = -1;
};

}  // namespace

TEST(ViewConfigTest, NewConfigurationDefaults)
{
    CViewConfig view(QStringLiteral("My view"));
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(view.Name(), "My view");
    EXPECT_EQ(view.GenomeLength(), -1);
    EXPECT_EQ(view.MaximumLocate(), -1);
    EXPECT_EQ(view.LengthUnit(), 1);
    EXPECT_TRUE(view.DrawTitle());
    EXPECT_TRUE(view.DrawLegendTitle());
    EXPECT_EQ(view.LegendTitle(), "Legend");
    EXPECT_FALSE(view.SummaryView());
    EXPECT_FALSE(view.SummaryViewAvailable());
    EXPECT_EQ(view.View(), nullptr);
    EXPECT_EQ(view.PageCount(), 1);
    EXPECT_EQ(view.PageWidth(), 0);   // the base map has no size
    EXPECT_EQ(view.PageLeft(3), 0);
    EXPECT_EQ(view.PageTop(3), 0);
    EXPECT_EQ(view.PrinterSettingKey(), "ViewPrinterSetting");
    EXPECT_EQ(view.PlacementTypeCount(), 0);
    EXPECT_EQ(view.DefaultPlacement(), 0);

    // A circular view has its own printer key, and its page size equals its 840 by 600 view size.
    CCircleViewConfig circle;
    EXPECT_EQ(circle.PrinterSettingKey(), "ViewPrinterSettingCircle");
    EXPECT_EQ(circle.ViewWidth(), 840);
    EXPECT_EQ(circle.ViewHeight(), 600);
    EXPECT_EQ(circle.PageWidth(), 840);
    EXPECT_EQ(circle.PageHeight(), 600);
}

// The unit is kbp (1) only while every added file is in kbp; one bp file turns it to bp (0). The
// largest location is tracked in bp.
TEST(ViewConfigTest, AddTracksUnitAndLargestLocation)
{
    ViewDataFiles files;
    auto kbp = files.Make("a.tsv", "s\te\tc\n1\t7\tx\n", CFileData::kUnitKbp, -1, -1, 1);
    auto bp = files.Make("b.tsv", "s\te\tc\n1\t900\tx\n", CFileData::kUnitBp, -1, -1, 2);
    CViewConfig view;
    // The kbp file ends at 7, which is 7000 bp once converted.
    view.Add(kbp.get(), "x", "kbp", 0, 0xFF0000);
    EXPECT_EQ(view.LengthUnit(), 1);
    EXPECT_EQ(view.MaximumLocate(), 7000);
    // Its end of 900 bp is below 7000, so the maximum stays while the unit falls to bp.
    view.Add(bp.get(), "x", "bp", 1, 0x00FF00);
    EXPECT_EQ(view.LengthUnit(), 0);
    EXPECT_EQ(view.MaximumLocate(), 7000);
    // The bp file is still present, so adding a kbp file again does not bring the unit back.
    view.Add(kbp.get(), "x", "kbp again", 2, 0x0000FF);
    EXPECT_EQ(view.LengthUnit(), 0);
    EXPECT_EQ(view.Count(), 3);
    EXPECT_EQ(view.File(1), bp.get());
    EXPECT_EQ(view.LegendName(2), "kbp again");
    EXPECT_EQ(view.Placement(1), 1);
    EXPECT_EQ(view.DrawColor(0), 0xFF0000u);
}

TEST(ViewConfigTest, SetRecomputesSummaryOnlyWhenTheFileChanges)
{
    ViewDataFiles files;
    auto big = files.Make("big.tsv", "s\te\tc\n1\t5000\tx\n", CFileData::kUnitBp, -1, -1, 1);
    auto small = files.Make("small.tsv", "s\te\tc\n1\t9\tx\n", CFileData::kUnitKbp, -1, -1, 2);
    CViewConfig view;
    view.Add(big.get(), "x", "big", 0, 1);
    view.Add(small.get(), "x", "small", 1, 2);
    EXPECT_EQ(view.MaximumLocate(), 9000);
    EXPECT_EQ(view.LengthUnit(), 0);

    // The file at index 0 is unchanged, so the summary keeps 9000 and bp while every other field
    // of the entry is replaced.
    view.Set(0, big.get(), "y", "renamed", 3, 4);
    EXPECT_EQ(view.MaximumLocate(), 9000);
    EXPECT_EQ(view.LengthUnit(), 0);
    EXPECT_EQ(view.ClassName(0), "y");
    EXPECT_EQ(view.LegendName(0), "renamed");
    EXPECT_EQ(view.Placement(0), 3);
    EXPECT_EQ(view.DrawColor(0), 4u);

    // Replacing the only kbp file's entry: its maximum goes, and all files are bp now.
    view.Set(1, big.get(), "x", "small", 1, 2);
    // The only file left is the bp one ending at 5000.
    EXPECT_EQ(view.MaximumLocate(), 5000);
    EXPECT_EQ(view.LengthUnit(), 0);
    // Now only kbp files: the unit turns back to kbp.
    view.Set(0, small.get(), "x", "a", 0, 1);
    // After the first Set the entries still mix units; only once both name the kbp file does the
    // unit return to 1 and the maximum to 9000.
    view.Set(1, small.get(), "x", "b", 0, 1);
    EXPECT_EQ(view.LengthUnit(), 1);
    EXPECT_EQ(view.MaximumLocate(), 9000);
}

// Remove shifts every per-entry field down by one but leaves the largest location as it was.
TEST(ViewConfigTest, RemoveShiftsEveryEntryVectorAndKeepsTheSummary)
{
    ViewDataFiles files;
    auto first = files.Make("1.tsv", "s\te\tc\n1\t80\tx\n", CFileData::kUnitBp, -1, -1, 1);
    auto second = files.Make("2.tsv", "s\te\tc\n1\t20\tx\n", CFileData::kUnitBp, -1, -1, 2);
    CViewConfig view;
    view.Add(first.get(), "a", "A", 0, 0x111111);
    view.Add(second.get(), "b", "B", 1, 0x222222);
    view.Add(second.get(), "c", "C", 2, 0x333333);
    view.Remove(0);
    ASSERT_EQ(view.Count(), 2);
    EXPECT_EQ(view.File(0), second.get());
    EXPECT_EQ(view.ClassName(0), "b");
    EXPECT_EQ(view.LegendName(1), "C");
    EXPECT_EQ(view.Placement(1), 2);
    EXPECT_EQ(view.DrawColor(0), 0x222222u);
    EXPECT_EQ(view.DrawColor(1), 0x333333u);
    // 80 came from the removed first file; Remove does not recompute the summary.
    EXPECT_EQ(view.MaximumLocate(), 80);
    view.SetDrawColor(1, 0x444444);
    EXPECT_EQ(view.DrawColor(1), 0x444444u);
}

// UpdateFile matches entries by the file number given as the last Make argument. The old and
// edited files both use 7, so entries 0, 2 and 3 switch to the edited file, and the file numbered
// 8 keeps its entry.
TEST(ViewConfigTest, UpdateFileRetargetsEveryEntryOfThatFileNumber)
{
    ViewDataFiles files;
    auto old = files.Make("old.tsv", "s\te\tc\n1\t8\tx\n", CFileData::kUnitBp, -1, -1, 7);
    auto other = files.Make("other.tsv", "s\te\tc\n1\t8\tx\n", CFileData::kUnitBp, -1, -1, 8);
    auto edited = files.Make("new.tsv", "s\te\tc\n1\t8\tx\n", CFileData::kUnitBp, -1, -1, 7);
    CViewConfig view;
    view.Add(old.get(), "x", "1", 0, 0);
    view.Add(other.get(), "x", "2", 0, 0);
    view.Add(old.get(), "x", "3", 0, 0);
    view.Add(old.get(), "x", "4", 0, 0);
    view.UpdateFile(edited.get());
    EXPECT_EQ(view.File(0), edited.get());
    EXPECT_EQ(view.File(1), other.get());
    EXPECT_EQ(view.File(2), edited.get());
    EXPECT_EQ(view.File(3), edited.get());
}

TEST(ViewConfigTest, CopyCloneAndIsEqual)
{
    ViewDataFiles files;
    auto file = files.Make("f.tsv", "s\te\tc\n1\t8\tx\n", CFileData::kUnitBp, -1, -1, 3);
    CCircleViewConfig circle(QStringLiteral("Circle View"));
    circle.Add(file.get(), "x", "Legend X", 2, 0xABCDEF);
    circle.SetGenomeLength(1234);
    circle.SetLegendTitle("Key");
    circle.SetDrawTitle(false);
    circle.SetScaleType(1);
    circle.SetScaleLength(100);
    circle.SetDrawScale(false);
    circle.SetScaleDivides(4);

    // Clone keeps the dynamic type and every field, including the scale settings of the circular
    // view.
    std::unique_ptr<CViewConfig> clone = circle.Clone();
    auto* circleClone = dynamic_cast<CCircleViewConfig*>(clone.get());
    ASSERT_NE(circleClone, nullptr);
    EXPECT_TRUE(circleClone->IsEqual(circle));
    EXPECT_EQ(circleClone->Name(), "Circle View");
    EXPECT_EQ(circleClone->File(0), file.get());
    EXPECT_EQ(circleClone->DrawColor(0), 0xABCDEFu);
    EXPECT_EQ(circleClone->MaximumLocate(), 8);
    EXPECT_EQ(circleClone->LengthUnit(), 0);
    EXPECT_EQ(circleClone->ScaleLength(), 100);
    EXPECT_FALSE(circleClone->DrawScale());
    EXPECT_EQ(circleClone->ScaleDivides(), 4);

    // Texts compare without regard to letter case; colours are not compared.
    circleClone->SetName("CIRCLE view");
    circleClone->Set(0, file.get(), "X", "legend x", 2, 0x000001);
    EXPECT_TRUE(circleClone->IsEqual(circle));

    // Each change alters exactly one compared field of an otherwise equal copy, and must make the
    // copy unequal.
    struct Change {
        const char* what;
        std::function<void(CCircleViewConfig&)> apply;
    } changes[] = {
        {"placement", [&](CCircleViewConfig& v) { v.Set(0, file.get(), "x", "Legend X", 3, 0); }},
        {"class", [&](CCircleViewConfig& v) { v.Set(0, file.get(), "y", "Legend X", 2, 0); }},
        {"genome", [](CCircleViewConfig& v) { v.SetGenomeLength(1); }},
        {"legend flag", [](CCircleViewConfig& v) { v.SetDrawLegendTitle(false); }},
        {"legend title", [](CCircleViewConfig& v) { v.SetLegendTitle("Other"); }},
        {"scale type", [](CCircleViewConfig& v) { v.SetScaleType(0); }},
        {"scale length", [](CCircleViewConfig& v) { v.SetScaleLength(5); }},
        {"entries", [&](CCircleViewConfig& v) { v.Add(file.get(), "x", "", 0, 0); }},
    };
    for (const Change& change : changes) {
        CCircleViewConfig changed;
        // Copy into a fresh view, then confirm equality first, so a failure can only come from the
        // applied change.
        changed.Copy(circle);
        ASSERT_TRUE(changed.IsEqual(circle));
        change.apply(changed);
        EXPECT_FALSE(changed.IsEqual(circle)) << change.what;
    }

    // A base configuration with the same base content is not an equal circular one.
    CViewConfig base;
    base.Copy(circle);
    // Comparison is one-sided: the base compares only base fields and accepts the circular view,
    // while the circular view rejects a base one.
    EXPECT_TRUE(base.IsEqual(circle));
    EXPECT_FALSE(circle.IsEqual(base));
    // Cloning a base configuration yields a base object, not a circular one.
    EXPECT_EQ(dynamic_cast<CCircleViewConfig*>(base.Clone().get()), nullptr);
}

// Placements 0 to 4 are named Circle1 to Circle5 and 5 and 6 Pin1 and Pin2. Out-of-range values
// such as 7 or -1 give an empty name.
TEST(ViewConfigTest, PlacementNamesAndPopup)
{
    ViewDataFiles files;
    auto file = files.Make("f.tsv", "s\te\tc\n1\t8\tx\n", CFileData::kUnitBp, -1, -1);
    CCircleViewConfig circle;
    circle.Add(file.get(), "x", "", 5, 0);
    circle.Add(file.get(), "x", "", 7, 0);
    // PlacementName takes an entry index and names that entry's placement; entry 0 has placement
    // 5, hence "Pin1".
    EXPECT_EQ(circle.PlacementName(0), "Pin1");
    EXPECT_EQ(circle.PlacementName(1), "");
    EXPECT_EQ(circle.PlacementTypeStr(-1), "");
    EXPECT_EQ(circle.PlacementTypeStr(7), "");

    RecordingPopup popup;
    circle.SetupPlacementPopup(popup);
    // The stale row is gone, so the popup was cleared before the seven placement names were added.
    EXPECT_EQ(popup.rows, (QStringList{"Circle1", "Circle2", "Circle3", "Circle4", "Circle5", "Pin1", "Pin2"}));
    EXPECT_EQ(popup.selected, 0);
}

// Class matching is exact and case-sensitive, and only rows that end within the genome length are
// taken. Cells are read leniently: a start of "12.9abc" gives 12, and "abc" gives 0.
TEST(ViewConfigTest, PickUpMarkersMatchesClassExactlyAndReadsCells)
{
    ViewDataFiles files;
    auto file = files.Make("small.tsv", kSmallFile);
    CViewConfig view;
    view.Add(file.get(), "gene", "Genes", 3, 0x123456);
    view.SetGenomeLength(100);
    std::vector<CMarkerData> markers;
    view.PickUpMarkerData(markers);

    // "Gene" differs in letter case; 95..105 lies beyond the genome; trna is another class.
    struct Expected {
        // Direction as read: "+" and "0" give 0, "-" and "1" give 1, and an empty cell or "x"
        // gives -1. g6 ends at exactly 100, the genome length, and is kept.
        int start, end, direction;
        const char* name;
    } expected[] = {
        {10, 20, 0, "g1"}, {40, 50, 0, "g3"}, {12, 60, 1, "g4"}, {70, 80, -1, "g5"},
        {90, 100, -1, "g6"}, {0, 5, 1, "g7"},
    };
    ASSERT_EQ(markers.size(), std::size(expected));
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i].StartLocation, expected[i].start) << i;
        EXPECT_EQ(markers[i].EndLocation, expected[i].end) << i;
        EXPECT_EQ(markers[i].Direction, expected[i].direction) << i;
        EXPECT_EQ(markers[i].Name, expected[i].name) << i;
        EXPECT_EQ(markers[i].Placement, 3);
        EXPECT_EQ(markers[i].DrawColor, 0x123456u);
    }

    // Without direction and name columns: direction -1, no name.
    auto bare = files.Make("bare.tsv", kSmallFile, CFileData::kUnitBp, -1, -1);
    CViewConfig plain;
    // "Gene" matches only row g2, whose end of 25 lies before its start of 30; the pair is kept as
    // written.
    plain.Add(bare.get(), "Gene", "", 0, 0);
    plain.SetGenomeLength(100);
    // The same vector is reused, and its six earlier markers are replaced rather than appended to.
    plain.PickUpMarkerData(markers);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].StartLocation, 30);
    EXPECT_EQ(markers[0].EndLocation, 25);
    EXPECT_EQ(markers[0].Direction, -1);
    EXPECT_TRUE(markers[0].Name.isEmpty());
}

TEST(ViewConfigTest, PickUpKeepsEntryOrderAndRespectsTheGenomeLength)
{
    ViewDataFiles files;
    auto file = files.Make("small.tsv", kSmallFile);
    CViewConfig view;
    view.Add(file.get(), "trna", "", 1, 0);
    view.Add(file.get(), "gene", "", 0, 0);

    // A configuration no wizard completed (genome -1) has no markers.
    std::vector<CMarkerData> markers(3);
    // The vector was given three elements beforehand; picking up clears it even when nothing is
    // found.
    view.PickUpMarkerData(markers);
    EXPECT_TRUE(markers.empty());

    // A genome of 105 admits t1 (95..105). Markers follow entry order: the one trna row, then the
    // six gene rows, seven in all.
    view.SetGenomeLength(105);
    view.PickUpMarkerData(markers);
    ASSERT_EQ(markers.size(), 7u);
    EXPECT_EQ(markers[0].Name, "t1");
    EXPECT_EQ(markers[0].Placement, 1);
    EXPECT_EQ(markers[1].Name, "g1");
    EXPECT_EQ(markers[6].Name, "g7");

    view.SetGenomeLength(79);   // 70..80 and 90..100 now end beyond the genome
    view.PickUpMarkerData(markers);
    // Left are g1, g3, g4 and g7, which end at 20, 50, 60 and 5.
    EXPECT_EQ(markers.size(), 4u);
}

// Kbp cells are scaled by 1000 into bp, with values beyond 32 bits dropped at the top and clamped
// at the bottom.
TEST(ViewConfigTest, KbpMarkersArePickedUpInBpWithoutWrapping)
{
    ViewDataFiles files;
    // 3000000 kbp is beyond 32 bits once in bp; it must be left out, not wrap into range.
    auto kbp = files.Make("kbp.tsv",
                          "s\te\tc\n"
                          "1\t2.5\tx\n"
                          "4000\t3999\tx\n"
                          "3000000\t3000001\tx\n"
                          "-3000000\t-1\tx\n",
                          CFileData::kUnitKbp, -1, -1);
    CViewConfig view;
    view.Add(kbp.get(), "x", "", 0, 0);
    view.SetGenomeLength(5000000);
    std::vector<CMarkerData> markers;
    view.PickUpMarkerData(markers);
    ASSERT_EQ(markers.size(), 3u);
    // 1 kbp gives 1000. The end of 2.5 gives 2000, not 2500, so the fraction is dropped before
    // scaling.
    EXPECT_EQ(markers[0].StartLocation, 1000);
    EXPECT_EQ(markers[0].EndLocation, 2000);
    EXPECT_EQ(markers[1].StartLocation, 4000000);
    // An end before its start is kept as read, here 3999000 before 4000000.
    EXPECT_EQ(markers[1].EndLocation, 3999000);
    // Far below 32 bits: held at the smallest location rather than wrapped.
    EXPECT_EQ(markers[2].StartLocation, INT32_MIN);
    EXPECT_EQ(markers[2].EndLocation, -1000);
}

TEST(ViewConfigTest, PickUpFromBundledSampleFile)
{
    auto file = ViewDataFiles::Load(QFileInfo(TestPaths::SampleData("human_hg19_chr1_bands.tsv")), CFileData::kUnitBp,
                                    -1, 3);
    CViewConfig view;
    view.Add(file.get(), "gneg", "", 0, 0);
    view.Add(file.get(), "acen", "", 1, 0);
    // The genome length is set to the file's own largest location, so no band is left out for
    // ending beyond it.
    view.SetGenomeLength(static_cast<int32_t>(file->MaximumLocate()));
    std::vector<CMarkerData> markers;
    view.PickUpMarkerData(markers);
    EXPECT_EQ(markers.size(), 33u);   // 31 gneg bands, then 2 acen bands
    EXPECT_EQ(markers[0].Name, "p36.33");
    EXPECT_EQ(markers[0].StartLocation, 0);
    EXPECT_EQ(markers[0].EndLocation, 2300000);
    EXPECT_EQ(markers[31].Placement, 1);
    // The view's maximum is the largest end in the sample file, in bp.
    EXPECT_EQ(view.MaximumLocate(), 249250621);
}

namespace {

// Counts image rebuilds and still calls the base, so an image exists after each build.
class CountingView : public CViewConfig
{
public:
    void MakeViewImage() override
    {
        ++builds;
        CViewConfig::MakeViewImage();
    }
    int builds = 0;
};

}  // namespace

TEST(ViewConfigTest, SummaryFlagRebuildsOnlyOnChangeAndEmptyImageDrawsNothing)
{
    CountingView view;
    // The flag is already false, so no rebuild happens; only a real change triggers one.
    view.SetSummaryView(false);
    EXPECT_EQ(view.builds, 0);
    view.SetSummaryView(true);
    EXPECT_EQ(view.builds, 1);
    view.SetSummaryView(true);
    EXPECT_EQ(view.builds, 1);
    EXPECT_TRUE(view.SummaryView());

    // A view with no entries still gets an image, but one with no shapes. GetImage returns that
    // same image for argument 5.
    ASSERT_TRUE(view.Image());
    EXPECT_EQ(view.Image()->Count(), 0);
    EXPECT_EQ(view.GetImage(5), view.Image());
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    view.DrawImage(painter, 0, 0);
    view.DrawPreviewImage(painter, 0, 0);
    painter.end();
    // Drawing an empty image must leave the red fill untouched.
    EXPECT_EQ(image.pixel(10, 10), QColor(Qt::red).rgb());
}

namespace {

// A printer setup with a page size and a dialog that changes the settings.
class FakePrinterSetup : public CPrinterSetup
{
public:
    // Static, so instances made by the factory inside the views read the values each test sets
    // here.
    static inline int pageWidth = 0;
    static inline int pageHeight = 0;
    static inline QByteArray dialogResult;
    static inline bool confirm = true;

    int PageWidth() const override { return pageWidth; }
    int PageHeight() const override { return pageHeight; }
    // Stores the scripted setting only when confirmed and a result was given. The returned value
    // tells the view whether the user accepted.
    bool RunPageSetupDialog(QObject*) override
    {
        if (confirm && !dialogResult.isNull())
            SetSetupString(dialogResult);
        return confirm;
    }
};

class PrintSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every CPrinterSetup made while the fixture is active is a FakePrinterSetup.
        CPrinterSetup::SetFactory([] { return std::make_unique<FakePrinterSetup>(); });
        CViewConfig::SetPreferences(&preferences);
        // The statics outlive each test, so they are reset here to keep tests independent.
        FakePrinterSetup::pageWidth = 0;
        FakePrinterSetup::pageHeight = 0;
        FakePrinterSetup::dialogResult = QByteArray();
        FakePrinterSetup::confirm = true;
    }
    void TearDown() override
    {
        // Clears both globals before the member preferences are destroyed, so no view keeps a
        // pointer to them.
        CPrinterSetup::SetFactory(nullptr);
        CViewConfig::SetPreferences(nullptr);
    }

    // Memory-only storage, so settings written by a test go nowhere else.
    CPreferences preferences{QString(), QString(), CPreferences::Storage::MemoryOnly};
};

}  // namespace

namespace {

// Shows the page size the print settings gave the view.
class PageProbe : public CCircleViewConfig
{
public:
    // Exposes the protected page size the constructor took from the printer setup.
    int32_t StoredPageWidth() const { return mPageWidth; }
    int32_t StoredPageHeight() const { return mPageHeight; }
};

}  // namespace

TEST_F(PrintSettingsTest, NewViewsTakeTheirKindsSettingsElseTheSharedOnes)
{
    FakePrinterSetup::pageWidth = 600;
    FakePrinterSetup::pageHeight = 800;
    preferences.SetBinaryString("ViewPrinterSetting", "shared");
    // With only the shared key set, a circular view falls back to it.
    EXPECT_EQ(CCircleViewConfig().PrinterSetting(), "shared");
    preferences.SetBinaryString("ViewPrinterSettingCircle", "circle");
    EXPECT_EQ(CCircleViewConfig().PrinterSetting(), "circle");
    // The base view reads only the shared key, even when the circular key holds a value.
    EXPECT_EQ(CViewConfig().PrinterSetting(), "shared");

    // The page size comes from the printer setup when the view is constructed: 600 by 800 here.
    PageProbe sized;
    EXPECT_EQ(sized.StoredPageWidth(), 600);
    EXPECT_EQ(sized.StoredPageHeight(), 800);

    // A setup without a usable page size gives an upright 2 by 3 page.
    FakePrinterSetup::pageHeight = 0;
    PageProbe fallback;
    // A zero height makes the setup's size unusable, so the 2 by 3 fallback is taken even though
    // the width is still 600.
    EXPECT_EQ(fallback.StoredPageWidth(), 2);
    EXPECT_EQ(fallback.StoredPageHeight(), 3);

    // Without preferences or printing: the default setup, empty settings, 2 by 3.
    CPrinterSetup::SetFactory(nullptr);
    CViewConfig::SetPreferences(nullptr);
    PageProbe plain;
    EXPECT_TRUE(plain.PrinterSetting().isEmpty());
    EXPECT_EQ(plain.StoredPageWidth(), 2);
    EXPECT_EQ(plain.StoredPageHeight(), 3);
}

TEST_F(PrintSettingsTest, PageSetupKeepsAChangedSettingUnderBothKeys)
{
    CCircleViewConfig circle;
    // The circular key is unset in the fresh preferences, and the shared key is empty too.
    EXPECT_TRUE(circle.PrinterSetting().isEmpty());

    FakePrinterSetup::pageWidth = 300;
    FakePrinterSetup::pageHeight = 400;
    FakePrinterSetup::dialogResult = "landscape";
    PageProbe probe;
    probe.PrintPageSetup(nullptr);
    // The probe was built after the size was set, so it holds 300 by 400.
    EXPECT_EQ(probe.StoredPageWidth(), 300);
    EXPECT_EQ(probe.StoredPageHeight(), 400);
    // The dialog replaces the empty setting with "landscape". The new value is written under the
    // circular key and the shared key alike.
    circle.PrintPageSetup(nullptr);
    EXPECT_EQ(circle.PrinterSetting(), "landscape");
    EXPECT_EQ(preferences.BinaryString("ViewPrinterSettingCircle"), "landscape");
    EXPECT_EQ(preferences.BinaryString("ViewPrinterSetting"), "landscape");

    // Unchanged or cancelled: nothing is stored.
    preferences.SetBinaryString("ViewPrinterSetting", "other");
    // The dialog returns "landscape" again, the same as the current setting, so nothing is written
    // and "other" remains.
    circle.PrintPageSetup(nullptr);
    EXPECT_EQ(preferences.BinaryString("ViewPrinterSetting"), "other");
    FakePrinterSetup::dialogResult = "portrait";
    FakePrinterSetup::confirm = false;
    // Cancelled: the scripted "portrait" is not applied and the old setting stays.
    circle.PrintPageSetup(nullptr);
    EXPECT_EQ(circle.PrinterSetting(), "landscape");
    // Opening a printer through the fake setup gives no printer.
    EXPECT_EQ(circle.OpenPrinter(nullptr), nullptr);
}
