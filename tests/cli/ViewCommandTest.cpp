/*
 * Runs the command line's view subcommand against a project holding two imported sample data
 * files, then reads the stored views back through Info's JSON to check names, kinds, sizes, pages
 * and each entry's defaults. Each fixture test starts from a fresh project in its own temporary
 * folder, so view numbering begins afresh every time. Refused views are checked three ways: exit
 * status 1, the start of the error output, and the project's bytes before and after the run.
 */
#include "tests/cli/CliTestSupport.h"

#include <QFile>
#include <QJsonArray>

using namespace CliTestSupport;

namespace {

class CliViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The project lives inside mDir, so it is removed with the fixture; ImportSamples gives it
        // the two data files that the entries below call file=1 and file=2.
        mProject = mDir.filePath("p.kyql");
        ImportSamples(mProject);
    }

    // Every call names the subcommand and this project first, so the tests pass only the view's
    // own options.
    CliRun View(const QStringList& arguments) { return RunCli(QStringList{"view", mProject} + arguments); }

    // Reads the whole project file so that a refused command can be shown to leave it byte for
    // byte unchanged; a failed open is reported and gives an empty array.
    QByteArray ProjectBytes() const
    {
        QFile file(mProject);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir mDir;
    QString mProject;
};

TEST_F(CliViewTest, NewViewsAreNamedAsTheWindowsNameThem)
{
    const QStringList entry = {"--entry", "file=1,class=gneg"};
    const char* expected[] = {"Circle View", "Circle View #1"};
    for (const char* name : expected) {
        const CliRun run = View(QStringList{"--circular"} + entry);
        ASSERT_EQ(run.mStatus, 0) << Describe(run);
        EXPECT_TRUE(run.mOut.contains(QString::fromLatin1(name)));
    }
    // The linear view keeps its own count and is not numbered after the circular ones.
    ASSERT_EQ(View({"--linear", "--entry", "file=2,class=wzi"}).mStatus, 0);
    // A named view still uses up its number.
    ASSERT_EQ(View(QStringList{"--circular", "--name", "Mine"} + entry).mStatus, 0);
    // "Mine" took number 2 though its name hides it, so this circular view becomes #3.
    ASSERT_EQ(View(QStringList{"--circular"} + entry).mStatus, 0);
    QStringList names;
    // Views are listed in the order they were made.
    for (const QJsonValue& view : Info(mProject).value("views").toArray())
        names.append(view.toObject().value("name").toString());
    EXPECT_EQ(names, (QStringList{"Circle View", "Circle View #1", "Linear View", "Mine", "Circle View #3"}));
}

TEST_F(CliViewTest, CircularViewHoldsItsEntriesAndOptions)
{
    // The backslash before the comma in the second legend keeps it one value instead of ending the
    // entry's key list.
    const CliRun run = View({"--circular", "--name", "Bands", "--legend-title", "Stain", "--scale-length", "5000000",
                             "--entry", "file=1,class=GNEG,color=#D9D9D9", "--entry",
                             "file=1,class=acen,legend=centromere\\, p/q,placement=pin1", "--entry",
                             "file=2,class=wzi,placement=Circle3"});
    ASSERT_EQ(run.mStatus, 0) << Describe(run);
    const QJsonObject view = Info(mProject).value("views").toArray().at(0).toObject();
    EXPECT_EQ(view.value("name").toString(), "Bands");
    EXPECT_EQ(view.value("kind").toString(), "circular");
    EXPECT_EQ(view.value("legend_title").toString(), "Stain");
    EXPECT_EQ(view.value("scale_length").toInt(), 5000000);
    // The genome length defaults to the largest location of the entries' files.
    EXPECT_EQ(view.value("genome_length").toInt(), 249250621);
    EXPECT_EQ(view.value("markers").toInt(), 31 + 2 + 1);
    EXPECT_EQ(view.value("pages").toInt(), 1);
    EXPECT_EQ(view.value("width").toInt(), 840);
    EXPECT_EQ(view.value("height").toInt(), 600);
    const QJsonArray entries = view.value("entries").toArray();
    ASSERT_EQ(entries.size(), 3);
    const QJsonObject first = entries[0].toObject();
    EXPECT_EQ(first.value("file").toInt(), 1);
    EXPECT_EQ(first.value("class").toString(), "gneg") << "the class as the file spells it";
    EXPECT_EQ(first.value("legend").toString(), "gneg");
    // With no placement given, a circular entry sits on Circle1, its legend is its class and it
    // has no type.
    EXPECT_EQ(first.value("placement").toString(), "Circle1");
    EXPECT_TRUE(first.value("type").isNull());
    // Colours given in upper case are stored in lower case.
    EXPECT_EQ(first.value("color").toString(), "#d9d9d9");
    const QJsonObject second = entries[1].toObject();
    EXPECT_EQ(second.value("legend").toString(), "centromere, p/q");
    // Placement names are matched without regard to case and stored capitalised, so pin1 becomes
    // Pin1.
    EXPECT_EQ(second.value("placement").toString(), "Pin1");
    EXPECT_EQ(second.value("color").toString(), "#ff0000") << "entries are red unless coloured";
    EXPECT_EQ(entries[2].toObject().value("file").toInt(), 2);
    EXPECT_EQ(entries[2].toObject().value("placement").toString(), "Circle3");
}

TEST_F(CliViewTest, LinearViewHoldsItsEntriesAndPages)
{
    // "2K" is read as 2000; 21428 / 2000 = 10.7, which the expected 11 rows round up.
    const CliRun run = View({"--linear", "--start", "0", "--end", "21428", "--row-scale", "2K", "--page-size",
                             "595x420", "--entry", "file=2,class=wzi,type=Arrow", "--entry",
                             "file=2,class=CDS,placement=Upper", "--entry", "file=2,class=gal,type=oval"});
    ASSERT_EQ(run.mStatus, 0) << Describe(run);
    const QJsonObject view = Info(mProject).value("views").toArray().at(0).toObject();
    EXPECT_EQ(view.value("kind").toString(), "linear");
    EXPECT_EQ(view.value("name").toString(), "Linear View");
    EXPECT_EQ(view.value("genome_length").toInt(), 21428);
    EXPECT_EQ(view.value("row_scale").toInt(), 2000);
    EXPECT_EQ(view.value("rows").toInt(), 11);
    EXPECT_TRUE(view.value("draw_marker_names").toBool());
    EXPECT_EQ(view.value("markers").toInt(), 1 + 3 + 1);
    EXPECT_GT(view.value("pages").toInt(), 1) << "a short page splits the rows";
    EXPECT_EQ(view.value("width").toInt(), 840);
    // A page in map units: the 595 x 420 point page scaled to the map's width.
    EXPECT_EQ(view.value("page_width").toInt(), 840);
    // 840 / 595 ≈ 1.412, and 420 × 1.412 ≈ 592.9, stored as 592.
    EXPECT_EQ(view.value("page_height").toInt(), 592);
    const QJsonArray entries = view.value("entries").toArray();
    ASSERT_EQ(entries.size(), 3);
    // A linear entry with no placement goes to Bottom, an Upper entry with no type gets Rectangle,
    // and "oval" is stored as Oval.
    EXPECT_EQ(entries[0].toObject().value("placement").toString(), "Bottom");
    EXPECT_EQ(entries[0].toObject().value("type").toString(), "Arrow");
    EXPECT_EQ(entries[1].toObject().value("placement").toString(), "Upper");
    EXPECT_EQ(entries[1].toObject().value("type").toString(), "Rectangle");
    EXPECT_EQ(entries[2].toObject().value("type").toString(), "Oval");
}

TEST_F(CliViewTest, WizardChecksRefuseTheViewAndLeaveTheProject)
{
    // Taken once; every refused case below must leave exactly these bytes.
    const QByteArray before = ProjectBytes();
    struct Case {
        QStringList arguments;
        QString firstLine;
    };
    // Each case breaks one rule while its other options are valid, and only the start of standard
    // error is compared, so any further lines are free.
    const Case cases[] = {
        {{"--circular", "--entry", "file=1,class=gneg", "--genome-length", "0"}, "Genome Length is invalid."},
        {{"--linear", "--entry", "file=2,class=wzi", "--genome-length", "-3"}, "Genome Length is invalid."},
        {{"--circular", "--entry", "file=1,class=gneg", "--scale-length", "0", "--no-scale"},
         "Scale Length is invalid. Enter correct value."},
        {{"--circular", "--entry", "file=1,class=gneg", "--name", "   "},
         "View Title field is empty. Set any title of this view."},
        {{"--circular", "--entry", "file=1,class=gneg", "--legend-title", " "},
         "Legend Title field is empty. Set any title of Legend."},
        {{"--linear", "--entry", "file=2,class=wzi", "--end", "21429"}, "Locate range is invalid."},
        {{"--linear", "--entry", "file=2,class=wzi", "--start", "9000", "--end", "8000"}, "Locate range is invalid."},
        // Without --end the range runs to the data's end, beyond this length.
        {{"--linear", "--entry", "file=2,class=wzi", "--genome-length", "10000"}, "Locate range is invalid."},
        {{"--circular", "--entry", "file=1,class=nosuch"}, "Data file 1 has no class \"nosuch\"."},
        {{"--circular", "--entry", "file=3,class=gneg"}, "There is no data file 3: the project has 2 (see info)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = View(c.arguments);
        EXPECT_EQ(run.mStatus, 1) << Describe(run);
        EXPECT_TRUE(run.mErr.startsWith(c.firstLine)) << Describe(run);
        EXPECT_EQ(ProjectBytes(), before);
    }
    // A legend that is not drawn needs no heading; an upper bar has no type.
    EXPECT_EQ(View({"--circular", "--entry", "file=1,class=gneg", "--no-legend", "--legend-title", ""}).mStatus, 0);
    // This refusal exits with 2, not the 1 of the wizard checks above.
    EXPECT_EQ(View({"--linear", "--entry", "file=2,class=wzi,placement=Upper,type=Arrow"}).mStatus, 2);
}

TEST(CliViewNamesTest, LinearViewStartsWithoutNamesWhenNoFileHasThem)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.kyql");
    // Columns 1, 2 and 3 are taken for start, end and class, and no column is given as a name, so
    // the linear view starts with draw_marker_names false.
    ASSERT_EQ(RunCli({"import", project, TestPaths::SampleData("klebsiella_KL34_cds.tsv"), "--start", "1", "--end",
                      "2", "--class", "3"})
                  .mStatus,
              0);
    ASSERT_EQ(RunCli({"view", project, "--linear", "--entry", "file=1,class=wzi"}).mStatus, 0);
    EXPECT_FALSE(Info(project).value("views").toArray().at(0).toObject().value("draw_marker_names").toBool());
    // A project path that does not exist is refused with status 1.
    const CliRun empty = RunCli({"view", dir.filePath("none.kyql"), "--circular", "--entry", "file=1,class=a"});
    EXPECT_EQ(empty.mStatus, 1);
    EXPECT_TRUE(empty.mErr.contains("does not exist")) << Describe(empty);
}

}  // namespace
