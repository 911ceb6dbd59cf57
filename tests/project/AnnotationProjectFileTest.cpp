// Annotation files in a project file: the source format kept in the data
// file's format field, everything read back as it was imported, and a
// reconfigured file read again in its own format.
#include "ProjectTestSupport.h"

#include "core/MSourceFormat.h"
#include "core/MTextFile.h"
#include "project/MProjectFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ProjectTestSupport;

namespace {

// A data file read in `format` (detected when -1), roles as the format assigns them.
std::unique_ptr<CFileData> Annotation(const QString& path, int format = -1)
{
    // Setting the format before LoadData makes the reading follow the chosen format instead of
    // detection. Any negative value leaves detection on.
    auto data = std::make_unique<CFileData>();
    data->SetFile(QFileInfo(path));
    if (format >= 0)
        data->SetSourceFormat(format);
    // An empty message means the load succeeded. On failure the message is recorded with the path,
    // but the file is still returned, so later checks run on whatever was read.
    EXPECT_EQ(data->LoadData(), QString()) << path.toStdString();
    return data;
}

// Compares a file as it was imported (a) with its restored copy (b) field by field before the
// overall IsEqual, so a failure names the part that differs. The restored copy must also report
// its format as chosen.
void ExpectSameReading(const CFileData& a, const CFileData& b)
{
    SCOPED_TRACE(a.Name().toStdString());
    EXPECT_EQ(a.SourceFormat(), b.SourceFormat());
    EXPECT_TRUE(b.SourceFormatChosen());
    EXPECT_EQ(a.SeparatorType(), b.SeparatorType());
    EXPECT_EQ(a.HasHeading(), b.HasHeading());
    EXPECT_EQ(a.Unit(), b.Unit());
    EXPECT_EQ(a.UsesTableControls(), b.UsesTableControls());
    for (int role = 0; role < CFileData::kRoleCount; ++role) {
        EXPECT_EQ(a.Config(role), b.Config(role));
        EXPECT_EQ(a.ConfigName(role), b.ConfigName(role));
    }
    // This ASSERT returns from the helper only, not the test; it guards the dereferences on the
    // next line.
    ASSERT_TRUE(a.Table() && b.Table());
    EXPECT_TRUE(a.Table()->IsEqual(*b.Table()));
    for (int column = 0; column < a.ColumnCount(); ++column)
        EXPECT_EQ(a.DataType(column), b.DataType(column));
    // Class counts must match before the per-class loop, so indexing b stays in range.
    ASSERT_EQ(a.ClassCount(), b.ClassCount());
    for (int k = 0; k < a.ClassCount(); ++k)
        EXPECT_EQ(a.CountSpecifiedClass(k), b.CountSpecifiedClass(k));
    EXPECT_EQ(a.MaximumLocate(), b.MaximumLocate());
    EXPECT_TRUE(a.IsEqual(b));
}

// Two BED lines ending at 100 and 20. The reconfiguration test appends a third ending at 6, and
// expects 100 + 20 + 6 = 126 as the maximum location.
const QByteArray kBedText = "chr1\t0\t100\tA\t0\t+\nchr2\t10\t20\tB\t0\t-\n";

class AnnotationProjectFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Indices 0 to 4, each read with its format detected. File 5 is the BED-chosen table and
        // file 6 is the plain table.
        for (const char* file : {"tomato_SL2.40ch00.gff3", "Aedes_aegypti.partial.gtf", "rmsk.hg18.chr21.small.bed",
                                 "Klebsiella_o_locus_primary_reference.gbk", "emboss_vrt.embl"})
            mProject.AddImportedFile(Annotation(TestPaths::SampleData(file)));
        // BED under the name of a plain table: read as BED because it was chosen.
        mProject.AddImportedFile(
            Annotation(WriteTextFile(mDir, QStringLiteral("peaks.tsv"), kBedText), MSourceFormat::kBed));
        // A plain table whose roles are given as columns 0 to 4 rather than assigned by a format.
        mProject.AddImportedFile(LoadDataFile(TestPaths::SampleData("klebsiella_KL34_cds.tsv"), {0, 1, 2, 3, 4}));
        // The circle view draws file 3 and the linear view draws file 0. Both views are compared
        // after reopening.
        mProject.AddView(MakeCircleView(mProject.File(3), QStringLiteral("O loci")));
        mProject.AddView(MakeLinearView(mProject.File(0), QStringLiteral("Tomato")));
    }

    // Saves to one fixed path in mDir, so a second call overwrites the first file. The result is
    // null when Restore fails, which is why callers ASSERT_TRUE on it.
    std::unique_ptr<CProject> SavedAndReopened(CProject& project)
    {
        const QString path = mDir.filePath(QStringLiteral("annotations.kyql"));
        EXPECT_EQ(MProjectFile::Save(project, path), QString());
        std::unique_ptr<CProject> restored;
        EXPECT_EQ(MProjectFile::Restore(path, restored), QString());
        return restored;
    }

    QTemporaryDir mDir;
    CProject mProject;
};

TEST_F(AnnotationProjectFile, FormatsAreStoredAfterTheSeparatorsAndReadBack)
{
    // The format field of each "fdat" block, after the reserved field, name,
    // folder, file number and heading byte.
    const QByteArray content = SaveContent(mProject);
    const std::vector<Block> blocks = FindBlocks(content);
    // One expected value per file in index order. The sixth repeats the third, the value stored
    // for the .bed sample. The last is the separator code of the plain table.
    const qint32 expected[] = {3, 4, 5, 6, 7, 5, MTextFile::kSeparatorTab};
    for (int i = 0; i < mProject.FileCount(); ++i) {
        const Block& fdat = NthBlock(blocks, "fdat", i);
        // The name length follows the 4-byte reserved field, and the folder length follows the
        // name bytes.
        const qsizetype nameLength = Int32At(content, fdat.bodyBegin + 4);
        const qsizetype dirLength = Int32At(content, fdat.bodyBegin + 8 + nameLength);
        // 12 skips the reserved field and both lengths, then 4 skips the file number and 1 skips
        // the heading byte. For example, a 10-byte name and a 20-byte folder put the format at
        // bodyBegin + 47.
        EXPECT_EQ(Int32At(content, fdat.bodyBegin + 12 + nameLength + dirLength + 4 + 1), expected[i]) << i;
    }

    const std::unique_ptr<CProject> restored = SavedAndReopened(mProject);
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->FileCount(), mProject.FileCount());
    for (int i = 0; i < mProject.FileCount(); ++i)
        ExpectSameReading(*mProject.File(i), *restored->File(i));
    ASSERT_EQ(restored->ViewCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(mProject.View(i)->IsEqual(*restored->View(i)));
        // Views must match both as settings and as rendered images.
        EXPECT_TRUE(Render(*mProject.View(i)) == Render(*restored->View(i))) << "view " << i;
    }
}

TEST_F(AnnotationProjectFile, AReconfiguredFileIsReadAgainInItsFormat)
{
    std::unique_ptr<CProject> restored = SavedAndReopened(mProject);
    ASSERT_TRUE(restored);
    // The wizard works on a copy; the user points it at another table-named
    // file of BED lines, which detection alone would read as plain text.
    const int index = 5;
    // The clone is edited so the restored project keeps its old file until ReplaceFile.
    std::unique_ptr<CFileData> edited = restored->File(index)->Clone();
    WriteTextFile(mDir, QStringLiteral("more peaks.tsv"), kBedText + "chr3\t5\t6\tC\t0\t+\n");
    edited->SetName(QStringLiteral("more peaks.tsv"));
    // The clone keeps the chosen BED format, so the .tsv name is still read as BED, giving the
    // three rows checked below.
    ASSERT_EQ(edited->LoadData(), QString());
    EXPECT_EQ(edited->SourceFormat(), MSourceFormat::kBed);
    EXPECT_EQ(edited->RowCount(), 3);
    restored->ReplaceFile(index, std::move(edited));
    EXPECT_EQ(restored->File(index)->ClassCount(), 3);

    const std::unique_ptr<CProject> again = SavedAndReopened(*restored);
    ASSERT_TRUE(again);
    const CFileData& file = *again->File(index);
    EXPECT_EQ(file.SourceFormat(), MSourceFormat::kBed);
    EXPECT_EQ(file.Name(), "more peaks.tsv");
    EXPECT_EQ(file.RowCount(), 3);
    EXPECT_EQ(file.MaximumLocate(), 100 + 20 + 6);
}

TEST_F(AnnotationProjectFile, AnnotationFieldsNoSaveWritesAreRefused)
{
    CProject one;
    one.AddImportedFile(Annotation(TestPaths::SampleData("emboss_vrt.embl")));
    const QByteArray content = SaveContent(one);
    const std::vector<Block> blocks = FindBlocks(content);
    const Block& fdat = NthBlock(blocks, "fdat");
    const qsizetype nameLength = Int32At(content, fdat.bodyBegin + 4);
    const qsizetype dirLength = Int32At(content, fdat.bodyBegin + 8 + nameLength);
    // The heading byte; the format field starts one byte after it.
    const qsizetype headingAt = fdat.bodyBegin + 12 + nameLength + dirLength + 4;
    struct Case {
        const char* name;
        qsizetype at;
        int width;
        qint32 value;
        const char* identifier;
    };
    const Case cases[] = {
        {"no heading row", headingAt, 1, 0, "FileData.12"},
        {"GFF3 for an EMBL table", headingAt + 1, 4, 3, "FileData.12"},
        {"a format after the last", headingAt + 1, 4, 8, "FileData.12"},
        {"kbp", fdat.bodyEnd - 4, 4, CFileData::kUnitKbp, "FileData.23"},
    };
    // Each case damages a fresh copy of the content, so only one field differs from a readable
    // file.
    for (const Case& c : cases) {
        QByteArray damaged = content;
        if (c.width == 1)
            damaged[c.at] = char(c.value);
        else
            SetInt32At(damaged, c.at, c.value);
        CProject project;
        // The refusal message is "ReadError", a NUL character, then the identifier of the failed
        // check.
        EXPECT_EQ(RestoreContent(damaged, project), QStringLiteral("ReadError") + QChar(0) + c.identifier) << c.name;
    }
    // The undamaged bytes restore with no message, so each refusal above comes from its edit
    // alone.
    CProject intact;
    EXPECT_EQ(RestoreContent(content, intact), QString());
}

}  // namespace
