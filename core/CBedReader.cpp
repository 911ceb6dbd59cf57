#include "core/CBedReader.h"

#include "core/IFeatureSink.h"
#include "core/MTextFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

const char* const kTitles[] = {"chrom",    "start",    "end",     "name",       "score",      "strand",
                               "thickStart", "thickEnd", "itemRgb", "blockCount", "blockSizes", "blockStarts"};
const IAnnotationReader::Columns kColumns = {kTitles, 12, 3, {1, 2, 0, 5, 3}};

enum Field { kChromField = 0, kStartField = 1, kEndField = 2 };

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The first word of the line is `word`.
bool HasFirstWord(QByteArrayView line, const char* word)
{
    const QByteArrayView w(word);
    return line.startsWith(w) && (line.size() == w.size() || IsSpace(line[w.size()]));
}

// Splits at tabs, or at runs of spaces when the line has no tab; at most
// `most` fields. Returns the field count.
int SplitFields(QByteArrayView line, QByteArrayView* fields, int most)
{
    int count = 0;
    if (line.contains('\t')) {
        qsizetype begin = 0;
        while (count < most) {
            const void* tab = std::memchr(line.data() + begin, '\t', size_t(line.size() - begin));
            const qsizetype end = tab ? static_cast<const char*>(tab) - line.data() : line.size();
            fields[count++] = line.sliced(begin, end - begin);
            if (!tab)
                break;
            begin = end + 1;
        }
        return count;
    }
    qsizetype pos = 0;
    while (count < most) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        if (pos >= line.size())
            break;
        const qsizetype begin = pos;
        while (pos < line.size() && line[pos] != ' ')
            ++pos;
        fields[count++] = line.sliced(begin, pos - begin);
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
    if (std::all_of(line.begin(), line.end(), IsSpace) || line.startsWith('#') || HasFirstWord(line, "track")
        || HasFirstWord(line, "browser"))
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
    feature.start = chromStart < std::numeric_limits<qint64>::max() ? chromStart + 1 : chromStart;
    feature.end = std::max(chromEnd, feature.start);
    sink.Feature(feature);
    return QString();
}

QString CBedReader::End(IFeatureSink&)
{
    return QString();
}
