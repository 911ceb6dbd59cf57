// GFF3, GTF and BED files: one row per feature line, names from the
// attributes, sequences end to end, lines that are no features counted.
#include "core/CFileData.h"
#include "core/MSourceFormat.h"
#include "tests/core/AnnotationTestSupport.h"
#include "tests/core/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace AnnotationTestSupport;

namespace {

// Collects the column headings in table order, so joining them with commas checks both the names
// and where each column sits.
QStringList Headings(const CFileData& data)
{
    QStringList headings;
    for (int column = 0; column < data.ColumnCount(); ++column)
        headings.append(data.Heading(column));
    return headings;
}

// For each role index from 0 to kRoleCount - 1, gives the name of the column assigned to that
// role, or "-" when Config returns a negative column, which means the role has none.
QStringList Roles(const CFileData& data)
{
    QStringList roles;
    for (int role = 0; role < CFileData::kRoleCount; ++role)
        roles.append(data.Config(role) < 0 ? QString("-") : data.ConfigName(role));
    return roles;
}

QStringList Summaries(const CFileData& data)
{
    QStringList rows;
    for (int row = 0; row < data.RowCount(); ++row)
        rows.append(Summary(data, row));
    return rows;
}

TEST(GffBedImportTest, Gff3LinesSequencesAndNames)
{
    TempDataFolder folder;
    const QString path = folder.Write("genes.gff3",
                                      "##gff-version 3\n"
                                      "##sequence-region chrA 1 1000\n"
                                      "# a comment\n"
                                      "chrA\tsrc\tgene\t10\t20\t.\t+\t.\tID=g1;Name=pstA%2FC\n"
                                      "chrB\tsrc\tCDS\t5\t15\t0.5\t-\t0\tgene=abc;locus_tag=LT1\n"
                                      "chrA\tsrc\tgene\t30\t40\t.\t-\t.\tID=g2;Parent=x\n"
                                      "not a feature line\n"
                                      "chrA\tsrc\tgene\tten\t20\t.\t+\t.\tID=bad\n"
                                      "chrA\tsrc\tgene\t50\t40\t.\t+\t.\tID=backwards\n"
                                      "chrC%3B1\tsrc\trRNA\t7\t7\t.\t.\t.\tlocus_tag = LT2 ;note=a\n"
                                      ">sequence without a FASTA line\n"
                                      "ACGTACGT\n"
                                      "chrB\tsrc\tCDS\t100\t150\t.\t?\t.\t.\n"
                                      "###\n"
                                      "##sequence-region chrB 1 120\n"
                                      "##FASTA\n"
                                      ">chrA\n"
                                      "chrA\tsrc\tgene\t1\t2\t.\t+\t.\tID=after_fasta\n");
    auto data = Imported(path);
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kGff3);
    // The headings do not follow the file's nine columns: a name column taken from the attributes
    // comes after strand, and source, score and phase move to the end.
    EXPECT_EQ(Headings(*data).join(','), "seqid,type,start,end,strand,name,source,score,phase");
    EXPECT_EQ(Roles(*data).join(','), "start,end,type,strand,name");
    // chrA is 1000 long (stated), chrB 150 (its feature runs past the stated
    // 120), chrC 7; they lie in the order of their first feature line.
    EXPECT_EQ(Summaries(*data),
              QStringList({"10..20 + pstA/C", "1005..1015 - abc", "30..40 - g2", "1157..1157 . LT2",
                           "1100..1150 ? "}));
    // Name is taken over ID (row 0) and gene over locus_tag (row 1); "locus_tag = LT2 " loses its
    // spaces, and an attribute field of "." gives an empty name. Names and seqids are
    // percent-decoded, so pstA%2FC becomes pstA/C and chrC%3B1 becomes chrC;1.
    EXPECT_EQ(Cell(*data, 3, "seqid"), "chrC;1");
    EXPECT_EQ(Cell(*data, 1, "score"), "0.5");
    EXPECT_EQ(Cell(*data, 1, "phase"), "0");
    EXPECT_EQ(data->SkippedLineCount(), 5);
    EXPECT_EQ(data->FirstSkippedLine(), 7);
    EXPECT_EQ(data->SkippedLinesMessage(), "5 lines that are not feature lines were skipped (the first is line 7).");
    // 1157 is the end of the last sequence laid out: 1000 for chrA, plus 150 for chrB, plus 7 for
    // chrC.
    EXPECT_EQ(data->MaximumLocate(), 1157);
    // The classes are the types gene, CDS and rRNA. gene counts 2 because the bad and backwards
    // lines were skipped and after_fasta was never read.
    EXPECT_EQ(data->ClassCount(), 3);
    EXPECT_EQ(data->CountSpecifiedClass(QString("gene")), 2);
}

TEST(GffBedImportTest, GtfNamesAndNoPercentDecoding)
{
    TempDataFolder folder;
    const QString path = folder.Write("genes.gtf",
                                      "#!genome-build test\n"
                                      "s1\tens\texon\t1\t9\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\"; gene_name \"ab%2Fc\";\n"
                                      "s1\tens\texon\t11\t19\t.\t-\t.\ttranscript_id \"t2\"; gene_id \"g2\";\n"
                                      "s1\tens\tCDS\t21\t29\t.\t+\t0\ttranscript_id \"t3\";\n"
                                      "s1\tens\tCDS\t31\t39\t.\t+\t0\tnote \"a; b\"; gene_id g4 ;\n"
                                      "s2\tens\tCDS\t1\t5\t.\t+\t0\texon_number 1;\n"
                                      "s1\tens\tCDS\t1\t5\n");
    auto data = Imported(path);
    // The "#!genome-build" line is taken as a comment and is not counted among the skipped lines.
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kGtf);
    // The name comes from gene_name before gene_id, and from gene_id before transcript_id,
    // whatever their order on the line; ab%2Fc keeps its escape because GTF values are not
    // percent-decoded. A semicolon inside quotes does not end a pair, and unquoted g4 is read as
    // well. s2 follows s1, whose largest end is 39, so its 1..5 becomes 40..44.
    EXPECT_EQ(Summaries(*data), QStringList({"1..9 + ab%2Fc", "11..19 - g2", "21..29 + t3", "31..39 + g4",
                                             "40..44 + "}));
    EXPECT_EQ(data->SkippedLineCount(), 1);
    EXPECT_EQ(data->FirstSkippedLine(), 7);
}

TEST(GffBedImportTest, BedCountsFromZeroAndKeepsItsColumns)
{
    TempDataFolder folder;
    const QString path = folder.Write("peaks.bed",
                                      "browser position chr1:1-100\n"
                                      "track name=test description=\"a b\"\n"
                                      "# comment\n"
                                      "chr2\t0\t100\tA\t0\t+\n"
                                      "chr1\t10\t10\tempty\t0\t-\n"
                                      "chr2\t50\t60\tB\n"
                                      "chr1\tx\t20\tbad\t0\t+\n"
                                      "chr1\t30\t20\tbackwards\t0\t+\n"
                                      "chr1 5 8 spaced 7 -\n"
                                      "chr1\t1\t2\n"
                                      "chr3\t0\t5\tC\t1\t+\t0\t5\t255,0,0\t1\t5,\t0,\textra\n");
    // The browser, track and comment lines are neither rows nor skipped. Starts count from zero,
    // so 0 to 100 becomes 1..100, and the empty 10 to 10 becomes the single base 11.
    auto data = Imported(path);
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kBed);
    // All twelve BED columns are named; the thirteenth field "extra" on the last line gets no
    // column.
    EXPECT_EQ(Headings(*data).join(','),
              "chrom,start,end,name,score,strand,thickStart,thickEnd,itemRgb,blockCount,blockSizes,blockStarts");
    EXPECT_EQ(Roles(*data).join(','), "start,end,chrom,strand,name");
    // chr2 (100 long) first, then chr1 (its largest end 11), then chr3.
    EXPECT_EQ(Summaries(*data), QStringList({"1..100 + A", "111..111 - empty", "51..60  B", "106..108 - spaced",
                                             "102..102  ", "112..116 + C"}));
    // Row 5 is the chr3 line; itemRgb and blockStarts keep their commas as plain cell text.
    EXPECT_EQ(Cell(*data, 5, "itemRgb"), "255,0,0");
    EXPECT_EQ(Cell(*data, 5, "blockStarts"), "0,");
    EXPECT_EQ(data->SkippedLineCount(), 2);
    EXPECT_EQ(data->FirstSkippedLine(), 7);
    // chr1 counts three rows: the empty, spaced and 1-to-2 lines.
    EXPECT_EQ(data->CountSpecifiedClass(QString("chr1")), 3);

    // A BED3 file has no name or strand column to assign.
    auto bed3 = Imported(folder.Write("three.bed", "chr1\t0\t10\nchr1\t20\t30\n"));
    EXPECT_EQ(Headings(*bed3).join(','), "chrom,start,end");
    // With only three columns, the strand and name roles show "-" because no column is assigned to
    // them.
    EXPECT_EQ(Roles(*bed3).join(','), "start,end,chrom,-,-");
}

TEST(GffBedImportTest, SequencesBeyondTheLargestLocationAreRefused)
{
    TempDataFolder folder;
    // Each entry gives a file name, its content, a format (here -1) and the expected refusal. Two
    // stated lengths of 2000000000 add up to 4000000000. A BED end of 2147483648 is one past
    // 2147483647. The 23-digit ends make a total that is capped at 9223372036854775807 instead of
    // wrapping.
    ExpectRefused(folder, {
        {"two.gff3",
         "##gff-version 3\n##sequence-region a 1 2000000000\n##sequence-region b 1 2000000000\n"
         "a\ts\tgene\t1\t5\t.\t+\t.\tID=x\nb\ts\tgene\t1\t5\t.\t+\t.\tID=y\n",
         -1,
         "The 2 sequences of this file, laid end to end, come to 4000000000 bp, beyond the largest location of "
         "2147483647 bp."},
        {"one.bed", "chr1\t0\t2147483648\n", -1,
         "The sequence of this file is 2147483648 bp long, beyond the largest location of 2147483647 bp."},
        {"huge.bed", "chr1\t0\t99999999999999999999999\nchr2\t0\t99999999999999999999999\n", -1,
         "The 2 sequences of this file, laid end to end, come to 9223372036854775807 bp, beyond the largest "
         "location of 2147483647 bp."},
    });
    // Other columns chosen for the locations are checked when the import is
    // finished; an annotation file names the feature, not the line.
    auto thick = Imported(folder.Write("thick.bed", "track name=a\nchr1\t0\t10\tA\t0\t+\t5\t9\n"
                                                    "chr1\t20\t30\tB\t0\t+\t3000000000\t3000000001\n"));
    thick->SetConfig(CFileData::kRoleStart, 6);
    EXPECT_EQ(thick->CheckLocationRange(),
              "The location of feature 2 is 3000000000 bp, beyond the largest location of 2147483647 bp.");

    // Exactly the largest location fits.
    auto fits = Imported(folder.Write("fits.bed", "chr1\t0\t2147483000\nchr2\t0\t647\n"));
    // 2147483000 plus 647 is exactly 2147483647, so MaximumLocate reaches the limit and the range
    // check returns an empty message.
    EXPECT_EQ(fits->MaximumLocate(), 2147483647);
    EXPECT_EQ(fits->CheckLocationRange(), "");
}

TEST(GffBedImportTest, FilesWithoutFeaturesAreRefused)
{
    TempDataFolder folder;
    // An 8 MiB line (8 << 20 bytes) with no newline or tab, read with BED forced, counts as one
    // skipped line.
    const QByteArray longLine(8 << 20, 'x');
    // empty.gff3 has only a directive and a comment, so its message has no skipped-line sentence.
    // The binary content is built with an explicit length of 12 so that its NUL bytes are kept,
    // and its two newlines make two skipped lines.
    ExpectRefused(folder, {
        {"empty.gff3", "##gff-version 3\n# nothing\n", -1, "No GFF3 feature was found in this file."},
        {"short.gtf", "a\tb\tc\n", -1,
         "No GTF feature was found in this file.\n1 line that is not a feature line was skipped (line 1)."},
        {"long.bed", longLine, MSourceFormat::kBed,
         "No BED feature was found in this file.\n1 line that is not a feature line was skipped (line 1)."},
        {"binary.gff3", QByteArray("\x7f" "ELF\0\0\t\t\n\xff\xfe\n", 12), MSourceFormat::kGff3,
         "No GFF3 feature was found in this file.\n2 lines that are not feature lines were skipped (the first is "
         "line 1)."},
    });
}

// Percent escapes may stand for any byte; the cells stay well-formed UTF-8.
TEST(GffBedImportTest, EscapesAndBadBytesGiveWellFormedCells)
{
    TempDataFolder folder;
    const QString path = folder.Write("bytes.gff3",
                                      "##gff-version 3\n"
                                      "c%FF\ts\tg%C3%A9ne\t1\t2\t.\t+\t.\tName=%E2%82;ID=x\n"
                                      "c\ts\t\xff\xfe\t3\t4\t.\t+\t.\tName=%zz%4\n"
                                      "%63\t%73\t%67\t5\t6\t%31\t%2B\t%30\tName=%6E\n");
    // Per the expectations, %FF alone becomes one U+FFFD and %C3%A9 decodes to é. The two escapes
    // in the first Name, and the two raw bytes in the second type, each give one U+FFFD per byte.
    auto data = Imported(path);
    // ASSERT stops the test here if a line was dropped, because the checks below read rows 0 to 2.
    ASSERT_EQ(data->RowCount(), 3);
    EXPECT_EQ(Cell(*data, 0, "seqid"), QString("c") + QChar(0xFFFD));
    EXPECT_EQ(Cell(*data, 0, "type"), QString("g") + QChar(0xE9) + "ne");
    EXPECT_EQ(Cell(*data, 0, "name"), QString(2, QChar(0xFFFD)));
    EXPECT_EQ(Cell(*data, 1, "type"), QString(2, QChar(0xFFFD)));
    // %zz and %4 are not two hex digits, so the name keeps them as written.
    EXPECT_EQ(Cell(*data, 1, "name"), "%zz%4");
    // Every field is decoded, the last one too.
    EXPECT_EQ(QStringList({Cell(*data, 2, "seqid"), Cell(*data, 2, "source"), Cell(*data, 2, "type"),
                           Cell(*data, 2, "score"), Cell(*data, 2, "strand"), Cell(*data, 2, "phase"),
                           Cell(*data, 2, "name")}),
              QStringList({"c", "s", "g", "1", "+", "0", "n"}));
}

}  // namespace
