/*
 * Read runs the format's reader over the file twice through ReadLines, with a different sink each
 * time. CSurveySink lays out the sequences, counts the features, finds the widest row and notes
 * skipped lines. CBuildSink then writes a heading row and one row per feature into a
 * CTableBuilder, putting in start and end cells offset by the sequence's place on the axis. If the
 * second pass does not match the first (other records, a feature outside the layout, another
 * feature count), the read fails with kReadError. The finished table, and the role columns that
 * fit within its width, are kept for TakeTable and RoleColumns.
 */
#include "core/CAnnotationFileReader.h"

#include "core/CAnnotationFeature.h"
#include "core/CBedReader.h"
#include "core/CFeatureTableReader.h"
#include "core/CGffReader.h"
#include "core/CSequenceLayout.h"
#include "core/CTableBuilder.h"
#include "core/CTextLineReader.h"
#include "core/IFeatureSink.h"
#include "core/MSourceFormat.h"
#include "core/MTextFile.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

const QString kReadError = QStringLiteral("Read error occured!!");

// GFF3 and GTF share CGffReader, and GenBank and EMBL share CFeatureTableReader; the flag picks
// the variant. Any other format asserts and returns null.
std::unique_ptr<IAnnotationReader> NewReader(int format)
{
    switch (format) {
    case MSourceFormat::kGff3:
        return std::make_unique<CGffReader>(false);
    case MSourceFormat::kGtf:
        return std::make_unique<CGffReader>(true);
    case MSourceFormat::kBed:
        return std::make_unique<CBedReader>();
    case MSourceFormat::kGenBank:
        return std::make_unique<CFeatureTableReader>(false);
    case MSourceFormat::kEmbl:
        return std::make_unique<CFeatureTableReader>(true);
    default:
        Q_ASSERT_X(false, "CAnnotationFileReader", "not an annotation format");
        return nullptr;
    }
}

// First pass: where the sequences lie, how many columns the rows need, and
// which lines are no feature lines.
class CSurveySink : public IFeatureSink
{
public:
    int Record(qint64 statedLength) override { return mLayout.PlaceRecord(statedLength); }
    void SequenceLength(QByteArrayView name, qint64 length) override { mLayout.StateLength(name, length); }
    void Feature(const CAnnotationFeature& feature) override
    {
        // A feature with record -1 names its sequence, which the layout looks up by name.
        const int sequence = feature.record >= 0 ? feature.record : mLayout.SequenceNamed(feature.sequence);
        mLayout.NoteEnd(sequence, feature.end);
        mCellCount = std::max(mCellCount, feature.cellCount);
        ++mFeatureCount;
    }
    void Skipped(qint64 lineNumber) override
    {
        // Only the first skipped line's number is kept; later ones only add to the count.
        if (mSkippedLines++ == 0)
            mFirstSkippedLine = lineNumber;
    }

    CSequenceLayout mLayout;
    int mCellCount = 0;
    qint64 mFeatureCount = 0;
    qint64 mSkippedLines = 0;
    qint64 mFirstSkippedLine = 0;
};

// Second pass: the rows, each placed on the axis the first pass laid out.
// A file that no longer reads as it did is noted as changed.
class CBuildSink : public IFeatureSink
{
public:
    // The heading row holds the first columnCount titles of the format, so it is as wide as every
    // data row.
    CBuildSink(const CSequenceLayout& layout, const IAnnotationReader::Columns& columns, int columnCount)
        : mLayout(layout)
        , mColumns(columns)
        , mColumnCount(columnCount)
        , mBuilder(1)
    {
        QByteArrayView titles[CAnnotationFeature::kMostCells];
        for (int c = 0; c < columnCount; ++c)
            titles[c] = QByteArrayView(columns.titles[c]);
        mBuilder.AddRow(titles, columnCount);
    }

    // Numbers records 0, 1, 2 in the order they come, which must match the survey's layout; the
    // count is checked again in Changed.
    int Record(qint64) override { return mRecords++; }
    void SequenceLength(QByteArrayView, qint64) override {}
    void Feature(const CAnnotationFeature& feature) override
    {
        const int sequence = feature.record >= 0 ? feature.record : mLayout.FindSequence(feature.sequence);
        // A sequence outside the layout, or a feature ending past its sequence's length, marks the
        // file as changed, and that row is left out.
        if (sequence < 0 || sequence >= mLayout.SequenceCount() || feature.end > mLayout.Length(sequence)) {
            mChanged = true;
            return;
        }
        const qint64 offset = mLayout.Offset(sequence);
        QByteArrayView cells[CAnnotationFeature::kMostCells];
        // Cells beyond the table's width are dropped, and a shorter row leaves the rest of its
        // cells empty.
        const int given = std::min(feature.cellCount, mColumnCount);
        std::copy(feature.cells.begin(), feature.cells.begin() + given, cells);
        // The start and end cells each have a buffer of their own, since both views must stay
        // valid until AddRow. With an offset of 1000 and a start of 5, the start cell reads
        // "1005".
        cells[mColumns.roles[0]] = Number(offset + feature.start, mStart);
        cells[mColumns.roles[1]] = Number(offset + feature.end, mEnd);
        mBuilder.AddRow(cells, mColumnCount);
    }
    void Skipped(qint64) override {}

    bool Changed(qint64 expectedFeatures) const
    {
        // A count of 0 means the file had no records. Otherwise there must be exactly one record
        // per sequence in the layout.
        const bool otherRecords = mRecords != 0 && mRecords != mLayout.SequenceCount();
        // The heading row is not a feature, so it is subtracted before the row count is compared
        // with the survey's feature count.
        return mChanged || otherRecords || mBuilder.RowCount() - 1 != expectedFeatures;
    }
    CTableBuilder& Builder() { return mBuilder; }

private:
    // 24 characters hold any qint64 in decimal. to_chars writes no terminator, so the view takes
    // the exact length it returns.
    static QByteArrayView Number(qint64 value, char (&buffer)[24])
    {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return QByteArrayView(buffer, result.ptr - buffer);
    }

    const CSequenceLayout& mLayout;
    const IAnnotationReader::Columns& mColumns;
    int mColumnCount;
    CTableBuilder mBuilder;
    int mRecords = 0;
    bool mChanged = false;
    char mStart[24];
    char mEnd[24];
};

// Runs the reader over every line of the file, up to where its features end.
QString ReadLines(const QString& filePath, IAnnotationReader& reader, IFeatureSink& sink, bool cellsWanted)
{
    CTextLineReader lines(filePath);
    if (!lines.Open())
        return kReadError;
    reader.Begin(cellsWanted);
    QByteArray repaired;
    QByteArrayView line;
    qint64 lineNumber = 0;
    bool stop = false;
    // The reader may set stop where its features end, and the lines after that point are not read.
    while (!stop && lines.ReadLine(&line)) {
        ++lineNumber;
        // Each line is made into well-formed UTF-8 before the reader sees it, with the repaired
        // buffer reused from line to line.
        if (QString message = reader.ReadLine(MTextFile::WellFormedUtf8(line, &repaired), lineNumber, sink, &stop);
            !message.isEmpty())
            return message;
    }
    // End lets the reader hand on what it still holds; its message counts like a line's.
    return reader.End(sink);
}

}  // namespace

CAnnotationFileReader::CAnnotationFileReader(int format)
    : mFormat(format)
    , mReader(NewReader(format))
{
}

CAnnotationFileReader::~CAnnotationFileReader() = default;

// The table is dropped first, so a failed Read leaves none to take.
QString CAnnotationFileReader::Read(const QString& filePath)
{
    mTable.reset();
    CSurveySink survey;
    // The survey pass asks for no cells, only locations and cell counts.
    if (QString message = ReadLines(filePath, *mReader, survey, false); !message.isEmpty())
        return message;
    mSkippedLines = survey.mSkippedLines;
    mFirstSkippedLine = survey.mFirstSkippedLine;
    if (survey.mFeatureCount == 0) {
        QString message =
            QStringLiteral("No %1 feature was found in this file.").arg(MSourceFormat::DisplayName(mFormat));
        if (mSkippedLines > 0)
            message += QLatin1Char('\n') + SkippedLinesMessage(mSkippedLines, mFirstSkippedLine);
        return message;
    }
    if (QString message = survey.mLayout.CheckTotalLength(); !message.isEmpty())
        return message;
    // Rows of one table have one cell count: as many as the fullest row.
    if (survey.mFeatureCount + 1 > qint64(std::numeric_limits<int>::max()))
        return QStringLiteral("The file holds %1 features, more than a table takes.").arg(survey.mFeatureCount);

    const IAnnotationReader::Columns& columns = mReader->TableColumns();
    // The width is the widest row, kept between the format's fewest and most columns: with fewest
    // 3 and at most 9 titles, a widest row of 12 gives 9 and a widest row of 2 gives 3.
    const int columnCount = std::clamp(survey.mCellCount, columns.fewest, columns.titleCount);
    CBuildSink build(survey.mLayout, columns, columnCount);
    if (QString message = ReadLines(filePath, *mReader, build, true); !message.isEmpty())
        return message;
    if (build.Changed(survey.mFeatureCount))
        return kReadError;

    mTable = std::make_shared<CTable>();
    build.Builder().MoveInto(*mTable);
    // A role whose column lies beyond the table's width has no column, so it becomes -1.
    for (size_t role = 0; role < mRoles.size(); ++role)
        mRoles[role] = columns.roles[role] < columnCount ? columns.roles[role] : -1;
    mSequenceCount = survey.mLayout.SequenceCount();
    return QString();
}

bool CAnnotationFileReader::IsTableOfFormat(const CTable& table, int format)
{
    const std::unique_ptr<IAnnotationReader> reader = NewReader(format);
    const IAnnotationReader::Columns& columns = reader->TableColumns();
    const int columnCount = table.ColumnCount();
    // The heading row must be there, its width must lie within the format's range, and each cell
    // must equal its title.
    if (table.RowCount() < 1 || columnCount < columns.fewest || columnCount > columns.titleCount)
        return false;
    for (int c = 0; c < columnCount; ++c) {
        if (table.ItemUtf8(0, c) != QByteArrayView(columns.titles[c]))
            return false;
    }
    return true;
}

QString CAnnotationFileReader::SkippedLinesMessage(qint64 count, qint64 firstLine)
{
    // Counts of zero or less give no message. One line and several lines are worded differently,
    // and several lines name only the first.
    if (count <= 0)
        return QString();
    if (count == 1)
        return QStringLiteral("1 line that is not a feature line was skipped (line %1).").arg(firstLine);
    return QStringLiteral("%1 lines that are not feature lines were skipped (the first is line %2).")
        .arg(count)
        .arg(firstLine);
}
