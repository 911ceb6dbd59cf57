/*
 * Low-level text handling for delimited data files. It splits a line into fields (by tab, by comma
 * with quoting, or not at all), guesses the separator from a file's first line, and classes a cell
 * as integer, real or text. It also reads leading or whole integers with saturation instead of
 * overflow, formats locations with K and M, and checks UTF-8. SplitUtf8 does the splitting and
 * SplitExt wraps it for QString lines. Both LeadingInteger forms share one template that reads
 * through AsciiAt.
 */
#include "core/MTextFile.h"

#include "core/CTextLineReader.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace MTextFile {

namespace {

constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
constexpr qint64 kInt64Min = std::numeric_limits<qint64>::min();

// Any unit at or above 0x80 becomes 0x7F, which no parser here accepts, so a non-ASCII character
// ends a number.
template <typename Char>
inline char AsciiAt(const Char* text, qsizetype i)
{
    const auto c = static_cast<unsigned>(text[i]);
    return c < 0x80 ? char(c) : '\x7f';
}

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// NaN fails the first test and gives 0; +infinity and values of 2^63 or more give the maximum;
// values below -2^63 give the minimum.
qint64 SaturatingFromDouble(double value)
{
    // 2^63 is exact in double; anything at or above it does not fit.
    if (!(value < 9223372036854775808.0))
        return value > 0 ? kInt64Max : 0;
    if (value < -9223372036854775808.0)
        return kInt64Min;
    return qint64(value);  // truncates toward zero
}

template <typename Char>
qint64 LeadingIntegerOf(const Char* text, qsizetype length)
{
    // Reads, after leading spaces or tabs, an optional sign, digits and an optional fraction,
    // stopping at the first other character. "12abc" gives 12 and "abc" gives 0.
    qsizetype i = 0;
    while (i < length && (AsciiAt(text, i) == ' ' || AsciiAt(text, i) == '\t'))
        ++i;
    const qsizetype numberStart = i;
    bool negative = false;
    if (i < length && (AsciiAt(text, i) == '+' || AsciiAt(text, i) == '-')) {
        negative = AsciiAt(text, i) == '-';
        ++i;
    }
    qint64 magnitude = 0;
    bool saturated = false;
    bool anyDigit = false;
    for (; i < length && IsAsciiDigit(AsciiAt(text, i)); ++i) {
        anyDigit = true;
        const int digit = AsciiAt(text, i) - '0';
        // The check comes before the multiply: once another digit would pass INT64_MAX, later
        // digits are dropped and `saturated` records it.
        if (magnitude > (kInt64Max - digit) / 10)
            saturated = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    // Fraction digits count as digits but never change the result, so "7.9" gives 7 and ".5" gives
    // 0.
    if (i < length && AsciiAt(text, i) == '.') {
        ++i;
        for (; i < length && IsAsciiDigit(AsciiAt(text, i)); ++i)
            anyDigit = true;
    }
    if (!anyDigit)
        return 0;
    // An exponent changes the value; only then read the number as a double.
    if (i + 1 < length && (AsciiAt(text, i) == 'e' || AsciiAt(text, i) == 'E')) {
        qsizetype e = i + 1;
        if (e < length && (AsciiAt(text, e) == '+' || AsciiAt(text, e) == '-'))
            ++e;
        if (e < length && IsAsciiDigit(AsciiAt(text, e))) {
            while (e < length && IsAsciiDigit(AsciiAt(text, e)))
                ++e;
            std::string number;
            number.reserve(size_t(e - numberStart));
            for (qsizetype k = numberStart; k < e; ++k)
                number.push_back(AsciiAt(text, k));
            return SaturatingFromDouble(std::strtod(number.c_str(), nullptr));
        }
    }
    // Without an exponent, a saturated magnitude becomes INT64_MAX or INT64_MIN according to the
    // sign.
    if (saturated)
        return negative ? kInt64Min : kInt64Max;
    return negative ? -magnitude : magnitude;
}

// Copies the field that starts at `pos` of a comma line to `out` (advanced
// past it); returns the position after the field (at a comma or the line end).
qsizetype CopyCsvField(QByteArrayView line, qsizetype pos, char** out)
{
    const char* data = line.data();
    const qsizetype length = line.size();
    const auto copy = [out](const char* from, qsizetype count) {
        std::memcpy(*out, from, size_t(count));
        *out += count;
    };
    if (pos >= length)
        return length;
    // A quoted field is copied one stretch at a time, each stretch with its closing quote, and
    // that quote is taken back unless it is doubled. For "a""b",x this copies a" then b", drops
    // the last quote to give a"b, and returns at the comma.
    if (data[pos] == '"') {
        ++pos;
        for (;;) {
            const void* quote = std::memchr(data + pos, '"', size_t(length - pos));
            if (!quote) {  // open quote: the field runs to the line end
                copy(data + pos, length - pos);
                return length;
            }
            const qsizetype q = static_cast<const char*>(quote) - data;
            copy(data + pos, q - pos + 1);  // with one quote...
            if (q + 1 < length && data[q + 1] == '"') {
                pos = q + 2;  // ...which a doubled quote keeps
                continue;
            }
            --*out;  // ...which a closing quote does not
            pos = q + 1;
            break;
        }
    }
    // Plain field, or what follows a closing quote: kept up to the next comma.
    if (pos >= length)
        return length;
    // Text that follows a closing quote, up to the comma, is appended, so "ab"cd gives abcd.
    const void* comma = std::memchr(data + pos, ',', size_t(length - pos));
    const qsizetype end = comma ? static_cast<const char*>(comma) - data : length;
    copy(data + pos, end - pos);
    return end;
}

}  // namespace

int SplitUtf8(QByteArrayView line, int separatorType, int maximumFieldCount,
              QByteArray* cellBytes, std::vector<quint32>* cellEnds)
{
    // Fields are written back to back into cellBytes, and cellEnds holds each field's end offset;
    // field k spans from cellEnds[k-1] (0 for the first) to cellEnds[k].
    Q_ASSERT(cellBytes && cellEnds);
    cellEnds->clear();
    // Fields never hold more than the line: separators and quotes only drop out.
    cellBytes->resize(line.size());
    char* const outStart = cellBytes->data();
    char* out = outStart;
    const auto endField = [&] { cellEnds->push_back(quint32(out - outStart)); };
    // A maximumFieldCount of 0 or less means no limit. With a limit, splitting stops after that
    // many fields and the rest of the line is dropped, not merged into the last field.
    const auto limitReached = [&] {
        return maximumFieldCount > 0 && qsizetype(cellEnds->size()) >= maximumFieldCount;
    };
    const char* data = line.data();
    const qsizetype length = line.size();

    if (separatorType == kSeparatorTab) {
        qsizetype pos = 0;
        for (;;) {
            // An empty line gives one empty field, and a line ending in a tab gives a final empty
            // field: "a<tab>" splits into "a" and "".
            const void* tab = length > pos ? std::memchr(data + pos, '\t', size_t(length - pos)) : nullptr;
            const qsizetype end = tab ? static_cast<const char*>(tab) - data : length;
            if (end > pos) {
                std::memcpy(out, data + pos, size_t(end - pos));
                out += end - pos;
            }
            endField();
            if (!tab || limitReached())
                break;
            pos = end + 1;
        }
    } else if (separatorType == kSeparatorComma) {
        qsizetype pos = 0;
        for (;;) {
            pos = CopyCsvField(line, pos, &out);
            endField();
            if (pos >= length || limitReached())
                break;
            ++pos;  // skip the comma; a comma at the line end gives one more empty field
        }
    } else {
        // With no separator the whole line is one field.
        if (length > 0)
            std::memcpy(out, data, size_t(length));
        out += length;
        endField();
    }
    // The buffer shrinks to the bytes actually written, which dropped separators and quotes make
    // fewer than the line's.
    cellBytes->resize(out - outStart);
    return int(cellEnds->size());
}

int CheckType(const QString& filePath, int minimumFieldCount)
{
    CTextLineReader reader(filePath);
    if (!reader.Open())
        return kSeparatorNone;
    qint64 tabs = 0;
    qint64 commas = 0;
    qint64 lineLength = 0;
    bool hasNul = false;
    // Only the first line is examined; tabs and commas are counted across all of its pieces,
    // quoted commas included.
    const bool hasLine = reader.ScanLine([&](QByteArrayView piece) {
        lineLength += piece.size();
        const char* p = piece.data();
        if (std::memchr(p, '\0', size_t(piece.size())))
            hasNul = true;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            tabs += p[i] == '\t';
            commas += p[i] == ',';
        }
    });
    // No line, an empty first line or any NUL byte gives no separator.
    if (!hasLine || lineLength == 0 || hasNul)
        return kSeparatorNone;
    // Tabs win over commas. n separators give n + 1 fields, so with a minimumFieldCount of 3 a
    // line needs two tabs, or failing that two commas.
    if (tabs + 1 >= minimumFieldCount)
        return kSeparatorTab;
    if (commas + 1 >= minimumFieldCount)
        return kSeparatorComma;
    return kSeparatorNone;
}

QStringList SplitExt(const QString& line, int separatorType, int maximumFieldCount)
{
    const QByteArray utf8 = line.toUtf8();
    QByteArray bytes;
    std::vector<quint32> ends;
    // The field limit applies only to tab lines; comma lines are always split in full.
    const int limit = separatorType == kSeparatorTab ? maximumFieldCount : 0;
    const int count = SplitUtf8(utf8, separatorType, limit, &bytes, &ends);
    QStringList fields;
    fields.reserve(count);
    quint32 begin = 0;
    for (const quint32 end : ends) {
        fields.append(QString::fromUtf8(bytes.constData() + begin, qsizetype(end - begin)));
        begin = end;
    }
    return fields;
}

int StringType(QStringView s)
{
    const QStringView text = s.trimmed();
    // After trimming, the text must be an optional sign, digits, an optional fraction and an
    // optional exponent with at least one digit; anything left over means text. "1e5" passes,
    // while "1e" and "." are text.
    qsizetype i = 0;
    const qsizetype length = text.size();
    if (i < length && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool anyDigit = false;
    while (i < length && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
        anyDigit = true;
    }
    if (i < length && text[i] == u'.') {
        ++i;
        while (i < length && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
            anyDigit = true;
        }
    }
    if (anyDigit && i < length && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < length && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        if (e < length && text[e] >= u'0' && text[e] <= u'9') {
            while (e < length && text[e] >= u'0' && text[e] <= u'9')
                ++e;
            i = e;
        }
    }
    if (!anyDigit || i != length)
        return kDataTypeText;
    bool ok = false;
    // QLocale::c() reads '.' as the decimal point whatever the system locale.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!std::isfinite(value))
        return kDataTypeReal;  // numeric, but beyond any integer
    // Integer means a whole value in 32-bit int range: "3.0" and "2e3" are integers, while
    // "2147483648" and "0.5" are real.
    if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::trunc(value))
        return kDataTypeInteger;
    return kDataTypeReal;
}

QList<int> SplitIntegers(const QString& s, const QString& separator)
{
    // An empty separator reads the whole string as one value. Each piece gives its leading integer
    // (0 when it has none), clamped to int range, so "5,x,9e9" split by "," gives 5, 0,
    // 2147483647.
    const QStringList pieces = separator.isEmpty() ? QStringList{s} : s.split(separator);
    QList<int> values;
    values.reserve(pieces.size());
    for (const QString& piece : pieces) {
        const qint64 value = LeadingInteger(QStringView(piece));
        values.append(int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max())));
    }
    return values;
}

QString LocateString(qint64 location)
{
    // "0.0###..." patterns: one decimal always, more only when not trailing zeros.
    const auto format = [](double value, int maxDecimals) {
        QString text = QString::number(value, 'f', maxDecimals);
        const qsizetype point = text.indexOf(u'.');
        qsizetype keep = text.size();
        while (keep > point + 2 && text[keep - 1] == u'0')
            --keep;
        text.truncate(keep);
        return text;
    };
    // For example, 1234567 gives 1.234567M, 2000000 gives 2.0M, 1500 gives 1.5K and 42 gives 42.0.
    if (location >= 1000000)
        return format(double(location) / 1000000.0, 6) + u'M';
    if (location >= 1000)
        return format(double(location) / 1000.0, 3) + u'K';
    return format(double(location), 1);
}

qint64 LeadingInteger(QByteArrayView utf8)
{
    return LeadingIntegerOf(utf8.data(), utf8.size());
}

qint64 LeadingInteger(QStringView text)
{
    return LeadingIntegerOf(text.utf16(), text.size());
}

bool IsDigitsOnly(QByteArrayView utf8)
{
    // An empty view counts as digits only.
    for (const char c : utf8) {
        if (!IsAsciiDigit(c))
            return false;
    }
    return true;
}

bool IsValidUtf8(QByteArrayView utf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        // Data files are mostly ASCII: skip it eight bytes at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            // A word with any high bit set holds a non-ASCII byte, so the bytes are then checked
            // one at a time from the start of that word.
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Lead bytes C0, C1 and F5 to FF fail in the else branch, as do stray continuation bytes
        // 80 to BF.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                low = 0xA0;  // overlong
            else if (c == 0xED)
                high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                low = 0x90;  // overlong
            else if (c == 0xF4)
                high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        // A sequence cut off by the end of the data is invalid: the lead byte at i needs bytes up
        // to i + extra.
        if (i + extra >= n)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= extra; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

QByteArrayView WellFormedUtf8(QByteArrayView utf8, QByteArray* scratch)
{
    // Valid input is returned as it is, without a copy. Otherwise it passes through QString, which
    // replaces bad sequences, and the result views *scratch, which must outlive it.
    if (IsValidUtf8(utf8))
        return utf8;
    *scratch = QString::fromUtf8(utf8).toUtf8();
    return *scratch;
}

bool ReadWholeNumber(QByteArrayView text, qint64* value)
{
    // Only spaces and tabs are trimmed, and what remains must be ASCII digits alone, with no sign.
    // Too many digits saturate at INT64_MAX instead of failing. Empty or blank text is refused and
    // *value is left untouched.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (begin == end)
        return false;
    qint64 number = 0;
    for (qsizetype i = begin; i < end; ++i) {
        if (!IsAsciiDigit(text[i]))
            return false;
        const int digit = text[i] - '0';
        number = number > (kInt64Max - digit) / 10 ? kInt64Max : number * 10 + digit;
    }
    *value = number;
    return true;
}

}  // namespace MTextFile
