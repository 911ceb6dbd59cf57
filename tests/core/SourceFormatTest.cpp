// How a data file comes to its format: detected at each load until one is
// chosen, kept by copies, and what the import wizard's format popup does.
#include "core/CFileData.h"
#include "core/MImportRules.h"
#include "core/MSourceFormat.h"
#include "core/MTextFile.h"
#include "tests/core/AnnotationTestSupport.h"
#include "tests/core/TempDataFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

using namespace AnnotationTestSupport;

namespace {

const QByteArray kGff3Text = "##gff-version 3\nc1\tsrc\tgene\t10\t20\t.\t+\t.\tName=a\nc1\tsrc\tCDS\t12\t18\t.\t+\t0\tName=b\n";
const QByteArray kBedText = "chr1\t0\t100\tA\t0\t+\nchr1\t200\t300\tB\t0\t-\n";

TEST(SourceFormatTest, WordsPopupItemsAndStoredCodes)
{
    using namespace MSourceFormat;
    EXPECT_EQ(PopupItems(), QStringList({"Plain text", "GFF3 / GTF", "BED", "GenBank / EMBL"}));
    const int stored[] = {-1, 3, 4, 5, 6, 7};
    const int popup[] = {0, 1, 1, 2, 3, 3};
    for (int format = 0; format < kFormatCount; ++format) {
        EXPECT_EQ(FromWord(Word(format)), format);
        EXPECT_EQ(PopupIndex(format), popup[format]);
        EXPECT_EQ(UsesTableControls(format), format == kText);
        if (format != kText) {
            EXPECT_EQ(StoredCode(format, 1), stored[format]);
            EXPECT_EQ(FormatOfStoredCode(stored[format]), format);
        }
    }
    EXPECT_EQ(QStringList({Word(kText), Word(kGff3), Word(kGtf), Word(kBed), Word(kGenBank), Word(kEmbl)}),
              QStringList({"text", "gff3", "gtf", "bed", "genbank", "embl"}));
    EXPECT_EQ(FromWord("GFF3"), -1);
    // Plain text keeps its separator in the field, as before.
    for (int separator : {0, 1, 2}) {
        EXPECT_EQ(StoredCode(kText, separator), separator);
        EXPECT_EQ(FormatOfStoredCode(separator), kText);
    }
    EXPECT_EQ(FormatOfStoredCode(8), -1);
    EXPECT_EQ(FormatOfStoredCode(-1), -1);
    EXPECT_EQ(FormatOfPopupItem(1, kGtf), kGtf);
    EXPECT_EQ(FormatOfPopupItem(1, kBed), kGff3);
    EXPECT_EQ(FormatOfPopupItem(3, kEmbl), kEmbl);
    EXPECT_EQ(FormatOfPopupItem(3, kText), kGenBank);
    EXPECT_EQ(FormatOfPopupItem(0, kGff3), kText);
}

// An annotation file is read with its roles assigned, in bp, with its
// heading row; the table settings cannot change that.
TEST(SourceFormatTest, AnnotationFilesFixTheirTableSettings)
{
    TempDataFolder folder;
    auto data = Imported(folder.Write("a.gff3", kGff3Text));
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kGff3);
    EXPECT_FALSE(data->SourceFormatChosen());
    EXPECT_FALSE(data->UsesTableControls());
    EXPECT_FALSE(MImportRules::TableControlsApply(*data));
    EXPECT_EQ(data->SeparatorType(), 0);
    EXPECT_TRUE(MImportRules::RequiredRolesAssigned(*data));
    EXPECT_EQ(data->ConfigName(CFileData::kRoleClass), "type");
    EXPECT_EQ(data->ClassCount(), 2);

    data->SetUnit(CFileData::kUnitKbp);
    data->SetHasHeading(false);
    data->SetSeparatorType(MTextFile::kSeparatorTab);
    EXPECT_EQ(data->Unit(), CFileData::kUnitBp);
    EXPECT_TRUE(data->HasHeading());
    EXPECT_EQ(data->SeparatorType(), 0);
    EXPECT_FALSE(MImportRules::ChooseSeparator(*data, MTextFile::kSeparatorComma));
    EXPECT_EQ(data->RowCount(), 2);
    EXPECT_EQ(data->CheckConfig(), 0);

    CFileData fresh;
    EXPECT_EQ(fresh.SourceFormat(), MSourceFormat::kText);
    EXPECT_TRUE(fresh.UsesTableControls());
    EXPECT_EQ(fresh.SkippedLineCount(), 0);
    EXPECT_EQ(fresh.SkippedLinesMessage(), "");
}

TEST(SourceFormatTest, AChosenFormatIsReadAndAFailedLoadKeepsTheTable)
{
    TempDataFolder folder;
    // BED content under a table's name reads as plain text until BED is chosen.
    auto data = Imported(folder.Write("peaks.tsv", kBedText));
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kText);
    EXPECT_EQ(data->ColumnCount(), 6);
    EXPECT_EQ(data->RowCount(), 1);  // the first line is taken for the heading

    data->SetSourceFormat(MSourceFormat::kBed);
    EXPECT_TRUE(data->Modified());
    EXPECT_EQ(data->LoadData(), "");
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kBed);
    EXPECT_EQ(data->RowCount(), 2);
    EXPECT_EQ(Summary(*data, 1), "201..300 - B");

    // Choosing the format it has is no reason to read it again.
    data->SetSourceFormat(MSourceFormat::kBed);
    EXPECT_FALSE(data->Modified());

    // A format the file does not hold: refused, the BED table stays.
    const CTable* table = data->Table();
    data->SetSourceFormat(MSourceFormat::kGenBank);
    EXPECT_EQ(data->LoadData(), "No GenBank feature was found in this file.\n2 lines that are not feature lines "
                                "were skipped (the first is line 1).");
    EXPECT_EQ(data->Table(), table);
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kBed);
    EXPECT_TRUE(data->Modified());

    // Back to plain text: the separator and heading apply again.
    data->SetSourceFormat(MSourceFormat::kText);
    EXPECT_EQ(data->LoadData(), "");
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kText);
    EXPECT_EQ(data->SeparatorType(), MTextFile::kSeparatorTab);
    EXPECT_TRUE(data->UsesTableControls());
    data->SetHasHeading(false);
    EXPECT_EQ(data->RowCount(), 2);
}

TEST(SourceFormatTest, LoadsDetectUntilAFormatIsChosenAndCopiesKeepTheirs)
{
    TempDataFolder folder;
    const QString gff = folder.Write("a.gff3", kGff3Text);
    folder.Write("b.bed", kBedText);
    folder.Write("c.tsv", kBedText);

    // A new file is detected at each load.
    auto data = Imported(gff);
    data->SetName("b.bed");
    EXPECT_EQ(data->LoadData(), "");
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kBed);

    // A copy of a loaded file (the wizard's reconfiguration) reads its own
    // format again, even from a file that would be detected otherwise.
    auto copy = data->Clone();
    EXPECT_TRUE(copy->SourceFormatChosen());
    copy->SetName("c.tsv");
    EXPECT_EQ(copy->LoadData(), "");
    EXPECT_EQ(copy->SourceFormat(), MSourceFormat::kBed);
    EXPECT_EQ(copy->RowCount(), 2);

    // Roles chosen for columns that still fit stay; the others are the format's own.
    auto gffFile = Imported(gff);
    gffFile->SetConfig(CFileData::kRoleClass, 6);  // source
    gffFile->SetConfig(CFileData::kRoleName, -1);
    folder.Write("d.gff3", kGff3Text + "c2\tother\tgene\t1\t5\t.\t-\t.\tName=c\n");
    gffFile->SetName("d.gff3");
    EXPECT_EQ(gffFile->LoadData(), "");
    EXPECT_EQ(gffFile->ConfigName(CFileData::kRoleClass), "source");
    EXPECT_EQ(gffFile->ConfigName(CFileData::kRoleName), "name");
}

TEST(SourceFormatTest, FormatPopupFollowsTheFileAndTheUser)
{
    TempDataFolder folder;
    const QString gtf = folder.Write("x.txt", "c\ts\texon\t1\t9\t.\t+\t.\tgene_id \"g\";\n");
    folder.Write("y.dat", "ID   Y; SV 1; linear; DNA; STD; PRO; 10 BP.\nFT   gene            1..5\n//\n");
    folder.Write("z.tsv", "start\tend\tclass\n1\t5\tgene\n");

    CFileData data;
    EXPECT_EQ(MImportRules::FormatPopupIndex(data), 0);  // nothing chosen yet
    data.SetFile(QFileInfo(gtf));
    EXPECT_EQ(MImportRules::FormatPopupIndex(data), 1);
    data.SetName("y.dat");
    EXPECT_EQ(MImportRules::FormatPopupIndex(data), 3);
    EXPECT_EQ(data.LoadData(), "");
    EXPECT_EQ(data.SourceFormat(), MSourceFormat::kEmbl);

    // Picking the item of the loaded table's formats keeps its format.
    MImportRules::ChooseFormat(data, 3);
    EXPECT_EQ(data.SourceFormat(), MSourceFormat::kEmbl);
    EXPECT_FALSE(data.Modified());

    // A two-format item takes what the content shows, else its first format.
    data.SetName("x.txt");
    MImportRules::ChooseFormat(data, 1);
    EXPECT_EQ(data.FormatToRead(), MSourceFormat::kGtf);
    data.SetName("z.tsv");
    MImportRules::ChooseFormat(data, 3);
    EXPECT_EQ(data.FormatToRead(), MSourceFormat::kGenBank);
    EXPECT_EQ(MImportRules::FormatPopupIndex(data), 3);  // chosen, not what the file shows
    MImportRules::ChooseFormat(data, 0);
    EXPECT_EQ(MImportRules::FormatPopupIndex(data), 0);
    EXPECT_EQ(data.LoadData(), "");
    EXPECT_TRUE(MImportRules::TableControlsApply(data));
    EXPECT_EQ(data.RowCount(), 1);
}

}  // namespace
