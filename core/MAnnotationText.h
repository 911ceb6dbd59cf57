#pragma once

#include <QByteArrayView>

// The small text steps the annotation format readers and the format
// detection share. Lines are UTF-8 bytes without their line end; blanks are
// spaces and tabs.
namespace MAnnotationText {

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line holds nothing but blanks.
bool IsBlankLine(QByteArrayView line);
// The line starts with `word`, followed by a blank or the line end.
bool HasFirstWord(QByteArrayView line, const char* word);
QByteArrayView Trimmed(QByteArrayView text);
// The words of a line (split at runs of blanks), at most `most` of them;
// returns how many.
int SplitWords(QByteArrayView line, QByteArrayView* words, int most);
// The tab-separated fields of a line, at most `most`: the last one runs to
// the line end, tabs and all. Returns how many (at least 1).
int SplitTabs(QByteArrayView line, QByteArrayView* fields, int most);

}  // namespace MAnnotationText
