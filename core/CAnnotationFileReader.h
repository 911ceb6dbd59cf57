#pragma once

#include "core/CTable.h"

#include <QString>

#include <array>
#include <memory>

class IAnnotationReader;

// Reads an annotation file (GFF3, GTF, BED, GenBank or EMBL) into a table:
// a heading row of the format's column titles, then one row per feature,
// its start and end in bp on one axis on which the file's sequences lie end
// to end in the order they first take part. The file is read twice, line by
// line: once to lay out the sequences, once to fill the table, so memory
// stays with the table.
class CAnnotationFileReader
{
public:
    explicit CAnnotationFileReader(int format);
    ~CAnnotationFileReader();

    // Reads the file. Empty on success; otherwise the message that refuses
    // it: a line that cannot be read at all, no feature at all, sequences
    // longer together than the largest location, a file that changed or
    // vanished while it was read.
    QString Read(const QString& filePath);

    // After a successful Read: the table, the columns of the roles (start,
    // end, class, direction, name; -1 where the file has no such column), and
    // the lines passed over as no feature lines.
    std::shared_ptr<CTable> TakeTable() { return std::move(mTable); }
    const std::array<int, 5>& RoleColumns() const { return mRoles; }
    qint64 SkippedLineCount() const { return mSkippedLines; }
    qint64 FirstSkippedLine() const { return mFirstSkippedLine; }
    int SequenceCount() const { return mSequenceCount; }

    // The table is one that reading a file of `format` gives: a heading
    // row of the format's column titles, as many as a file may have.
    static bool IsTableOfFormat(const CTable& table, int format);

    // What the import says about the lines passed over as no feature lines:
    // how many, and the first of them. Empty when there are none.
    static QString SkippedLinesMessage(qint64 count, qint64 firstLine);

private:
    int mFormat;
    std::unique_ptr<IAnnotationReader> mReader;
    std::shared_ptr<CTable> mTable;
    std::array<int, 5> mRoles{};
    qint64 mSkippedLines = 0;
    qint64 mFirstSkippedLine = 0;
    int mSequenceCount = 0;
};
