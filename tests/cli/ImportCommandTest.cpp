/*
 * Runs the command-line import command on sample and hand-written data files, then checks the exit
 * status, stdout, stderr and the project as info reports it in JSON. Status 0 means the file was
 * imported, 1 means a data file or project was refused with its reader's message, and 2 means the
 * options were misused. A refused import must leave an existing project byte for byte as it was,
 * or create none. Delimited tables need their columns named by number or heading. Annotation
 * formats bring their own columns, and --format forces a reader.
 */
#include "tests/cli/CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <array>

using namespace CliTestSupport;

namespace {

// Writes bytes to a file in dir and returns its path. The file closes when QFile leaves scope,
// before the caller uses the path. A failed open is reported by EXPECT, and the path is returned
// anyway.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

TEST(CliImportTest, ImportsBothSamplesWithTheirRoles)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.kyql");
    ImportSamples(project);
    const QJsonArray files = Info(project).value("files").toArray();
    ASSERT_EQ(files.size(), 2);

    const QJsonObject bands = files[0].toObject();
    EXPECT_EQ(bands.value("number").toInt(), 1);
    EXPECT_EQ(bands.value("name").toString(), "human_hg19_chr1_bands.tsv");
    EXPECT_EQ(bands.value("folder").toString(), QDir(TestPaths::SourceDir() + "/samples/data").absolutePath());
    EXPECT_EQ(bands.value("rows").toInt(), 63);
    EXPECT_EQ(bands.value("columns").toInt(), 4);
    EXPECT_TRUE(bands.value("heading").toBool());
    EXPECT_EQ(bands.value("separator").toString(), "tab");
    EXPECT_EQ(bands.value("unit").toString(), "bp");
    const QJsonObject roles = bands.value("roles").toObject();
    // Roles are column numbers counted from 1, and a role the file lacks is null.
    EXPECT_EQ(roles.value("start").toInt(), 1);
    EXPECT_EQ(roles.value("end").toInt(), 2);
    EXPECT_EQ(roles.value("class").toInt(), 3);
    EXPECT_TRUE(roles.value("direction").isNull());
    EXPECT_EQ(roles.value("name").toInt(), 4);
    EXPECT_EQ(bands.value("maximum_location_bp").toDouble(), 249250621.0);
    EXPECT_TRUE(bands.value("selected").toBool());
    const QJsonArray classes = bands.value("classes").toArray();
    ASSERT_EQ(classes.size(), 7);
    // The class counts must add up to the 63 rows.
    int total = 0;
    for (const QJsonValue& c : classes) {
        total += c.toObject().value("count").toInt();
        if (c.toObject().value("name").toString() == "gneg") {
            EXPECT_EQ(c.toObject().value("count").toInt(), 31);
        }
    }
    EXPECT_EQ(total, 63);

    const QJsonObject locus = files[1].toObject();
    EXPECT_EQ(locus.value("number").toInt(), 2);
    EXPECT_EQ(locus.value("roles").toObject().value("direction").toInt(), 4) << "a title matches ignoring case";
    EXPECT_EQ(locus.value("roles").toObject().value("name").toInt(), 5);
    EXPECT_EQ(locus.value("classes").toArray().size(), 13);
    EXPECT_EQ(locus.value("maximum_location_bp").toDouble(), 21428.0);
}

TEST(CliImportTest, OptionsReachTheDataFile)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.kyql");
    // Comma-separated, no heading, locations in kbp.
    const QString data = Write(dir, "k.csv", "1,5,gene,+\n7,12,gene,-\n20,30,rRNA,+\n");
    // Columns are given by number, except direction, which is named Column4. With no heading that
    // name resolves to column 4, as checked below.
    const CliRun run = RunCli({"import", project, data, "--start", "1", "--end", "2", "--class", "3",
                               "--direction", "Column4", "--no-heading", "--unit", "kbp", "--separator", "comma"});
    ASSERT_EQ(run.mStatus, 0) << Describe(run);
    const QJsonObject file = Info(project).value("files").toArray().at(0).toObject();
    EXPECT_FALSE(file.value("heading").toBool());
    EXPECT_EQ(file.value("rows").toInt(), 3);
    EXPECT_EQ(file.value("separator").toString(), "comma");
    EXPECT_EQ(file.value("unit").toString(), "kbp");
    // With kbp, the largest end of 30 is stored as 30000 bp.
    EXPECT_EQ(file.value("maximum_location_bp").toDouble(), 30000.0);
    EXPECT_EQ(file.value("roles").toObject().value("direction").toInt(), 4);

    // Importing the same file again gives a second file of its own.
    ASSERT_EQ(RunCli({"import", project, data, "--start", "1", "--end", "2", "--class", "3", "--no-heading"}).mStatus,
              0);
    const QJsonArray files = Info(project).value("files").toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_NE(files[0].toObject().value("file_number"), files[1].toObject().value("file_number"));
}

// Bad data files are refused with the data file's own messages, status 1,
// and neither create nor change the project.
TEST(CliImportTest, BadInputIsRefusedWithItsMessage)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.kyql");
    const QString binary = Write(dir, "blob.bin", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const QString twoColumns = Write(dir, "two.tsv", "start\tend\n1\t2\n");
    const QString fraction = Write(dir, "f.tsv", "start\tend\tclass\n1.5\t8\tgene\n");
    const QString negative = Write(dir, "n.tsv", "start\tend\tclass\n1\t-8\tgene\n");
    const QString allBands = TestPaths::SampleData("human_hg19_all_bands.csv");
    const QString locus = TestPaths::SampleData("klebsiella_KL34_cds.tsv");
    struct Case {
        QString data;
        QStringList roles;
        QStringList expected;  // the lines stderr starts with
    };
    const QStringList kRoles = {"--start", "1", "--end", "2", "--class", "3"};
    // Roles that name a column number beyond the file, or a title no column has, are refused with
    // a message naming the option.
    const Case cases[] = {
        {dir.filePath("absent.tsv"), kRoles, {"Your selected file is not found!!"}},
        {dir.path(), kRoles, {"Your selected is a Directory!! Reselect to a correct file."}},
        {binary, kRoles, {"Your selected file is not a usable!!"}},
        {twoColumns, kRoles, {"Your selected file is not a usable!!"}},
        {fraction, kRoles, {"No such data type.", "Please select a numeric data."}},
        {negative, kRoles, {"No such data type.", "Please select a numeric data."}},
        {locus, {"--start", "1", "--end", "gene", "--class", "3"}, {"No such data type.", "Please select a numeric data."}},
        {locus, {"--start", "1", "--end", "2", "--class", "7"}, {"--class: There is no column 7: the file has 5 columns"}},
        {locus, {"--start", "1", "--end", "2", "--class", "family"}, {"--class: No column is titled \"family\"."}},
        {locus, kRoles + QStringList{"--separator", "comma"}, {"Separating the fields at each comma gives fewer than 3 columns."}},
        {allBands, kRoles, {"The location on line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.data + " " + c.roles.join(' ')).toStdString());
        // Each case runs against a project that does not yet exist.
        const CliRun run = RunCli(QStringList{"import", project, c.data} + c.roles);
        EXPECT_EQ(run.mStatus, 1) << Describe(run);
        const QStringList lines = run.mErr.split('\n');
        // ASSERT before indexing, so a short stderr stops the case instead of reading past the
        // list.
        ASSERT_GE(lines.size(), c.expected.size()) << Describe(run);
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.expected[i])) << Describe(run);
        EXPECT_EQ(run.mOut, "");
        // Every refusal leaves no project file behind.
        EXPECT_FALSE(QFile::exists(project));
    }

    // An existing project keeps what it had.
    ImportSamples(project);
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is read before and after, so any change to its bytes fails the check.
    const QByteArray before = file.readAll();
    file.close();
    // fraction has a start of 1.5 and is refused as in the cases above.
    EXPECT_EQ(RunCli(QStringList{"import", project, fraction} + kRoles).mStatus, 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(CliImportTest, ProjectThatIsNotAProjectFileIsRefused)
{
    QTemporaryDir dir;
    const QString notAProject = Write(dir, "notes.kyql", "just some text\n");
    const CliRun run = RunCli({"import", notAProject, TestPaths::SampleData("klebsiella_KL34_cds.tsv"), "--start",
                               "1", "--end", "2", "--class", "3"});
    EXPECT_EQ(run.mStatus, 1);
    // The whole of stderr is compared, including its trailing newline.
    EXPECT_EQ(run.mErr, "Selected file is not Readable!!\n");
    QFile file(notAProject);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "just some text\n") << "a file that is not a project is never overwritten";
}

// Annotation files come with their roles: no column options needed.
TEST(CliImportTest, AnnotationFilesNeedNoColumnOptions)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.kyql");
    struct Case {
        const char* file;
        const char* format;
        const char* shown;
        int rows;
        int columns;
        int classes;
        std::array<int, 5> roles;  // start, end, class, direction, name; counted from 1
        double maximum;
    };
    const Case cases[] = {
        {"tomato_SL2.40ch00.gff3", "gff3", "GFF3", 4403, 9, 7, {3, 4, 2, 5, 6}, 13787465},
        {"Aedes_aegypti.partial.gtf", "gtf", "GTF", 1000, 9, 4, {3, 4, 2, 5, 6}, 5120442},
        {"rmsk.hg18.chr21.small.bed", "bed", "BED", 1000, 6, 1, {2, 3, 1, 6, 4}, 13360225},
        {"Klebsiella_o_locus_primary_reference.gbk", "genbank", "GenBank", 231, 7, 4, {3, 4, 2, 5, 6}, 139875},
        {"emboss_vrt.embl", "embl", "EMBL", 19, 7, 7, {3, 4, 2, 5, 6}, 13742},
    };
    // number follows the import order, since each successful import takes the next file number.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = RunCli({"import", project, TestPaths::SampleData(c.file)});
        ASSERT_EQ(run.mStatus, 0) << Describe(run);
        ++number;
        // Each success prints one line giving the shown format name, the file number, and the row
        // and class counts.
        EXPECT_EQ(run.mOut, QStringLiteral("Imported \"%1\" (%2) as file %3: %4 rows, %5 classes.\n")
                                .arg(c.file, c.shown)
                                .arg(number)
                                .arg(c.rows)
                                .arg(c.classes));
        EXPECT_EQ(run.mErr, "");
    }
    const QJsonArray files = Info(project).value("files").toArray();
    ASSERT_EQ(files.size(), int(std::size(cases)));
    for (int i = 0; i < files.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        const QJsonObject file = files[i].toObject();
        EXPECT_EQ(file.value("format").toString(), c.format);
        // Annotation files have no separator, and their heading and unit are fixed.
        EXPECT_TRUE(file.value("separator").isNull());
        EXPECT_TRUE(file.value("heading").toBool());
        EXPECT_EQ(file.value("unit").toString(), "bp");
        EXPECT_EQ(file.value("rows").toInt(), c.rows);
        EXPECT_EQ(file.value("columns").toInt(), c.columns);
        EXPECT_EQ(file.value("classes").toArray().size(), c.classes);
        EXPECT_EQ(file.value("maximum_location_bp").toDouble(), c.maximum);
        const QJsonObject roles = file.value("roles").toObject();
        const char* const keys[] = {"start", "end", "class", "direction", "name"};
        for (int role = 0; role < 5; ++role)
            EXPECT_EQ(roles.value(keys[role]).toInt(), c.roles[size_t(role)]) << keys[role];
    }

    // Delimited tables say "text" and keep their separator.
    ImportSamples(project);
    const QJsonObject table = Info(project).value("files").toArray().last().toObject();
    EXPECT_EQ(table.value("format").toString(), "text");
    EXPECT_EQ(table.value("separator").toString(), "tab");

    // The text listing names the format where the separator would be.
    const CliRun listing = RunCli({"info", project});
    ASSERT_EQ(listing.mStatus, 0) << Describe(listing);
    // In the text listing, the GFF3 file shows its format where a table shows its separator.
    EXPECT_TRUE(listing.mOut.contains("4403 rows, 9 columns, GFF3, with heading, unit bp")) << Describe(listing);
    EXPECT_TRUE(listing.mOut.contains("19 rows, 5 columns, tab-separated, with heading, unit bp")) << Describe(listing);
}

TEST(CliImportTest, FormatOptionAndRoleOptions)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.kyql");
    // BED lines under a table's name, one of them no feature line.
    const QString peaks = Write(dir, "peaks.tsv", "chr1\t0\t100\tA\t5\t+\nchr1\tten\t20\tbad\t0\t+\nchr2\t10\t20\tB\t7\t-\n");
    const QString genes = Write(dir, "genes.gbk",
                                "LOCUS       a   100 bp    DNA     linear\nFEATURES             Location/Qualifiers\n"
                                "     gene            1..10\n                     /gene=\"x\"\n//\n");

    // Read as a table, it needs its columns named.
    CliRun run = RunCli({"import", project, peaks});
    EXPECT_EQ(run.mStatus, 2) << Describe(run);
    EXPECT_TRUE(run.mErr.startsWith("karyoquill-cli import: --start COL is required")) << Describe(run);

    run = RunCli({"import", project, peaks, "--format", "bed", "--class", "name", "--direction", "6"});
    ASSERT_EQ(run.mStatus, 0) << Describe(run);
    EXPECT_EQ(run.mOut, "Imported \"peaks.tsv\" (BED) as file 1: 2 rows, 2 classes.\n");
    EXPECT_EQ(run.mErr, "1 line that is not a feature line was skipped (line 2).\n");
    QJsonObject file = Info(project).value("files").toArray().at(0).toObject();
    EXPECT_EQ(file.value("format").toString(), "bed");
    EXPECT_EQ(file.value("roles").toObject().value("class").toInt(), 4);
    EXPECT_EQ(file.value("roles").toObject().value("start").toInt(), 2);
    // Sequences are laid end to end: chr1 ends at 100, so chr2's end of 20 lands at 120.
    EXPECT_EQ(file.value("maximum_location_bp").toDouble(), 120.0);

    // bp is what annotation files are in anyway.
    run = RunCli({"import", project, genes, "--unit", "bp"});
    ASSERT_EQ(run.mStatus, 0) << Describe(run);

    // Forced to plain text, a GenBank file is no table.
    run = RunCli({"import", project, genes, "--format", "text", "--start", "1", "--end", "2", "--class", "3"});
    EXPECT_EQ(run.mStatus, 1) << Describe(run);
    EXPECT_EQ(run.mErr, "Your selected file is not a usable!!\n");

    struct Case {
        QStringList arguments;
        int status;
        QString error;  // the start of stderr
    };
    // Options that only suit delimited tables are usage errors (2) for an annotation file. A wrong
    // reader or an unusable role is a refusal (1).
    const Case cases[] = {
        {{"--format", "xml"}, 2, "karyoquill-cli import: --format must be text, gff3, gtf, bed, genbank or embl"},
        {{"--separator", "comma"}, 2,
         "karyoquill-cli import: --separator applies to delimited tables only; genes.gbk is read as GenBank, in bp "
         "with columns of its own"},
        {{"--no-heading"}, 2, "karyoquill-cli import: --no-heading applies to delimited tables only"},
        {{"--unit", "kbp"}, 2, "karyoquill-cli import: --unit kbp applies to delimited tables only"},
        {{"--format", "gff3"}, 1,
         "No GFF3 feature was found in this file.\n5 lines that are not feature lines were skipped (the first is "
         "line 1).\n"},
        {{"--class", "family"}, 1, "--class: No column is titled \"family\"."},
        {{"--start", "key"}, 1, "No such data type.\nPlease select a numeric data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Every case runs against the same project and must add nothing to it.
        run = RunCli(QStringList{"import", project, genes} + c.arguments);
        EXPECT_EQ(run.mStatus, c.status) << Describe(run);
        EXPECT_TRUE(run.mErr.startsWith(c.error)) << Describe(run);
        EXPECT_EQ(run.mOut, "");
    }
    // Only peaks.tsv and the bp import of genes.gbk were added.
    EXPECT_EQ(Info(project).value("files").toArray().size(), 2);
}

// Files the readers refuse leave no project behind.
TEST(CliImportTest, UnreadableAnnotationFilesAreRefused)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("p.kyql");
    const QString cut = Write(dir, "cut.gbk",
                              "LOCUS       a   100 bp    DNA     linear\nFEATURES             Location/Qualifiers\n"
                              "     CDS             join(1..20,\n//\n");
    // Each sequence is 2000000000 bp long, and together they pass 2147483647, the largest 32-bit
    // signed int.
    const QString huge = Write(dir, "huge.bed", "chr1\t0\t2000000000\nchr2\t0\t2000000000\n");
    struct Case {
        QString file;
        QString error;
    };
    const Case cases[] = {
        {cut, "Line 3 cannot be read: the location \"join(1..20,\" of its CDS feature is cut off.\n"},
        {huge, "The 2 sequences of this file, laid end to end, come to 4000000000 bp, beyond the largest location of "
               "2147483647 bp.\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli({"import", project, c.file});
        EXPECT_EQ(run.mStatus, 1) << Describe(run);
        EXPECT_EQ(run.mErr, c.error);
        // Neither refusal creates the project.
        EXPECT_FALSE(QFile::exists(project));
    }
}

}  // namespace
