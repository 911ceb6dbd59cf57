/*
 * Byte-level helpers over a line view; every view they return points into the given line, so that
 * line must outlive them.
 */
#include "core/MAnnotationText.h"

#include <algorithm>
#include <cstring>

namespace MAnnotationText {

bool IsBlankLine(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return IsBlank(c); });
}

bool HasFirstWord(QByteArrayView line, const char* word)
{
    const QByteArrayView w(word);
    // For the word "gene", the lines "gene" and "gene\tx" match but "genes" does not.
    return line.startsWith(w) && (line.size() == w.size() || IsBlank(line[w.size()]));
}

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // An all-blank text gives an empty view.
    return text.sliced(begin, end - begin);
}

int SplitWords(QByteArrayView line, QByteArrayView* words, int most)
{
    int count = 0;
    qsizetype pos = 0;
    // Words past `most` are left unread.
    while (count < most) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos >= line.size())
            break;
        const qsizetype begin = pos;
        while (pos < line.size() && !IsBlank(line[pos]))
            ++pos;
        words[count++] = line.sliced(begin, pos - begin);
    }
    return count;
}

int SplitTabs(QByteArrayView line, QByteArrayView* fields, int most)
{
    int count = 0;
    qsizetype begin = 0;
    // The last slot is kept for the rest: with most 2, "a\tb\tc" gives "a" and "b\tc"; an empty
    // line gives one empty field.
    while (count < most - 1 && begin < line.size()) {
        const void* tab = std::memchr(line.data() + begin, '\t', size_t(line.size() - begin));
        if (!tab)
            break;
        const qsizetype end = static_cast<const char*>(tab) - line.data();
        fields[count++] = line.sliced(begin, end - begin);
        begin = end + 1;
    }
    // A trailing tab leaves an empty last field.
    fields[count++] = line.sliced(begin);
    return count;
}

}  // namespace MAnnotationText
