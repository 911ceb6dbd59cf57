/*
 * Reads GenBank or EMBL records line by line and turns each feature of their feature tables into
 * rows for the sink. ReadLine sorts lines into record starts, record ends and feature-table lines.
 * ReadFeatureLine gathers a feature's key, location and kept qualifier values into members.
 * EndFeature runs when the next feature, section or record arrives, or at the input's end; it
 * parses the location and passes the rows on through EmitRow. Record fields set by BeginRecord are
 * shared by every row of that record, and the feature fields are reset at each key line. Begin
 * must come before the first line and End after the last, or the final feature gives no row.
 */
#include "core/CFeatureTableReader.h"

#include "core/IFeatureSink.h"
#include "core/MAnnotationText.h"
#include "core/MTextFile.h"

#include <algorithm>

using MAnnotationText::HasFirstWord;
using MAnnotationText::IsBlank;
using MAnnotationText::IsBlankLine;
using MAnnotationText::SplitWords;
using MAnnotationText::Trimmed;

namespace {

const char* const kTitles[] = {"record", "key", "start", "end", "strand", "name", "product"};
// Seven titles, and all seven cells are filled for every row.
const IAnnotationReader::Columns kColumns = {kTitles, 7, 7, {2, 3, 1, 4, 5}};

enum Cell { kRecordCell = 0, kKeyCell, kStartCell, kEndCell, kStrandCell, kNameCell, kProductCell };

// Same order as the Kept enum; the name cell takes the first of these whose value is not empty.
const char* const kKeptQualifiers[] = {"gene", "locus_tag", "label", "product"};

// A kept qualifier value is cut here: far longer than any name, and it keeps
// a quote that is never closed from filling memory.
constexpr qsizetype kLongestValue = 4096;
// Location text shown in a message.
constexpr qsizetype kLongestQuotedLocation = 60;
// Lines whose text starts at this column or before hold a feature key;
// qualifiers and continued locations start at column 21.
constexpr int kLastKeyColumn = 15;

bool SameLetters(QByteArrayView a, const char* b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

// Text shown in a message: a long location is cut, at a character boundary.
QString Quoted(QByteArrayView text)
{
    if (text.size() <= kLongestQuotedLocation)
        return QString::fromUtf8(text);
    qsizetype cut = kLongestQuotedLocation;
    // Bytes of the form 10xxxxxx continue a UTF-8 character; stepping back over them moves the cut
    // before the character's first byte, so no character is split.
    while (cut > 0 && (quint8(text[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(text.first(cut)) + QStringLiteral("…");
}

}  // namespace

CFeatureTableReader::CFeatureTableReader(bool embl)
    : mEmbl(embl)
{
}

const IAnnotationReader::Columns& CFeatureTableReader::TableColumns() const
{
    return kColumns;
}

void CFeatureTableReader::Begin(bool)
{
    mInRecord = false;
    mInFeatures = false;
    mRecord = -1;
    mInFeature = false;
}

void CFeatureTableReader::BeginRecord(QByteArrayView line, IFeatureSink& sink)
{
    mRecordName.clear();
    mRecordLength = 0;
    mLinear = false;
    if (mEmbl) {
        // ID   L07770; SV 1; linear; mRNA; STD; VRT; 1684 BP.
        const QByteArrayView rest = Trimmed(line.sliced(2));
        // The name runs to the first ';' or blank. Each ';'-separated part is then split into
        // words: "linear" anywhere marks the topology, and a number before "BP." or "BP" is the
        // length, 1684 in the example above. The loop also takes the part after the last ';', then
        // stops once begin passes the end.
        qsizetype nameEnd = 0;
        while (nameEnd < rest.size() && rest[nameEnd] != ';' && !IsBlank(rest[nameEnd]))
            ++nameEnd;
        mRecordName = rest.first(nameEnd).toByteArray();
        qsizetype begin = 0;
        while (begin <= rest.size()) {
            qsizetype end = rest.indexOf(';', begin);
            if (end < 0)
                end = rest.size();
            QByteArrayView words[4];
            const int count = SplitWords(rest.sliced(begin, end - begin), words, 4);
            for (int i = 0; i < count; ++i) {
                if (SameLetters(words[i], "linear"))
                    mLinear = true;
                if (i > 0 && (SameLetters(words[i], "BP.") || SameLetters(words[i], "BP")))
                    MTextFile::ReadWholeNumber(words[i - 1], &mRecordLength);
            }
            begin = end + 1;
        }
    } else {
        // LOCUS       LT174596               12064 bp    DNA     linear   BCT 13-JUN-2016
        QByteArrayView words[12];
        // The second word is the name, and a number before "bp" or "aa" is the length: 12064 in
        // the example above.
        const int count = SplitWords(line, words, 12);
        if (count > 1)
            mRecordName = words[1].toByteArray();
        for (int i = 1; i < count; ++i) {
            if (SameLetters(words[i], "linear"))
                mLinear = true;
            if (i > 1 && (SameLetters(words[i], "bp") || SameLetters(words[i], "aa")))
                MTextFile::ReadWholeNumber(words[i - 1], &mRecordLength);
        }
    }
    mInRecord = true;
    mInFeatures = false;
    // The length is 0 when none was found; the id returned goes into every row of this record.
    mRecord = sink.Record(mRecordLength);
}

QString CFeatureTableReader::ReadLine(QByteArrayView line, qint64 lineNumber, IFeatureSink& sink, bool*)
{
    const bool begins = mEmbl ? HasFirstWord(line, "ID") : HasFirstWord(line, "LOCUS");
    if (begins) {
        // The open feature is ended before BeginRecord overwrites the record's name and id, so its
        // rows still belong to the record it came from.
        QString message = EndFeature(sink);
        BeginRecord(line, sink);
        return message;
    }
    if (!mInRecord) {
        if (!IsBlankLine(line))
            sink.Skipped(lineNumber);
        return QString();
    }
    if (line.startsWith("//")) {
        mInRecord = false;
        mInFeatures = false;
        return EndFeature(sink);
    }
    if (mEmbl) {
        // The two letters "FT" are taken off and passed as indent, so columns are still counted
        // from the line's start.
        if (HasFirstWord(line, "FT"))
            return ReadFeatureLine(line.sliced(2), 2, lineNumber, sink);
        // Any other line ends the feature table.
        return EndFeature(sink);
    }
    if (HasFirstWord(line, "FEATURES")) {
        mInFeatures = true;
        return EndFeature(sink);
    }
    if (!mInFeatures || IsBlankLine(line))
        return QString();
    if (!IsBlank(line[0])) {  // the next section: ORIGIN, BASE COUNT, CONTIG, ...
        mInFeatures = false;
        return EndFeature(sink);
    }
    return ReadFeatureLine(line, 0, lineNumber, sink);
}

QString CFeatureTableReader::ReadFeatureLine(QByteArrayView line, int indent, qint64 lineNumber, IFeatureSink& sink)
{
    // The text's column is indent + spaces. GenBank "     gene            1..100" has 5 blanks, at
    // most 15, so it is a key line; a qualifier under it has 21. An EMBL "FT   gene" line gives 2
    // + 3 = 5.
    qsizetype spaces = 0;
    while (spaces < line.size() && IsBlank(line[spaces]))
        ++spaces;
    const QByteArrayView text = Trimmed(line.sliced(spaces));
    if (text.isEmpty())
        return QString();
    // A qualifier set too far left is still a qualifier.
    if (indent + spaces <= kLastKeyColumn && !text.startsWith('/')) {
        QString message = EndFeature(sink);
        qsizetype keyEnd = 0;
        while (keyEnd < text.size() && !IsBlank(text[keyEnd]))
            ++keyEnd;
        // A key line ends the previous feature and starts the next: the key is the first word, and
        // the rest begins the location, which may go on over later lines.
        mInFeature = true;
        mKey = text.first(keyEnd).toByteArray();
        mLocation = Trimmed(text.sliced(keyEnd)).toByteArray();
        mFeatureLine = lineNumber;
        mInLocation = true;
        mHasValue.fill(false);
        mValueTarget = -1;
        mInQuote = false;
        return message;
    }
    if (!mInFeature) {  // qualifiers of no feature
        sink.Skipped(lineNumber);
        return QString();
    }
    if (mInQuote) {
        // Inside an open quote every line continues the value, even one that starts with '/';
        // lines are joined by a space.
        AppendValue(" ");
        ReadQuoted(text);
    } else if (text.startsWith('/')) {
        mInLocation = false;
        ReadQualifier(text);
    } else if (mInLocation) {
        // Continued location text is joined without a space.
        mLocation.append(text.data(), text.size());
    } else {  // an unquoted value that goes on
        AppendValue(" ");
        AppendValue(text);
    }
    return QString();
}

void CFeatureTableReader::ReadQualifier(QByteArrayView text)
{
    // /name=value, /name="value", /name
    const QByteArrayView body = text.sliced(1);
    const qsizetype equals = body.indexOf('=');
    const QByteArrayView name = equals < 0 ? body : body.first(equals);
    // Only the first of each kept qualifier is taken. A repeat finds mHasValue already set and
    // leaves mValueTarget at -1, so its text is dropped.
    mValueTarget = -1;
    for (int kept = 0; kept < kKeptCount; ++kept) {
        if (name == QByteArrayView(kKeptQualifiers[kept]) && !mHasValue[size_t(kept)]) {
            mValueTarget = kept;
            mHasValue[size_t(kept)] = true;
            mValues[size_t(kept)].clear();
        }
    }
    // A bare /gene marks the value as present but empty; the name loop in EndFeature goes past an
    // empty value.
    if (equals < 0) {
        mValueTarget = -1;
        return;
    }
    const QByteArrayView value = body.sliced(equals + 1);
    if (value.startsWith('"')) {
        // The opening quote is dropped. The closing one may be on this line or a later one, and
        // mInQuote carries the state over.
        mInQuote = true;
        ReadQuoted(value.sliced(1));
    } else {
        AppendValue(value);
    }
}

void CFeatureTableReader::ReadQuoted(QByteArrayView text)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype quote = text.indexOf('"', pos);
        if (quote < 0) {  // the value goes on on the next line
            AppendValue(text.sliced(pos));
            return;
        }
        // Example: the text a ""b"" c" appends a ", then b", then c with its blank. That gives a
        // "b" c and closes the value.
        if (quote + 1 < text.size() && text[quote + 1] == '"') {  // "" stands for one quote
            AppendValue(text.sliced(pos, quote + 1 - pos));
            pos = quote + 2;
            continue;
        }
        AppendValue(text.sliced(pos, quote - pos));
        mInQuote = false;
        mValueTarget = -1;
        return;
    }
}

void CFeatureTableReader::AppendValue(QByteArrayView text)
{
    if (mValueTarget < 0)
        return;
    QByteArray& value = mValues[size_t(mValueTarget)];
    // A value stops growing at kLongestValue bytes, with the cut moved back to a UTF-8 boundary.
    // Text past it is dropped, while ReadQuoted still tracks the quote, so the value ends at its
    // closing quote.
    const qsizetype room = kLongestValue - value.size();
    if (room <= 0)
        return;
    if (text.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (quint8(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.first(cut);
    }
    value.append(text.data(), text.size());
}

void CFeatureTableReader::EmitRow(IFeatureSink& sink, qint64 start, qint64 end, QByteArrayView strand,
                                  QByteArrayView name)
{
    CAnnotationFeature& feature = mFeature;
    feature.record = mRecord;
    feature.sequence = mRecordName;
    feature.start = start;
    feature.end = end;
    feature.cellCount = kColumns.titleCount;
    feature.cells[kRecordCell] = mRecordName;
    feature.cells[kKeyCell] = mKey;
    // The start and end cells stay empty; the numbers go in feature.start and feature.end.
    feature.cells[kStartCell] = QByteArrayView();
    feature.cells[kEndCell] = QByteArrayView();
    feature.cells[kStrandCell] = strand;
    feature.cells[kNameCell] = name;
    feature.cells[kProductCell] = mHasValue[kProduct] ? QByteArrayView(mValues[kProduct]) : QByteArrayView();
    sink.Feature(feature);
}

QString CFeatureTableReader::EndFeature(IFeatureSink& sink)
{
    if (!mInFeature)
        return QString();
    // The feature's state is cleared first, so a quote left open ends with it even when the
    // location fails.
    mInFeature = false;
    mInQuote = false;
    mValueTarget = -1;
    // A location that cannot be parsed gives no row, and a message naming the key line is returned
    // through ReadLine or End.
    if (const QString reason = MFeatureLocation::Parse(mLocation, &mParts); !reason.isEmpty())
        return QStringLiteral("Line %1 cannot be read: the location \"%2\" of its %3 feature %4.")
            .arg(mFeatureLine)
            .arg(Quoted(mLocation), QString::fromUtf8(mKey), reason);
    // Parts on other entries are no part of this record's map.
    std::erase_if(mParts, [](const MFeatureLocation::Part& part) { return part.remote; });
    if (mParts.empty())
        return QString();

    // Strand is "+" when no part is on the complement, "-" when all are, and empty when they
    // differ. The empty check above matters, because none_of and all_of are both true on no parts.
    const bool forward = std::none_of(mParts.begin(), mParts.end(), [](const auto& p) { return p.complement; });
    const bool reverse = std::all_of(mParts.begin(), mParts.end(), [](const auto& p) { return p.complement; });
    const QByteArrayView strand = forward ? QByteArrayView("+") : reverse ? QByteArrayView("-") : QByteArrayView();
    QByteArrayView name;
    // Name falls to the first kept value, in enum order, that is present and not empty.
    for (int kept = 0; kept < kKeptCount && name.isEmpty(); ++kept) {
        if (mHasValue[size_t(kept)])
            name = mValues[size_t(kept)];
    }

    // Where the feature runs over the origin, the parts before it and the
    // parts after it make a row each.
    size_t crossing = mParts.size();
    // Only a record not marked linear, with a known length, can cross its origin. Example: with
    // length 5000, parts 4900..5000 then 1..100 give crossing 1. On the complement, parts 1..100
    // then 4900..5000 give crossing 1 as well.
    if (!mLinear && mRecordLength > 0) {
        for (size_t i = 0; i + 1 < mParts.size(); ++i) {
            const MFeatureLocation::Part& p = mParts[i];
            const MFeatureLocation::Part& q = mParts[i + 1];
            if ((p.end == mRecordLength && q.start == 1)
                || (p.complement && q.complement && p.start == 1 && q.end == mRecordLength)) {
                crossing = i + 1;
                break;
            }
        }
    }
    // The smallest start and largest end over parts [from, to).
    const auto span = [this](size_t from, size_t to, qint64* start, qint64* end) {
        *start = mParts[from].start;
        *end = mParts[from].end;
        for (size_t i = from + 1; i < to; ++i) {
            *start = std::min(*start, mParts[i].start);
            *end = std::max(*end, mParts[i].end);
        }
    };
    qint64 start = 0;
    qint64 end = 0;
    span(0, crossing, &start, &end);
    if (crossing == mParts.size()) {
        EmitRow(sink, start, end, strand, name);
        return QString();
    }
    qint64 laterStart = 0;
    qint64 laterEnd = 0;
    span(crossing, mParts.size(), &laterStart, &laterEnd);
    // The stretch that reaches the last base first, then the one from base 1.
    if (end == mRecordLength) {
        EmitRow(sink, start, end, strand, name);
        EmitRow(sink, laterStart, laterEnd, strand, name);
    } else {
        EmitRow(sink, laterStart, laterEnd, strand, name);
        EmitRow(sink, start, end, strand, name);
    }
    return QString();
}

QString CFeatureTableReader::End(IFeatureSink& sink)
{
    return EndFeature(sink);
}
