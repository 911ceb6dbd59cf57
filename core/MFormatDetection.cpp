/*
 * Guesses a data file's format by reading its first lines through CTextLineReader and weighing
 * them against the file name's extension. Detect keeps at most kBytesKept bytes of each line. It
 * returns at once on a LOCUS or ID first line, a ##gff-version 3 line, or a track or browser line.
 * Otherwise it hands the first non-comment line to JudgeFirstDataLine, which either names GTF or
 * GFF3 outright or records an Evidence value. After the loop, that evidence, any other gff-version
 * seen and the extension hint from FormatOfExtension decide the result in a fixed order.
 */
#include "core/MFormatDetection.h"

#include "core/CTextLineReader.h"
#include "core/MAnnotationText.h"
#include "core/MSourceFormat.h"
#include "core/MTextFile.h"

#include <QFileInfo>

#include <algorithm>

namespace MFormatDetection {

using MAnnotationText::HasFirstWord;
using MAnnotationText::IsBlank;

namespace {

// Lines read before the content is taken to show nothing, and bytes kept of
// each: enough for the comments and directives that head a file.
constexpr int kLinesRead = 200;
constexpr qsizetype kBytesKept = 4096;

// Maps a suffix without its dot to an MSourceFormat code; FormatOfExtension compares without
// regard to letter case, so "GFF" matches too.
struct ExtensionFormat {
    const char* suffix;
    int format;
};
// The plain text extensions are listed so that .txt, .tsv, .csv and .tab give a hint of kText,
// which in Detect outranks any BED- or GFF-looking evidence.
const ExtensionFormat kExtensions[] = {
    {"txt", MSourceFormat::kText},    {"tsv", MSourceFormat::kText},        {"csv", MSourceFormat::kText},
    {"tab", MSourceFormat::kText},    {"gff", MSourceFormat::kGff3},        {"gff3", MSourceFormat::kGff3},
    {"gtf", MSourceFormat::kGtf},     {"bed", MSourceFormat::kBed},         {"gb", MSourceFormat::kGenBank},
    {"gbk", MSourceFormat::kGenBank}, {"gbff", MSourceFormat::kGenBank},    {"genbank", MSourceFormat::kGenBank},
    {"embl", MSourceFormat::kEmbl},   {"emb", MSourceFormat::kEmbl},
};

// ASCII letters, digits and underscore only; any byte above 0x7F counts as a non-word character.
bool IsWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// True when the field, once spaces and tabs at its ends are dropped, is nothing but ASCII digits;
// a sign makes it false, and the value read is discarded.
bool IsWhole(QByteArrayView field)
{
    qint64 value = 0;
    return MTextFile::ReadWholeNumber(field, &value);
}

// key "value": GTF's attributes.
bool HasGtfAttributes(QByteArrayView attributes)
{
    // Only the first attribute is checked: leading blanks, a non-empty word key, one or more
    // spaces, then an opening quote. For gene_id "g1"; the result is true, while ID=g1 stops at
    // '=' and gives false.
    qsizetype pos = 0;
    while (pos < attributes.size() && IsBlank(attributes[pos]))
        ++pos;
    const qsizetype keyStart = pos;
    while (pos < attributes.size() && IsWordCharacter(attributes[pos]))
        ++pos;
    // The key must be followed by a space in particular; a tab, another character or the end of
    // the text rejects it.
    if (pos == keyStart || pos >= attributes.size() || attributes[pos] != ' ')
        return false;
    while (pos < attributes.size() && attributes[pos] == ' ')
        ++pos;
    return pos < attributes.size() && attributes[pos] == '"';
}

// tag=value: GFF3's attributes.
bool HasGff3Attributes(QByteArrayView attributes)
{
    // Only the first tag is checked: leading spaces, then a non-empty run of word characters, '.',
    // '-' or '%' that must end at '='. ID=gene1;Name=x passes, while gene_id "g1" stops at the
    // space and fails.
    qsizetype pos = 0;
    while (pos < attributes.size() && attributes[pos] == ' ')
        ++pos;
    const qsizetype tagStart = pos;
    while (pos < attributes.size() && (IsWordCharacter(attributes[pos]) || attributes[pos] == '.'
                                       || attributes[pos] == '-' || attributes[pos] == '%'))
        ++pos;
    return pos > tagStart && pos < attributes.size() && attributes[pos] == '=';
}

// How a first data line that proved no format looked; it is weighed only after the loop, where the
// extension can overrule it.
enum Evidence { kNothing, kLooksLikeBed, kLooksLikeGff };

// What the first feature line of a file shows: a format for certain, or
// kText with *evidence set to what it looks like.
int JudgeFirstDataLine(QByteArrayView line, Evidence* evidence)
{
    // BED-like needs three or more fields with whole numbers in the second and third; GFF-like
    // needs exactly nine with whole numbers in the fourth and fifth.
    QByteArrayView fields[9];
    const int count = MAnnotationText::SplitTabs(line, fields, 9);
    const bool bedLike = count >= 3 && !fields[0].isEmpty() && IsWhole(fields[1]) && IsWhole(fields[2]);
    const bool gffLike = count == 9 && !fields[0].isEmpty() && IsWhole(fields[3]) && IsWhole(fields[4]);
    // When the attributes settle nothing, BED-likeness wins over GFF-likeness in *evidence, so
    // nine fields with whole numbers in fields 2 to 5 count as BED.
    if (gffLike && HasGtfAttributes(fields[8]))
        return MSourceFormat::kGtf;
    if (gffLike && HasGff3Attributes(fields[8]))
        return MSourceFormat::kGff3;
    *evidence = bedLike ? kLooksLikeBed : gffLike ? kLooksLikeGff : kNothing;
    return MSourceFormat::kText;
}

}  // namespace

// A linear scan of kExtensions. It returns -1 so that callers can tell "no hint" from kText (0),
// which .txt and the like give.
int FormatOfExtension(const QString& suffix)
{
    for (const ExtensionFormat& extension : kExtensions) {
        if (suffix.compare(QLatin1String(extension.suffix), Qt::CaseInsensitive) == 0)
            return extension.format;
    }
    return -1;
}

int Detect(const QString& filePath)
{
    const int hint = FormatOfExtension(QFileInfo(filePath).suffix());
    const int fallback = hint >= 0 ? hint : MSourceFormat::kText;
    CTextLineReader reader(filePath);
    // An unreadable file is judged by its extension alone, or as plain text when the extension is
    // unknown.
    if (!reader.Open())
        return fallback;

    QByteArray line;
    // Gathers the pieces of one line into `line` but stops adding at kBytesKept bytes, so even a
    // huge single line costs at most that much memory; later pieces are ignored.
    const auto keep = [&line](QByteArrayView piece) {
        if (line.size() < kBytesKept)
            line.append(piece.first(std::min(piece.size(), kBytesKept - line.size())));
    };
    bool firstLine = true;
    int gffVersion = 0;
    Evidence evidence = kNothing;
    // Blank and comment lines count toward kLinesRead too, so a header of 200 comment lines ends
    // the search with no evidence.
    for (int read = 0; read < kLinesRead; ++read) {
        line.clear();
        // A false return from ScanLine stops reading, and whatever has been learned so far
        // decides.
        if (!reader.ScanLine(keep))
            break;
        if (MAnnotationText::IsBlankLine(line))
            continue;
        // Only the first non-blank line can mark GenBank or EMBL; a LOCUS line that comes after a
        // comment does not count.
        if (firstLine) {
            firstLine = false;
            if (line.startsWith("LOCUS "))
                return MSourceFormat::kGenBank;
            if (line.startsWith("ID   "))
                return MSourceFormat::kEmbl;
        }
        if (HasFirstWord(line, "##gff-version")) {
            // The version is the number after the 13 characters of "##gff-version". A value of
            // "3.1.1" reads as 3 and settles GFF3; any other version is remembered and reading
            // goes on.
            gffVersion = int(MTextFile::LeadingInteger(QByteArrayView(line).sliced(13)));
            if (gffVersion == 3)
                return MSourceFormat::kGff3;
            continue;
        }
        // Other lines starting with #, including other ## directives, are skipped as comments.
        if (line.startsWith('#'))
            continue;
        if (HasFirstWord(line, "track") || HasFirstWord(line, "browser"))
            return MSourceFormat::kBed;
        // Only the first non-comment line is judged as data; whatever it shows, the loop ends
        // here.
        const int format = JudgeFirstDataLine(line, &evidence);
        if (format != MSourceFormat::kText)
            return format;
        break;
    }
    // Precedence after the loop: GFF-looking with a version-2 directive gives GTF, then the
    // extension, then BED or GFF evidence, then plain text. For example, chr1<tab>10<tab>20 in a
    // .tsv gives kText because the hint outranks kLooksLikeBed, while the same line in a .dat file
    // gives BED.
    if (evidence == kLooksLikeGff && gffVersion == 2)
        return MSourceFormat::kGtf;
    if (hint >= 0)
        return hint;
    if (evidence == kLooksLikeBed)
        return MSourceFormat::kBed;
    if (evidence == kLooksLikeGff)
        return MSourceFormat::kGff3;
    return MSourceFormat::kText;
}

}  // namespace MFormatDetection
