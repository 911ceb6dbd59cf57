/*
 * Turns a feature location such as complement(join(3..7,12..20)) into a list of base ranges. Parse
 * strips blanks and line breaks, then a scanner walks the text once, alternating between reading a
 * part and reading a "," or ")". Operators it opens are kept on a stack so that each part learns
 * whether an odd number of complements enclose it, and parts naming another entry are marked
 * remote. Failures come back as a reason phrase, success as an empty string.
 */
#include "core/MFeatureLocation.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace MFeatureLocation {

namespace {

// Base numbers saturate here: far beyond any location, far from wrapping
// when sequences are added up.
constexpr qint64 kLargestBase = qint64(1) << 62;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters, digits and the punctuation of accession numbers and operators.
bool IsNameCharacter(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '-';
}

// Owns the compacted text and a cursor into it; one Parse per scanner.
class CLocationScanner
{
public:
    explicit CLocationScanner(std::string text)
        : mText(std::move(text))
    {
    }

    QString Parse(std::vector<Part>* parts);

private:
    bool AtEnd() const { return mPos >= mText.size(); }
    char Current() const { return mText[mPos]; }
    bool ReadNumber(qint64* value);
    // One position: <a, >a, a, a.b or (a.b); its smallest and largest base.
    bool ReadPosition(qint64* low, qint64* high);
    // A base range, single base or site; fails with a reason.
    QString ReadPart(Part* part);
    // Passes over the contents of gap(...), up to and including ")".
    QString SkipGap();

    std::string mText;
    size_t mPos = 0;
};

bool CLocationScanner::ReadNumber(qint64* value)
{
    if (AtEnd() || !IsDigit(Current()))
        return false;
    qint64 number = 0;
    while (!AtEnd() && IsDigit(Current())) {
        const int digit = Current() - '0';
        // Saturates instead of wrapping: the test keeps number * 10 + digit at or below
        // kLargestBase, and once there it stays there for every further digit.
        number = number > (kLargestBase - digit) / 10 ? kLargestBase : number * 10 + digit;
        ++mPos;
    }
    *value = number;
    return true;
}

bool CLocationScanner::ReadPosition(qint64* low, qint64* high)
{
    // The < and > marks of a partial end are passed over and not kept.
    if (!AtEnd() && (Current() == '<' || Current() == '>'))
        ++mPos;
    const bool bracketed = !AtEnd() && Current() == '(';
    if (bracketed)
        ++mPos;
    if (!ReadNumber(low))
        return false;
    *high = *low;
    // A single dot (not the two of a range): a base somewhere in low.high.
    if (mPos + 1 < mText.size() && Current() == '.' && mText[mPos + 1] != '.') {
        ++mPos;
        if (!ReadNumber(high))
            return false;
    }
    // A bracketed position needs its ")": "(5.9" fails.
    if (bracketed) {
        if (AtEnd() || Current() != ')')
            return false;
        ++mPos;
    }
    if (!AtEnd() && (Current() == '<' || Current() == '>'))
        ++mPos;
    // So "9.3" reads as bases 3 to 9.
    if (*low > *high)
        std::swap(*low, *high);
    return true;
}

QString CLocationScanner::ReadPart(Part* part)
{
    qint64 low = 0;
    qint64 high = 0;
    if (!ReadPosition(&low, &high))
        return AtEnd() ? QStringLiteral("is cut off") : QStringLiteral("has a part that is not a base number");
    part->start = low;
    part->end = high;
    // Both ends widen the part: "7..3" gives start 3, end 7, and a site "5^6" gives start 5, end
    // 6.
    const bool range = mText.compare(mPos, 2, "..") == 0;
    if (range || (!AtEnd() && Current() == '^')) {
        mPos += range ? 2 : 1;
        if (!ReadPosition(&low, &high))
            return AtEnd() ? QStringLiteral("is cut off") : QStringLiteral("has a part that is not a base number");
        part->start = std::min(part->start, low);
        part->end = std::max(part->end, high);
    }
    // Numbers are never negative, so this catches base 0 only.
    if (part->start < 1)
        return QStringLiteral("has the base 0, which no sequence has");
    return QString();
}

QString CLocationScanner::SkipGap()
{
    // gap(), gap(100), gap(unk100): a gap is no part of the feature.
    while (!AtEnd() && Current() != ')') {
        // Only name characters may stand inside, so "gap(1,2)" is refused.
        if (!IsNameCharacter(Current()))
            return QStringLiteral("has a gap that is not a length");
        ++mPos;
    }
    if (AtEnd())
        return QStringLiteral("is cut off");
    ++mPos;
    return QString();
}

QString CLocationScanner::Parse(std::vector<Part>* parts)
{
    parts->clear();
    if (mText.empty())
        return QStringLiteral("is empty");
    // Open operators, innermost last: true for complement.
    std::vector<bool> open;
    // Complements nest by parity: complement(complement(1..5)) gives forward parts.
    int complements = 0;
    bool expectPart = true;
    for (;;) {
        if (expectPart) {
            if (AtEnd())
                return QStringLiteral("is cut off");
            Part part;
            // A letter starts either an operator or an entry name followed by ":".
            if (IsLetter(Current())) {
                const size_t nameStart = mPos;
                while (!AtEnd() && IsNameCharacter(Current()))
                    ++mPos;
                const std::string_view name(mText.data() + nameStart, mPos - nameStart);
                if (AtEnd())
                    return QStringLiteral("is cut off");
                // For example "AB1.1:5..9" gives a remote part, its strand still taken from the
                // enclosing operators.
                if (Current() == ':') {  // on another entry
                    ++mPos;
                    if (QString reason = ReadPart(&part); !reason.isEmpty())
                        return reason;
                    part.remote = true;
                    part.complement = complements % 2 != 0;
                    parts->push_back(part);
                    expectPart = false;
                    continue;
                }
                if (Current() != '(')
                    return QStringLiteral("has the unknown text \"%1\"").arg(QString::fromLatin1(name));
                ++mPos;
                // SkipGap consumes the ")" itself and nothing goes on the stack, so a gap adds no
                // part and leaves the nesting as it was.
                if (name == "gap") {
                    if (QString reason = SkipGap(); !reason.isEmpty())
                        return reason;
                    expectPart = false;
                    continue;
                }
                const bool complement = name == "complement";
                // join, order and bond are treated alike: only their nesting counts.
                if (!complement && name != "join" && name != "order" && name != "bond")
                    return QStringLiteral("has the unknown operator \"%1\"").arg(QString::fromLatin1(name));
                open.push_back(complement);
                complements += complement ? 1 : 0;
                continue;
            }
            if (QString reason = ReadPart(&part); !reason.isEmpty())
                return reason;
            part.complement = complements % 2 != 0;
            parts->push_back(part);
            expectPart = false;
            continue;
        }
        // The text may end after a part only once every operator is closed: "join(1..5" is cut
        // off.
        if (AtEnd())
            return open.empty() ? QString() : QStringLiteral("is cut off");
        const char c = Current();
        ++mPos;
        // A comma is accepted at any depth, including outside every operator, as in "1..5,6..9".
        if (c == ',') {
            expectPart = true;
        } else if (c == ')') {
            if (open.empty())
                return QStringLiteral("has a \")\" that closes nothing");
            // Closing a complement undoes its count, so later parts read forward again.
            complements -= open.back() ? 1 : 0;
            open.pop_back();
        } else {
            return QStringLiteral("has \"%1\" where a \",\" or \")\" belongs").arg(QLatin1Char(c));
        }
    }
}

}  // namespace

QString Parse(QByteArrayView location, std::vector<Part>* parts)
{
    std::string text;
    text.reserve(size_t(location.size()));
    // Blanks and line breaks are dropped anywhere, so a location wrapped over several lines reads
    // whole and "1 .. 5" reads as "1..5".
    for (const char c : location) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            text.push_back(c);
    }
    return CLocationScanner(std::move(text)).Parse(parts);
}

}  // namespace MFeatureLocation
