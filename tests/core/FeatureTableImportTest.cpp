// GenBank and EMBL files: one row per feature of the feature table, records
// end to end, features over the origin of a circular record split in two.
#include "core/CFileData.h"
#include "core/MSourceFormat.h"
#include "tests/core/AnnotationTestSupport.h"
#include "tests/core/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace AnnotationTestSupport;

namespace {

// "key start..end strand name|product" of every row.
QStringList Rows(const CFileData& data)
{
    // Record and key lead each line so that the split parts of a feature show which record they
    // came from; the product follows the '|'.
    QStringList rows;
    for (int row = 0; row < data.RowCount(); ++row)
        rows.append(Cell(data, row, "record") + ' ' + Cell(data, row, "key") + ' ' + Summary(data, row) + '|'
                    + Cell(data, row, "product"));
    return rows;
}

// recA is circular and 100 bp, so joins whose parts reach base 100 and restart at base 1 are split
// at the origin; recB, linear and 50 bp, starts after recA. The other features cover mixed
// strands, doubled quotes inside a value, a qualifier-like line inside an open quote, partial
// ends, a between-bases site and parts on another accession.
const QByteArray kGenBank =
    "LOCUS       recA                     100 bp    DNA     circular BCT 01-JAN-2020\n"
    "DEFINITION  A circular test record.\n"
    "FEATURES             Location/Qualifiers\n"
    "     source          1..100\n"
    "                     /organism=\"test\"\n"
    "     gene            join(90..100,1..10)\n"
    "                     /gene=\"ori\"\n"
    "     CDS             complement(join(95..100,1..5))\n"
    "                     /locus_tag=\"LT_1\"\n"
    "                     /gene=\"\"\n"
    "     CDS             join(complement(1..8),complement(93..100))\n"
    "                     /label=lab\n"
    "     misc_feature    join(10..20,complement(30..40))\n"
    "                     /product=\"a long\n"
    "                     product with \"\"quotes\"\"\"\n"
    "                     /note=\"the note goes on\n"
    "                     /gene=still the note\"\n"
    "     misc_feature    order(<50..60,70^71,\n"
    "                     >80)\n"
    "                     /translation=\"MKLV\n"
    "                     QQ\"\n"
    "     gene            X12345.1:10..20\n"
    "                     /gene=\"elsewhere\"\n"
    "     gene            join(X12345.1:1..5,60..65)\n"
    "                     /gene=\"half\"\n"
    "     gene            join(20..30,1..5)\n"
    "                     /gene=\"no crossing\"\n"
    "ORIGIN\n"
    "        1 acgtacgtac gtacgtacgt\n"
    "//\n"
    "LOCUS       recB                      50 bp    DNA     linear   BCT 01-JAN-2020\n"
    "FEATURES             Location/Qualifiers\n"
    "     gene            join(40..50,1..5)\n"
    "                     /gene=\"linear\"\n"
    "     repeat_region   10..70\n"
    "//\n";

TEST(FeatureTableImportTest, GenBankLocationsNamesAndTheOrigin)
{
    TempDataFolder folder;
    auto data = Imported(folder.Write("records.gbk", kGenBank));
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kGenBank);
    EXPECT_EQ(data->SkippedLineCount(), 0);
    // An empty /gene gives way to /locus_tag, /label names a feature without /gene, the
    // misc_feature takes its /product, and the /gene= inside the open /note quote belongs to the
    // note.
    EXPECT_EQ(Rows(*data), QStringList({
                               "recA source 1..100 + |",
                               // Over the origin: the stretch up to the last base, then the one from base 1.
                               "recA gene 90..100 + ori|",
                               "recA gene 1..10 + ori|",
                               "recA CDS 95..100 - LT_1|",
                               "recA CDS 1..5 - LT_1|",
                               "recA CDS 93..100 - lab|",
                               "recA CDS 1..8 - lab|",
                               // Parts on both strands: no direction.
                               "recA misc_feature 10..40  a long product with \"quotes\"|a long product with \"quotes\"",
                               "recA misc_feature 50..80 + |",
                               // Only its own part counts; a feature with none gives no row.
                               "recA gene 60..65 + half|",
                               "recA gene 1..30 + no crossing|",
                               // recB starts after recA's 100 bases; being linear, nothing crosses
                               // its origin, and a feature past its stated end makes it longer.
                               "recB gene 101..150 + linear|",
                               "recB repeat_region 110..170 + |",
                           }));
    // recB's repeat_region 10..70 lies at 110..170, past recB's stated 50 bases, so it sets the
    // largest location.
    EXPECT_EQ(data->MaximumLocate(), 170);
    // Five distinct keys: source, gene, CDS, misc_feature and repeat_region; ori's two parts make
    // two of the five gene rows.
    EXPECT_EQ(data->ClassCount(), 5);
    EXPECT_EQ(data->CountSpecifiedClass(QString("gene")), 5);
}

TEST(FeatureTableImportTest, EmblRecordsLikeGenBank)
{
    TempDataFolder folder;
    // X1 is circular and 60 bp; its CDS wraps the origin, and its location and product run over FT
    // continuation lines. X2 starts after X1's 60 bases, and its < and > partial ends are dropped
    // from the numbers.
    const QString path = folder.Write("entries.dat",
                                      "ID   X1; SV 1; circular; genomic DNA; STD; PRO; 60 BP.\n"
                                      "XX\n"
                                      "FH   Key             Location/Qualifiers\n"
                                      "FT   source          1..60\n"
                                      "FT   CDS             complement(join(55..60,\n"
                                      "FT                   1..9))\n"
                                      "FT                   /gene=\"dnaA\"\n"
                                      "FT                   /product=\"replication\n"
                                      "FT                   initiator\"\n"
                                      "XX\n"
                                      "SQ   Sequence 60 BP;\n"
                                      "     acgtacgtac                                                      10\n"
                                      "//\n"
                                      "ID   X2; SV 1; linear; mRNA; STD; VRT; 40 BP.\n"
                                      "FT   mRNA            <1..>40\n"
                                      "FT                   /locus_tag=\"m1\"\n"
                                      "//\n");
    auto data = Imported(path);
    EXPECT_EQ(data->SourceFormat(), MSourceFormat::kEmbl);
    // The product's two lines are joined with one space, and both parts of the split CDS carry the
    // gene and product.
    EXPECT_EQ(Rows(*data), QStringList({"X1 source 1..60 + |", "X1 CDS 55..60 - dnaA|replication initiator",
                                        "X1 CDS 1..9 - dnaA|replication initiator", "X2 mRNA 61..100 + m1|"}));
}

TEST(FeatureTableImportTest, RecordsWithoutFeaturesStillTakeTheirPlace)
{
    TempDataFolder folder;
    // The first record has no features, but its 30 bases still shift the second, so 5..9 becomes
    // 35..39; the /gene line indented by only five spaces is still read as the gene's qualifier.
    auto data = Imported(folder.Write("three.gb",
                                      "LOCUS       first       30 bp    DNA     linear\n"
                                      "//\n"
                                      "LOCUS       second      20 bp    DNA     linear\n"
                                      "FEATURES             Location/Qualifiers\n"
                                      "     gene            5..9\n"
                                      "     /gene=\"set too far left\"\n"
                                      "//\n"));
    EXPECT_EQ(Rows(*data), QStringList({"second gene 35..39 + set too far left|"}));
}

TEST(FeatureTableImportTest, UnreadableLocationsNameTheirLine)
{
    TempDataFolder folder;
    // Line numbers count from 1 and point at the feature's key line; in cut.gbk the qualifier line
    // after "join(1..20," ends the location and leaves it unclosed.
    ExpectRefused(folder, {
        {"cut.gbk",
         "LOCUS       a   100 bp    DNA     linear\n"
         "FEATURES             Location/Qualifiers\n"
         "     gene            1..10\n"
         "     CDS             join(1..20,\n"
         "                     /gene=\"x\"\n"
         "//\n",
         -1,
         "Line 4 cannot be read: the location \"join(1..20,\" of its CDS feature is cut off."},
        {"operator.embl",
         "ID   A; SV 1; linear; DNA; STD; PRO; 100 BP.\n"
         "FT   gene            within(1..5)\n",
         -1,
         "Line 2 cannot be read: the location \"within(1..5)\" of its gene feature has the unknown operator "
         "\"within\"."},
        {"missing.gb",
         "LOCUS       a   100 bp    DNA     linear\n"
         "FEATURES             Location/Qualifiers\n"
         "     gene\n"
         "                     /gene=\"x\"\n",
         -1,
         "Line 3 cannot be read: the location \"\" of its gene feature is empty."},
    });
    // A long location is quoted by its start.
    QByteArray longJoin = "join(";
    // Fifty ranges and no closing bracket, so the location is cut off and long enough to be
    // shortened in the message.
    for (int i = 1; i <= 50; ++i)
        longJoin += QByteArray::number(i * 100) + ".." + QByteArray::number(i * 100 + 10) + ',';
    QString message;
    Import(folder.Write("long.gbk", "LOCUS       a   9000 bp\nFEATURES\n     CDS             " + longJoin + "\n"),
           &message);
    // The quote keeps the first 60 characters, "join(" plus six 9-character ranges plus "7", then
    // an ellipsis.
    EXPECT_EQ(message, "Line 3 cannot be read: the location \"join(100..110,200..210,300..310,400..410,500..510,"
                       "600..610,7…\" of its CDS feature is cut off.");
}

TEST(FeatureTableImportTest, LinesOutsideRecordsAreCounted)
{
    TempDataFolder folder;
    auto data = Imported(folder.Write("noise.gbk",
                                      "LOCUS       a   10 bp    DNA     linear\n"
                                      "FEATURES             Location/Qualifiers\n"
                                      "     gene            1..10\n"
                                      "//\n"
                                      "\n"
                                      "stray text between records\n"
                                      "                     /gene=\"stray\"\n"
                                      "LOCUS       b   10 bp    DNA     linear\n"
                                      "FEATURES             Location/Qualifiers\n"
                                      "                     /gene=\"no feature yet\"\n"
                                      "     gene            1..10\n"
                                      "//\n"),
                          MSourceFormat::kGenBank);
    EXPECT_EQ(data->RowCount(), 2);
    EXPECT_EQ(data->SkippedLineCount(), 3);
    EXPECT_EQ(data->FirstSkippedLine(), 6);
}

// A quote that is never closed swallows no feature after it and keeps its
// value short.
TEST(FeatureTableImportTest, AnOpenQuoteStopsAtTheNextFeature)
{
    TempDataFolder folder;
    // 5000 continuation lines would make the name far longer than the 4096 characters it is cut
    // to.
    QByteArray content = "LOCUS       a   100 bp    DNA     linear\n"
                         "FEATURES             Location/Qualifiers\n"
                         "     gene            1..10\n"
                         "                     /gene=\"never closed\n";
    for (int i = 0; i < 5000; ++i)
        content += "                     more text of the open quote\n";
    content += "     gene            20..30\n"
               "                     /gene=\"b\"\n";
    auto data = Imported(folder.Write("open.gbk", content));
    // The second gene line still starts its own row instead of joining the open quote.
    ASSERT_EQ(data->RowCount(), 2);
    EXPECT_EQ(Cell(*data, 0, "name").size(), 4096);
    EXPECT_TRUE(Cell(*data, 0, "name").startsWith("never closed more text"));
    EXPECT_EQ(Summary(*data, 1), "20..30 + b");
}

}  // namespace
