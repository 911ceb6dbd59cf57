#include "views/CMarkerFinder.h"

#include "core/CFileData.h"
#include "core/CTable.h"
#include "views/CMarkerData.h"
#include "views/CViewConfig.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Where an entry's marker names are read from; no table for an entry
// without a file or name column.
struct NameSource
{
    const CTable* table = nullptr;
    int rowCount = 0;
    int column = -1;
};

// The marker's data row, or null when its entry has no names to read.
const CTableRecord* RecordOf(const std::vector<NameSource>& sources, const CMarkerData& marker)
{
    if (marker.Entry < 0 || size_t(marker.Entry) >= sources.size())
        return nullptr;
    const NameSource& source = sources[size_t(marker.Entry)];
    if (!source.table || marker.Row < 0 || marker.Row >= source.rowCount)
        return nullptr;
    return &source.table->Row(marker.Row);
}

QByteArrayView NameIn(const CTableRecord& record, int column)
{
    return column < record.Count() ? record.ItemUtf8(column) : QByteArrayView();
}

// How often each byte value occurs in the text. Four counters per value, so
// that runs of one byte do not wait on each other's increments.
std::array<size_t, 256> ByteCounts(std::string_view text)
{
    std::array<std::array<size_t, 256>, 4> counts{};
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        ++counts[0][data[i]];
        ++counts[1][data[i + 1]];
        ++counts[2][data[i + 2]];
        ++counts[3][data[i + 3]];
    }
    for (; i < text.size(); ++i)
        ++counts[0][data[i]];
    std::array<size_t, 256> total{};
    for (size_t value = 0; value < 256; ++value)
        total[value] = counts[0][value] + counts[1][value] + counts[2][value] + counts[3][value];
    return total;
}

void AppendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text.push_back(char(code));
    } else if (code < 0x800) {
        text.push_back(char(0xC0 | (code >> 6)));
        text.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        text.push_back(char(0xE0 | (code >> 12)));
        text.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(char(0x80 | (code & 0x3F)));
    } else {
        text.push_back(char(0xF0 | (code >> 18)));
        text.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        text.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        text.push_back(char(0x80 | (code & 0x3F)));
    }
}

// Appends well-formed UTF-8 case-folded character by character. Most names
// are ASCII and folded a byte at a time; the others are decoded here rather
// than through a QString, which would cost allocations per name.
void AppendFolded(std::string& text, QByteArrayView utf8)
{
    const size_t begin = text.size();
    text.append(utf8.data(), size_t(utf8.size()));
    unsigned char seen = 0;
    for (size_t i = begin; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        seen |= c;
        text[i] = static_cast<char>(static_cast<unsigned char>(c - 'A') < 26 ? c + ('a' - 'A') : c);
    }
    if (seen < 0x80)
        return;
    text.resize(begin);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = size_t(utf8.size());
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > size) {  // not UTF-8: kept as it is
            text.push_back(char(lead));
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (bytes[i + k] & 0x3F);
        AppendUtf8(text, QChar::toCaseFolded(code));
        i += length;
    }
}

}  // namespace

void CMarkerFinder::Build(const CViewConfig& view)
{
    // Fresh containers, so that a smaller view does not keep a larger one's memory.
    *this = CMarkerFinder();

    const int entries = view.Count();
    std::vector<NameSource> sources(size_t(std::max(entries, 0)));
    mFoldedClasses.reserve(sources.size());
    for (int entry = 0; entry < entries; ++entry) {
        std::string& folded = mFoldedClasses.emplace_back();
        AppendFolded(folded, view.ClassName(entry).toUtf8());
        const CFileData* file = view.File(entry);
        const CTable* table = file ? file->Table() : nullptr;
        const int column = file ? file->Config(CFileData::kRoleName) : -1;
        if (table && column >= 0 && column < table->ColumnCount())
            sources[size_t(entry)] = {table, table->RowCount(), column};
    }

    const std::vector<CMarkerData>& markers = view.Markers();
    mNameStart.reserve(markers.size() + 1);
    mEntryOfMarker.reserve(markers.size());
    const auto noEntry = static_cast<int32_t>(mFoldedClasses.size());
    // A map's order is not its files' order, so the rows are read all over
    // memory. Taken a batch at a time, each step for the whole batch, the
    // reads of many rows wait at once instead of one after another.
    constexpr size_t kBatch = 256;
    std::array<const CTableRecord*, kBatch> records;
    std::array<QByteArrayView, kBatch> names;
    for (size_t first = 0; first < markers.size(); first += kBatch) {
        const size_t count = std::min(kBatch, markers.size() - first);
        for (size_t i = 0; i < count; ++i) {
            records[i] = RecordOf(sources, markers[first + i]);
            __builtin_prefetch(records[i]);
        }
        for (size_t i = 0; i < count; ++i) {
            const int32_t entry = markers[first + i].Entry;
            names[i] = records[i] ? NameIn(*records[i], sources[size_t(entry)].column) : QByteArrayView();
            __builtin_prefetch(names[i].data());
        }
        for (size_t i = 0; i < count; ++i) {
            const int32_t entry = markers[first + i].Entry;
            mNameStart.push_back(mNames.size());
            mEntryOfMarker.push_back(entry >= 0 && entry < entries ? entry : noEntry);
            AppendFolded(mNames, names[i]);
            mNames.push_back(kNameEnd);
        }
        // Room for all names at the length of the first ones, and some more:
        // growing the block would copy it.
        if (first == 0)
            mNames.reserve(mNames.size() * markers.size() / count * 9 / 8);
    }
    mNameStart.push_back(mNames.size());
    if (mNames.capacity() > mNames.size() + mNames.size() / 8)
        mNames.shrink_to_fit();
    mByteCount = ByteCounts(mNames);
    mByteCount[static_cast<unsigned char>(kNameEnd)] -= mEntryOfMarker.size();
}

bool CMarkerFinder::Empty() const
{
    return mEntryOfMarker.empty();
}

int CMarkerFinder::MarkerCount() const
{
    return int(mEntryOfMarker.size());
}

std::vector<int> CMarkerFinder::Find(const QString& text) const
{
    std::vector<int> found;
    std::string folded;
    AppendFolded(folded, text.trimmed().toUtf8());
    if (folded.empty() || Empty())
        return found;
    std::vector<int> inside;
    FindInNames(folded, found, inside);
    const std::vector<int> byClass = FindByClass(folded, found, inside);
    found.reserve(found.size() + inside.size() + byClass.size());
    found.insert(found.end(), inside.begin(), inside.end());
    found.insert(found.end(), byClass.begin(), byClass.end());
    return found;
}

size_t CMarkerFinder::MemoryBytes() const
{
    size_t bytes = sizeof(*this) + mNames.capacity() + mNameStart.capacity() * sizeof(size_t)
        + mEntryOfMarker.capacity() * sizeof(int32_t) + mFoldedClasses.capacity() * sizeof(std::string);
    for (const std::string& name : mFoldedClasses)
        bytes += name.capacity();
    return bytes;
}

CMarkerFinder::Needle CMarkerFinder::MakeNeedle(std::string_view text) const
{
    const auto count = [this, text](size_t i) { return mByteCount[static_cast<unsigned char>(text[i])]; };
    Needle needle{text};
    for (size_t i = 1; i < text.size(); ++i) {
        if (count(i) < count(needle.rare))
            needle.rare = i;
    }
    needle.second = needle.rare == 0 && text.size() > 1 ? 1 : 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i != needle.rare && count(i) < count(needle.second))
            needle.second = i;
    }
    return needle;
}

size_t CMarkerFinder::NextOccurrence(const Needle& needle, size_t from) const
{
    const char* data = mNames.data();
    const size_t size = mNames.size();
    const std::string_view text = needle.text;
    if (text.size() > size || from > size - text.size())
        return std::string::npos;
    if (text.size() == 1) {
        const void* hit = std::memchr(data + from, text[0], size - from);
        return hit ? size_t(static_cast<const char*>(hit) - data) : std::string::npos;
    }
    const auto matchesAt = [&](size_t start) { return std::memcmp(data + start, text.data(), text.size()) == 0; };
    // Sixteen places at a time: where the two rare bytes stand (seldom, as
    // they are rare) the whole text is compared. GCC's vector types become
    // the machine's vector instructions on any target.
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const Bytes rare = Bytes{} + static_cast<unsigned char>(text[needle.rare]);
    const Bytes second = Bytes{} + static_cast<unsigned char>(text[needle.second]);
    size_t start = from;
    for (; start + 15 + text.size() <= size; start += 16) {
        Bytes atRare;
        Bytes atSecond;
        std::memcpy(&atRare, data + start + needle.rare, sizeof(Bytes));
        std::memcpy(&atSecond, data + start + needle.second, sizeof(Bytes));
        const auto both = (atRare == rare) & (atSecond == second);
        uint64_t halves[2];
        std::memcpy(halves, &both, sizeof(halves));
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (size_t k = 0; k < sizeof(Bytes); ++k) {
            if (both[k] && matchesAt(start + k))
                return start + k;
        }
    }
    for (; start + text.size() <= size; ++start) {
        if (data[start + needle.rare] == text[needle.rare] && matchesAt(start))
            return start;
    }
    return std::string::npos;
}

size_t CMarkerFinder::MarkerAt(size_t offset, size_t first) const
{
    // Galloping: matches are usually in the next few names, but a rare text
    // may jump far ahead.
    const size_t markers = mEntryOfMarker.size();
    size_t low = first;
    size_t high = first + 1;
    size_t step = 1;
    while (high < markers && mNameStart[high] <= offset) {
        low = high;
        step *= 2;
        high = std::min(low + step, markers);
    }
    const auto after = std::upper_bound(mNameStart.begin() + std::ptrdiff_t(low) + 1,
                                        mNameStart.begin() + std::ptrdiff_t(high), offset);
    return size_t(after - mNameStart.begin()) - 1;
}

void CMarkerFinder::FindInNames(std::string_view text, std::vector<int>& prefixed, std::vector<int>& inside) const
{
    const Needle needle = MakeNeedle(text);
    if (mByteCount[static_cast<unsigned char>(text[needle.rare])] == 0)
        return;

    const char* data = mNames.data();
    const size_t markers = mEntryOfMarker.size();
    size_t marker = 0;
    while (marker < markers) {
        // A name beginning with the text is settled without a search: when
        // most names do, this is the whole cost.
        const size_t begin = mNameStart[marker];
        const size_t end = mNameStart[marker + 1] - 1;
        if (end - begin >= text.size() && data[begin] == text[0]
            && std::memcmp(data + begin, text.data(), text.size()) == 0) {
            prefixed.push_back(int(marker));
            ++marker;
            continue;
        }
        const size_t at = NextOccurrence(needle, begin + 1);
        if (at == std::string::npos)
            break;
        const size_t holder = MarkerAt(at, marker);
        // The first occurrence from here decides: an occurrence running over
        // the name's end means every later one in that name does too.
        if (at + text.size() <= mNameStart[holder + 1] - 1)
            (at == mNameStart[holder] ? prefixed : inside).push_back(int(holder));
        marker = holder + 1;
    }
}

std::vector<int> CMarkerFinder::FindByClass(std::string_view folded, const std::vector<int>& prefixed,
                                            const std::vector<int>& inside) const
{
    std::vector<int> found;
    // One flag more for markers of no entry, which never match.
    std::vector<char> classMatches(mFoldedClasses.size() + 1, 0);
    bool any = false;
    for (size_t entry = 0; entry < mFoldedClasses.size(); ++entry) {
        classMatches[entry] = std::string_view(mFoldedClasses[entry]).find(folded) != std::string_view::npos;
        any = any || classMatches[entry];
    }
    if (!any)
        return found;
    auto nextPrefixed = prefixed.begin();
    auto nextInside = inside.begin();
    const int markers = MarkerCount();
    for (int marker = 0; marker < markers; ++marker) {
        if (!classMatches[size_t(mEntryOfMarker[size_t(marker)])])
            continue;
        while (nextPrefixed != prefixed.end() && *nextPrefixed < marker)
            ++nextPrefixed;
        while (nextInside != inside.end() && *nextInside < marker)
            ++nextInside;
        const bool byName = (nextPrefixed != prefixed.end() && *nextPrefixed == marker)
            || (nextInside != inside.end() && *nextInside == marker);
        if (!byName)
            found.push_back(marker);
    }
    return found;
}
