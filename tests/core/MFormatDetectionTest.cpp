/*
 * Tests MFormatDetection::Detect, which maps a path to an MSourceFormat code. Plain content
 * markers decide, such as a version directive, a track or browser line, or a LOCUS or ID record.
 * Content that only resembles a format is settled by the file extension. When there is no content
 * to read, the extension alone decides, and without a known extension the result is plain text.
 */
#include "core/MFormatDetection.h"

#include "core/MSourceFormat.h"
#include "tests/core/TempDataFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

using namespace MSourceFormat;

TEST(MFormatDetectionTest, ContentDecidesWithTheExtensionAsAHint)
{
    TempDataFolder folder;
    struct Case {
        const char* name;
        QByteArray content;
        int format;
    };
    // gff3Line has key=value attributes and gtfLine has quoted key "value" pairs. bareGffLine has
    // only ".", so GFF3 and GTF cannot be told apart, and bedLine has four columns.
    const QByteArray gff3Line = "chr1\tsrc\tgene\t10\t20\t.\t+\t.\tID=g1;Name=a\n";
    const QByteArray gtfLine = "chr1\tsrc\texon\t10\t20\t.\t+\t.\tgene_id \"g1\"; transcript_id \"t1\";\n";
    const QByteArray bareGffLine = "chr1\tsrc\texon\t10\t20\t.\t+\t.\t.\n";
    const QByteArray bedLine = "chr1\t10\t20\tpeak\n";
    // "##gff-version 3.1.26" means GFF3 even under a .gtf name with GTF lines, while version 2
    // with a bare line means GTF. A .tsv name keeps a bare BED line as plain text, and x.GTF shows
    // that the extension is matched without regard to case.
    const Case cases[] = {
        // What the content makes plain, whatever the name.
        {"a.gff3", "##gff-version 3\n" + gff3Line, kGff3},
        {"genes.txt", "##gff-version 3\n", kGff3},
        {"genes.gtf", "##gff-version 3.1.26\n" + gtfLine, kGff3},
        {"x", "#!genome-build x\n" + gtfLine, kGtf},
        {"x.tsv", gtfLine, kGtf},
        {"x.bed", gff3Line, kGff3},
        {"x.txt", "track name=peaks\n" + bedLine, kBed},
        {"x.csv", "browser position chr1:1-100\n", kBed},
        {"x.txt", "\n\nLOCUS       AB000263   368 bp    mRNA    linear   PRI 05-FEB-1999\n", kGenBank},
        {"vrt.dat", "ID   L07770; SV 1; linear; mRNA; STD; VRT; 1684 BP.\nXX\n", kEmbl},
        {"x", "##gff-version 2\n" + bareGffLine, kGtf},
        // Content that only looks like a format: the extension decides.
        {"x", bedLine, kBed},
        {"x.bed", bedLine, kBed},
        {"x.tsv", bedLine, kText},
        {"x.txt", "1\t897\tgal\t+\tgalF\n", kText},
        {"x", bareGffLine, kGff3},
        {"x.gtf", bareGffLine, kGtf},
        {"x.txt", bareGffLine, kText},
        {"x.bed", "chr1\t100\t200\t5\t960\t+\t100\t200\t0\n", kBed},
        // Content that shows nothing.
        {"x.gff", "start\tend\tclass\n1\t2\tx\n", kGff3},
        {"x.gbk", "", kGenBank},
        {"x.GTF", "# only a comment\n", kGtf},
        {"x.dat", "start\tend\tclass\n", kText},
        {"x.csv", "LOCUS\tstart\tend\n", kText},
        {"x.tsv", "ID\tstart\tend\n", kText},
        {"x", "ID   ,start,end\n", kEmbl},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the file name and the first 40 bytes of content to any failure
        // reported inside the loop.
        SCOPED_TRACE(std::string(c.name) + ": " + c.content.left(40).toStdString());
        EXPECT_EQ(MFormatDetection::Detect(folder.Write(c.name, c.content)), c.format);
    }
    // Without a file only the name speaks.
    EXPECT_EQ(MFormatDetection::Detect(folder.Path("missing.embl")), kEmbl);
    EXPECT_EQ(MFormatDetection::Detect(folder.Path("missing")), kText);
    EXPECT_EQ(MFormatDetection::Detect(folder.Folder()), kText);
}

// The bundled delimited tables stay plain text.
TEST(MFormatDetectionTest, BundledTablesArePlainText)
{
    for (const char* file : {"klebsiella_KL34_cds.tsv", "human_hg19_chr1_bands.tsv", "human_hg19_all_bands.csv"})
        EXPECT_EQ(MFormatDetection::Detect(TestPaths::SampleData(file)), kText) << file;
}

// Only the head of a file is read, and only the start of a long line.
TEST(MFormatDetectionTest, ReadsOnlyTheHeadOfAFile)
{
    TempDataFolder folder;
    // The 64 MiB line is not read whole; its first fields already show BED.
    EXPECT_EQ(MFormatDetection::Detect(folder.Write("long", "chr1\t10\t20\t" + QByteArray(64 << 20, 'x'))), kBed);
    const QByteArray comments = QByteArray("# comment\n").repeated(1000);
    // 1000 ten-byte comment lines push the version directive past the part of the file that is
    // read, so nothing shows a format and the extensionless name gives plain text.
    EXPECT_EQ(MFormatDetection::Detect(folder.Write("late", comments + "##gff-version 3\n")), kText);
}

}  // namespace
