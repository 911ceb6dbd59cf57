/*
 * Turns each line of a GFF3 or GTF file into a feature for the sink, working on views into the
 * line rather than copies. ReadLine passes over blank and comment lines, forwards
 * ##sequence-region lengths, sets the stop flag at ##FASTA and reports each malformed line as
 * skipped. Each good line fills the one reused mFeature and hands it to the sink. A cell of that
 * feature is a view either into the line or into one of the per-cell decode buffers. Begin decides
 * whether all cells are filled or only the sequence and coordinates, and Decoded relies on
 * mEscapes being set for the current line before it is called.
 */
#include "core/CGffReader.h"

#include "core/IFeatureSink.h"
#include "core/MAnnotationText.h"
#include "core/MTextFile.h"

#include <cstring>

namespace {

// The table's column titles in cell order; the Cell enum below numbers them.
const char* const kTitles[] = {"seqid", "type", "start", "end", "strand", "name", "source", "score", "phase"};
// The five numbers follow CFileData's role order: start is cell 2, end cell 3, class the type cell
// 1, direction the strand cell 4 and name cell 5.
const IAnnotationReader::Columns kColumns = {kTitles, 9, 9, {2, 3, 1, 4, 5}};

// Cell numbers the table's columns and Field the tab-separated fields of a line in file order;
// ReadLine copies each field into its cell, and the name cell is taken from the attributes field.
enum Cell { kSeqidCell = 0, kTypeCell, kStartCell, kEndCell, kStrandCell, kNameCell, kSourceCell, kScoreCell,
            kPhaseCell };
enum Field { kSeqidField = 0, kSourceField, kTypeField, kStartField, kEndField, kScoreField, kStrandField,
             kPhaseField, kAttributesField, kFieldCount };

// Attributes that name a feature, the first found in this order winning.
const char* const kGff3NameTags[] = {"Name", "ID", "gene", "locus_tag"};
const char* const kGtfNameKeys[] = {"gene_name", "gene_id", "transcript_id"};

bool StartsWith(QByteArrayView text, const char* prefix)
{
    return text.startsWith(QByteArrayView(prefix));
}

// The value of one hex digit in either case, and -1 for any other byte, so that Decoded can turn
// down a malformed escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// tag=value;tag=value: the value of the first of `tags` present.
QByteArrayView Gff3Attribute(QByteArrayView attributes, const char* const* tags, int tagCount)
{
    // Only tags ranked better than the current best are compared, so the first occurrence of a tag
    // wins and the scan stops once rank 0 is found. Example: "ID=g1;Name=abc" takes g1 at rank 1,
    // then abc at rank 0.
    QByteArrayView best;
    int bestRank = tagCount;
    qsizetype begin = 0;
    while (begin < attributes.size() && bestRank > 0) {
        const void* semicolon = std::memchr(attributes.data() + begin, ';', size_t(attributes.size() - begin));
        const qsizetype end = semicolon ? static_cast<const char*>(semicolon) - attributes.data() : attributes.size();
        const QByteArrayView pair = attributes.sliced(begin, end - begin);
        begin = end + 1;
        const qsizetype equals = pair.indexOf('=');
        // A pair without '=' is passed over.
        if (equals < 0)
            continue;
        const QByteArrayView tag = MAnnotationText::Trimmed(pair.first(equals));
        for (int rank = 0; rank < bestRank; ++rank) {
            if (tag == QByteArrayView(tags[rank])) {
                best = MAnnotationText::Trimmed(pair.sliced(equals + 1));
                bestRank = rank;
                break;
            }
        }
    }
    return best;
}

// key "value"; key value; ...: the value of the first of `keys` present.
QByteArrayView GtfAttribute(QByteArrayView attributes, const char* const* keys, int keyCount)
{
    // Ranks keys as Gff3Attribute ranks tags. Example: gene_id "G1"; gene_name "ABC"; takes G1 at
    // rank 1, then ABC at rank 0 and stops.
    QByteArrayView best;
    int bestRank = keyCount;
    const qsizetype size = attributes.size();
    qsizetype pos = 0;
    while (pos < size && bestRank > 0) {
        while (pos < size && (attributes[pos] == ' ' || attributes[pos] == ';' || attributes[pos] == '\t'))
            ++pos;
        const qsizetype keyStart = pos;
        while (pos < size && attributes[pos] != ' ' && attributes[pos] != ';' && attributes[pos] != '\t')
            ++pos;
        const QByteArrayView key = attributes.sliced(keyStart, pos - keyStart);
        while (pos < size && (attributes[pos] == ' ' || attributes[pos] == '\t'))
            ++pos;
        QByteArrayView value;
        // A quoted value runs to the closing quote, or to the end when none closes it, so a
        // semicolon inside quotes stays in the value.
        if (pos < size && attributes[pos] == '"') {
            const qsizetype valueStart = ++pos;
            const void* quote = std::memchr(attributes.data() + pos, '"', size_t(size - pos));
            pos = quote ? static_cast<const char*>(quote) - attributes.data() : size;
            value = attributes.sliced(valueStart, pos - valueStart);
            if (pos < size)
                ++pos;
        } else {
            const qsizetype valueStart = pos;
            while (pos < size && attributes[pos] != ';' && attributes[pos] != ' ' && attributes[pos] != '\t')
                ++pos;
            value = attributes.sliced(valueStart, pos - valueStart);
        }
        // Whatever follows the value belongs to it up to the next semicolon.
        const void* semicolon = pos < size ? std::memchr(attributes.data() + pos, ';', size_t(size - pos)) : nullptr;
        // Resuming after that semicolon keeps stray words after a value from being taken for keys.
        pos = semicolon ? static_cast<const char*>(semicolon) - attributes.data() + 1 : size;
        for (int rank = 0; rank < bestRank; ++rank) {
            if (key == QByteArrayView(keys[rank])) {
                best = value;
                bestRank = rank;
                break;
            }
        }
    }
    return best;
}

}  // namespace

CGffReader::CGffReader(bool gtf)
    : mGtf(gtf)
{
}

const IAnnotationReader::Columns& CGffReader::TableColumns() const
{
    return kColumns;
}

void CGffReader::Begin(bool cellsWanted)
{
    mCellsWanted = cellsWanted;
}

QByteArrayView CGffReader::Decoded(QByteArrayView field, int scratch)
{
    // An unchanged field comes back as a view into the line itself, with no copy.
    if (!mEscapes || !field.contains('%'))
        return field;
    // Each cell decodes into its own buffer, so the cells decoded earlier for the same feature
    // stay valid; a returned view lasts until that buffer is decoded into again.
    QByteArray& out = mDecoded.at(size_t(scratch));
    out.resize(field.size());
    qsizetype length = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Only a '%' followed by two hex digits is an escape: "a%3Bb" becomes "a;b", while a lone
        // "%" or "%zz" is kept as it stands.
        if (field[i] == '%' && i + 2 < field.size() && HexValue(field[i + 1]) >= 0 && HexValue(field[i + 2]) >= 0) {
            out[length++] = char(HexValue(field[i + 1]) * 16 + HexValue(field[i + 2]));
            i += 2;
        } else {
            out[length++] = field[i];
        }
    }
    // Decoding only shrinks the field, so sizing the buffer to the input first always leaves room.
    out.resize(length);
    // An escaped byte may leave a character incomplete.
    if (!MTextFile::IsValidUtf8(out))
        out = QString::fromUtf8(out).toUtf8();
    return out;
}

QByteArrayView CGffReader::NameAttribute(QByteArrayView attributes) const
{
    // GTF names still pass through Decoded later, but mEscapes is false for GTF, so they come back
    // unchanged.
    if (mGtf)
        return GtfAttribute(attributes, kGtfNameKeys, int(std::size(kGtfNameKeys)));
    return Gff3Attribute(attributes, kGff3NameTags, int(std::size(kGff3NameTags)));
}

void CGffReader::ReadSequenceRegion(QByteArrayView line, IFeatureSink& sink)
{
    // ##sequence-region seqid start end
    QByteArrayView words[4];
    const int count = MAnnotationText::SplitWords(line, words, 4);
    qint64 end = 0;
    // Decoded reads mEscapes, which would otherwise still hold the previous line's setting.
    mEscapes = !mGtf;
    // Only the end word is read as the length and the start word is not checked; a line without
    // exactly four words, or with an end that is not a whole number, states nothing.
    if (count == 4 && MTextFile::ReadWholeNumber(words[3], &end))
        sink.SequenceLength(Decoded(words[1], kSeqidCell), end);
}

QString CGffReader::ReadLine(QByteArrayView line, qint64 lineNumber, IFeatureSink& sink, bool* stop)
{
    if (MAnnotationText::IsBlankLine(line))
        return QString();
    if (line.startsWith('#')) {
        // Sets *stop for the caller; comment lines and other directives are ignored.
        if (StartsWith(line, "##FASTA"))
            *stop = true;
        else if (StartsWith(line, "##sequence-region"))
            ReadSequenceRegion(line, sink);
        return QString();
    }
    QByteArrayView fields[kFieldCount];
    qint64 start = 0;
    qint64 end = 0;
    // Example: a line of eight fields, a start of 0, or start 500 with end 400 is reported to the
    // sink as skipped, not as an error; this reader never returns a message.
    if (MAnnotationText::SplitTabs(line, fields, kFieldCount) < kFieldCount
        || !MTextFile::ReadWholeNumber(fields[kStartField], &start)
        || !MTextFile::ReadWholeNumber(fields[kEndField], &end) || start < 1 || start > end
        || fields[kSeqidField].isEmpty()) {
        sink.Skipped(lineNumber);
        return QString();
    }
    // The same object serves every line, and its cells are views that the next line's decoding
    // overwrites.
    CAnnotationFeature& feature = mFeature;
    feature.cellCount = kColumns.titleCount;
    // Most lines hold no escape at all.
    mEscapes = !mGtf && line.contains('%');
    feature.cells[kSeqidCell] = Decoded(fields[kSeqidField], kSeqidCell);
    feature.sequence = feature.cells[kSeqidCell];
    feature.start = start;
    feature.end = end;
    // Without cells only the sequence and coordinates are set, which spares the decoding and the
    // attribute search.
    if (!mCellsWanted) {
        sink.Feature(feature);
        return QString();
    }
    feature.cells[kTypeCell] = Decoded(fields[kTypeField], kTypeCell);
    feature.cells[kStrandCell] = Decoded(fields[kStrandField], kStrandCell);
    // An attributes field without any of the name keys gives an empty name cell.
    feature.cells[kNameCell] = Decoded(NameAttribute(fields[kAttributesField]), kNameCell);
    feature.cells[kSourceCell] = Decoded(fields[kSourceField], kSourceCell);
    feature.cells[kScoreCell] = Decoded(fields[kScoreField], kScoreCell);
    feature.cells[kPhaseCell] = Decoded(fields[kPhaseField], kPhaseCell);
    sink.Feature(feature);
    return QString();
}

// Each feature was handed over as its line was read, so nothing is pending at the end.
QString CGffReader::End(IFeatureSink&)
{
    return QString();
}
