#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CViewConfig;

// The index behind the map window's find bar: finds the markers of a view's
// last build by name or class as the user types, ignoring letter case.
//
// All names, case-folded to UTF-8, lie in one block in map order, each ended
// by a newline; a search is one pass over that block, so the matches come
// out in map order without sorting. A million markers of short names take
// about 20 MB. The index keeps no reference to the view: it answers from
// what Build() read until the next Build(). Find() changes nothing, so
// threads may share one index.
class CMarkerFinder
{
public:
    // Indexes the markers of the view's last build (view.Markers(), indices
    // into it): each marker's name read from its data row, and its entry's
    // class name. Replaces any earlier index.
    void Build(const CViewConfig& view);
    bool Empty() const;        // nothing indexed
    int MarkerCount() const;   // markers indexed
    // The markers matching the text, ignoring letter case: first those whose
    // name begins with it, then those whose name contains it elsewhere, then
    // those whose class begins with or contains it (each marker once, in the
    // first group it falls in); within a group in map order (ascending index).
    // Spaces around the text are dropped; empty text (or only spaces)
    // matches nothing. Letter case is Unicode simple case folding
    // (QChar::toCaseFolded), so "ΣΊΣΥΦΟΣ" finds "Σίσυφος".
    std::vector<int> Find(const QString& text) const;
    // Bytes the index holds (for the benchmark's memory figure).
    size_t MemoryBytes() const;

private:
    // Marks the end of each name in mNames: the find bar takes one line, and
    // a line-based data file has none in its cells. A hit running over a
    // name's end is dropped, so a name that holds one still matches right.
    static constexpr char kNameEnd = '\n';

    // A text to search for, with the two of its bytes least often in the
    // names: only where both stand is the whole text compared.
    struct Needle
    {
        std::string_view text;
        size_t rare = 0;    // index of its rarest byte
        size_t second = 0;  // of the next rarest; the same for a text of one byte
    };
    Needle MakeNeedle(std::string_view text) const;
    // The first place at or after `from` where the needle lies in mNames (it
    // may run over a name's end), or npos.
    size_t NextOccurrence(const Needle& needle, size_t from) const;
    // The marker whose name (with its end mark) holds the byte at `offset`,
    // searching forward from marker `first`, whose name begins at or before it.
    size_t MarkerAt(size_t offset, size_t first) const;
    // The markers whose name begins with the text (folded, UTF-8) and those
    // whose name holds it elsewhere, each in map order.
    void FindInNames(std::string_view text, std::vector<int>& prefixed, std::vector<int>& inside) const;
    // The markers whose class holds the folded text and which are in neither
    // of the name groups (both in map order), in map order.
    std::vector<int> FindByClass(std::string_view folded, const std::vector<int>& prefixed,
                                 const std::vector<int>& inside) const;

    std::string mNames;
    // Where each marker's name begins in mNames, plus one past the last end
    // mark: name i is [mNameStart[i], mNameStart[i + 1] - 1).
    std::vector<size_t> mNameStart;
    // Each marker's entry, or mFoldedClasses.size() for a marker of none.
    std::vector<int32_t> mEntryOfMarker;
    // Each entry's class, folded as the names are.
    std::vector<std::string> mFoldedClasses;
    // How often each byte value occurs in the names, to search by a text's rarest byte.
    std::array<size_t, 256> mByteCount{};
};
