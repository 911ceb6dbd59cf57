// The bundled real annotation files, read in the format their content shows
// and checked against the files' own text.
#include "core/CFileData.h"
#include "core/MSourceFormat.h"
#include "tests/core/AnnotationTestSupport.h"
#include "tests/support/TestPaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>

using namespace AnnotationTestSupport;

namespace {

// Splits on '\n' only, so a file ending in a newline yields a final empty string, which every
// caller skips; a failed open yields one empty line.
QStringList Lines(const QString& fileName)
{
    QFile file(TestPaths::SampleData(fileName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return QString::fromUtf8(file.readAll()).split('\n');
}

TEST(AnnotationSamplesTest, RowsClassesAndLargestLocation)
{
    struct Case {
        const char* file;
        int format;
        int rows;
        int columns;
        int classes;
        const char* someClass;
        int someCount;
        qint64 maximum;
    };
    // Each row: file, its detected format, rows, columns, distinct classes, one class with its row
    // count, and the largest location.
    const Case cases[] = {
        {"tomato_SL2.40ch00.gff3", MSourceFormat::kGff3, 4403, 9, 7, "exon", 1268, 13787465},
        {"Aedes_aegypti.partial.gtf", MSourceFormat::kGtf, 1000, 9, 4, "start_codon", 96, 5120442},
        {"rmsk.hg18.chr21.small.bed", MSourceFormat::kBed, 1000, 6, 1, "chr21", 1000, 13360225},
        // 16 records laid end to end: the last source feature ends at their total length.
        {"Klebsiella_o_locus_primary_reference.gbk", MSourceFormat::kGenBank, 231, 7, 4, "CDS", 108, 139875},
        {"emboss_vrt.embl", MSourceFormat::kEmbl, 19, 7, 7, "misc_feature", 7, 1684 + 8914 + 1510 + 1634},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Imported passes no format, so each format checked here is the one detected from the
        // file's content.
        auto data = Imported(TestPaths::SampleData(c.file));
        EXPECT_EQ(data->SourceFormat(), c.format);
        EXPECT_EQ(data->RowCount(), c.rows);
        EXPECT_EQ(data->ColumnCount(), c.columns);
        EXPECT_EQ(data->ClassCount(), c.classes);
        EXPECT_EQ(data->CountSpecifiedClass(QString(c.someClass)), c.someCount);
        EXPECT_EQ(data->MaximumLocate(), c.maximum);
        // No line of these files is skipped, and CheckLocationRange returns an empty message for
        // all of them.
        EXPECT_EQ(data->SkippedLineCount(), 0);
        EXPECT_EQ(data->CheckLocationRange(), "");
        // Start and end are whole numbers: the wizard takes them for locations.
        EXPECT_EQ(data->DataType(data->Config(CFileData::kRoleStart)), 2);
        EXPECT_EQ(data->DataType(data->Config(CFileData::kRoleEnd)), 2);
    }
}

// Every feature line of the GFF3 and GTF files, in order: type, location,
// strand and the name from its attributes.
TEST(AnnotationSamplesTest, GffRowsFollowTheFeatureLines)
{
    struct Case {
        const char* file;
        // The attributes that name these files' features, the first found winning.
        std::vector<const char*> nameAttributes;
    };
    const Case cases[] = {
        {"tomato_SL2.40ch00.gff3", {"(?:^|;)Name=([^;]*)", "(?:^|;)ID=([^;]*)"}},
        {"Aedes_aegypti.partial.gtf", {"gene_name \"([^\"]*)\"", "gene_id \"([^\"]*)\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto data = Imported(TestPaths::SampleData(c.file));
        std::vector<QRegularExpression> nameAttributes;
        for (const char* attribute : c.nameAttributes)
            nameAttributes.emplace_back(attribute);
        int row = 0;
        // Data rows follow the file's non-comment lines one to one, so row counts them alongside.
        for (const QString& line : Lines(c.file)) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList fields = line.split('\t');
            // ASSERT stops this file at the first line that is not nine tab-separated fields,
            // since the cell checks would index past the list.
            ASSERT_EQ(fields.size(), 9) << line.toStdString();
            ASSERT_LT(row, data->RowCount());
            EXPECT_EQ(Cell(*data, row, "seqid"), fields[0]);
            EXPECT_EQ(Cell(*data, row, "source"), fields[1]);
            EXPECT_EQ(Cell(*data, row, "type"), fields[2]);
            EXPECT_EQ(Cell(*data, row, "start"), fields[3]);
            EXPECT_EQ(Cell(*data, row, "end"), fields[4]);
            EXPECT_EQ(Cell(*data, row, "score"), fields[5]);
            EXPECT_EQ(Cell(*data, row, "strand"), fields[6]);
            EXPECT_EQ(Cell(*data, row, "phase"), fields[7]);
            QString expected;
            for (const QRegularExpression& attribute : nameAttributes) {
                const QRegularExpressionMatch match = attribute.match(fields[8]);
                if (match.hasMatch()) {
                    expected = match.captured(1);
                    break;
                }
            }
            // Every feature line is expected to carry one of the naming attributes.
            EXPECT_FALSE(expected.isEmpty()) << line.toStdString();
            EXPECT_EQ(Cell(*data, row, "name"), expected) << line.toStdString();
            ++row;
        }
        // Catches rows that the import made beyond the feature lines.
        EXPECT_EQ(row, data->RowCount());
    }
}

TEST(AnnotationSamplesTest, BedRowsCountFromOne)
{
    auto data = Imported(TestPaths::SampleData("rmsk.hg18.chr21.small.bed"));
    int row = 0;
    for (const QString& line : Lines("rmsk.hg18.chr21.small.bed")) {
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split('\t');
        ASSERT_EQ(fields.size(), 6);
        ASSERT_LT(row, data->RowCount());
        EXPECT_EQ(Number(*data, row, "start"), fields[1].toLongLong() + 1);
        EXPECT_EQ(Cell(*data, row, "end"), fields[2]);
        EXPECT_EQ(Cell(*data, row, "name"), fields[3]);
        EXPECT_EQ(Cell(*data, row, "score"), fields[4]);
        EXPECT_EQ(Cell(*data, row, "strand"), fields[5]);
        ++row;
    }
    EXPECT_EQ(row, data->RowCount());
}

// Every gene of the 16 GenBank records: its name, direction and location,
// moved by the lengths of the records before it.
TEST(AnnotationSamplesTest, GenBankGenesLieOnTheirRecord)
{
    const QString fileName = "Klebsiella_o_locus_primary_reference.gbk";
    auto data = Imported(TestPaths::SampleData(fileName));
    // Each LOCUS line gives the record's name and its length in bp.
    const QRegularExpression locus("^LOCUS\\s+(\\S+)\\s+(\\d+) bp");
    // Only single start..end genes, optionally inside complement(...) and with < or > ends, are
    // matched; the 103 below counts these.
    const QRegularExpression gene("^     gene\\s+(complement\\()?<?(\\d+)\\.\\.>?(\\d+)\\)?$");
    const QRegularExpression geneName("^\\s+/gene=\"([^\"]*)\"");
    struct Gene {
        QString record;
        qint64 start;
        qint64 end;
        QString strand;
        QString name;
    };
    std::vector<Gene> genes;
    QString record;
    // offset is where the current record starts in the joined coordinates; nextOffset, the running
    // total of lengths, is where the next one will.
    qint64 offset = 0;
    qint64 nextOffset = 0;
    // A /gene qualifier names a gene only while it follows that gene's line with no other line
    // between them.
    bool awaitingName = false;
    for (const QString& line : Lines(fileName)) {
        if (const QRegularExpressionMatch m = locus.match(line); m.hasMatch()) {
            record = m.captured(1);
            offset = nextOffset;
            nextOffset += m.captured(2).toLongLong();
        } else if (const QRegularExpressionMatch m = gene.match(line); m.hasMatch()) {
            genes.push_back({record, offset + m.captured(2).toLongLong(), offset + m.captured(3).toLongLong(),
                             m.captured(1).isEmpty() ? "+" : "-", QString()});
            awaitingName = true;
        } else if (const QRegularExpressionMatch m = geneName.match(line); m.hasMatch() && awaitingName) {
            genes.back().name = m.captured(1);
            awaitingName = false;
        } else if (!line.startsWith("                     ")) {
            awaitingName = false;
        }
    }
    ASSERT_EQ(genes.size(), 103u);
    size_t next = 0;
    // The data's gene rows are walked in order and paired with the parsed genes one by one.
    for (int row = 0; row < data->RowCount(); ++row) {
        if (Cell(*data, row, "key") != "gene")
            continue;
        ASSERT_LT(next, genes.size());
        const Gene& g = genes[next++];
        EXPECT_EQ(Cell(*data, row, "record"), g.record);
        // The expected location is shifted by the records before; a gene at 100..200 in a record
        // starting after 12064 bases reads 12164..12264.
        EXPECT_EQ(Summary(*data, row), QStringLiteral("%1..%2 %3 %4").arg(g.start).arg(g.end).arg(g.strand, g.name));
    }
    EXPECT_EQ(next, genes.size());
    // Each record's source feature covers the record.
    EXPECT_EQ(Summary(*data, 0), "1..12064 + ");
}

TEST(AnnotationSamplesTest, EmblLocationsAndQualifiersOverSeveralLines)
{
    auto data = Imported(TestPaths::SampleData("emboss_vrt.embl"));
    struct Row {
        int row;
        const char* record;
        const char* key;
        const char* summary;
        const char* product;
    };
    // Rows are shifted by the earlier records: 5361 + 1684 = 7045 and 8867 + 1684 = 10551 in the
    // second record, 1 + 10598 = 10599 and 1510 + 10598 = 12108 in the third.
    const Row rows[] = {
        {0, "L07770", "source", "1..1684 + ", ""},
        {1, "L07770", "CDS", "110..1174 + rhodopsin", "rhodopsin"},
        {3, "L07770", "variation", "1224..1224 + ", ""},
        // join(5361..5830,...,8210..8867) of the second record, wrapped over two lines.
        {12, "U23808", "mRNA", "7045..10551 + rhodopsin", "rhodopsin"},
        // <1..1510 of the third record, named by its /gene.
        {15, "AF123456", "gene", "10599..12108 + DMRT1", ""},
        {16, "AF123456", "CDS", "10599..11534 + DMRT1", "doublesex and mab-3 related transcription factor 1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(Cell(*data, r.row, "record"), r.record);
        EXPECT_EQ(Cell(*data, r.row, "key"), r.key);
        EXPECT_EQ(Summary(*data, r.row), r.summary);
        // product stays empty for features without /product, even when /gene names them.
        EXPECT_EQ(Cell(*data, r.row, "product"), r.product);
    }
}

}  // namespace
