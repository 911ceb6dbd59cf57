/*
 * Turns each line of a BED file into one feature for the sink. ReadLine passes over blank,
 * comment, track and browser lines, splits the fields and checks the three leading columns. A line
 * that fails is counted as skipped; one that passes is handed to the sink as a feature built from
 * it. The same feature member is filled anew for every line, and Begin and End keep no state.
 */
#include "core/CBedReader.h"

#include "core/IFeatureSink.h"
#include "core/MAnnotationText.h"
#include "core/MTextFile.h"

#include <algorithm>
#include <limits>

namespace {

const char* const kTitles[] = {"chrom",    "start",    "end",     "name",       "score",      "strand",
                               "thickStart", "thickEnd", "itemRgb", "blockCount", "blockSizes", "blockStarts"};
const IAnnotationReader::Columns kColumns = {kTitles, 12, 3, {1, 2, 0, 5, 3}};

enum Field { kChromField = 0, kStartField = 1, kEndField = 2 };

// The fields of a line: tab-separated, or on a line without tabs separated
// by runs of spaces; at most `most`, further ones dropped. Returns how many.
int SplitFields(QByteArrayView line, QByteArrayView* fields, int most)
{
    if (!line.contains('\t'))
        return MAnnotationText::SplitWords(line, fields, most);
    const int count = MAnnotationText::SplitTabs(line, fields, most);
    // At the limit the last field can still hold the rest of the line; cutting it at its first tab
    // drops the fields past the twelfth.
    if (count == most) {
        const qsizetype tab = fields[count - 1].indexOf('\t');
        if (tab >= 0)
            fields[count - 1] = fields[count - 1].first(tab);
    }
    return count;
}

}  // namespace

const IAnnotationReader::Columns& CBedReader::TableColumns() const
{
    return kColumns;
}

void CBedReader::Begin(bool)
{
}

QString CBedReader::ReadLine(QByteArrayView line, qint64 lineNumber, IFeatureSink& sink, bool*)
{
    if (MAnnotationText::IsBlankLine(line) || line.startsWith('#') || MAnnotationText::HasFirstWord(line, "track")
        || MAnnotationText::HasFirstWord(line, "browser"))
        return QString();
    QByteArrayView fields[CAnnotationFeature::kMostCells];
    const int count = SplitFields(line, fields, kColumns.titleCount);
    qint64 chromStart = 0;
    qint64 chromEnd = 0;
    if (count < kColumns.fewest || fields[kChromField].isEmpty()
        || !MTextFile::ReadWholeNumber(fields[kStartField], &chromStart)
        || !MTextFile::ReadWholeNumber(fields[kEndField], &chromEnd) || chromStart > chromEnd) {
        sink.Skipped(lineNumber);
        return QString();
    }
    CAnnotationFeature& feature = mFeature;
    feature.cellCount = count;
    std::copy(fields, fields + count, feature.cells.begin());
    feature.sequence = fields[kChromField];
    // chromStart counts from 0, so "chr1 0 100" gives start 1 and end 100. The largest qint64 is
    // kept as it is rather than overflow.
    feature.start = chromStart < std::numeric_limits<qint64>::max() ? chromStart + 1 : chromStart;
    // An empty interval such as "chr1 5 5" gives start 6 and end max(5, 6) = 6.
    feature.end = std::max(chromEnd, feature.start);
    sink.Feature(feature);
    return QString();
}

QString CBedReader::End(IFeatureSink&)
{
    return QString();
}
