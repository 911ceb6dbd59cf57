#pragma once

#include "core/CTable.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class CBinaryStream;

// One imported data file of a project: where its delimited text file lies,
// how it is read, which column plays which role, the table read from it, and
// after Finalize its classes, class counts and largest location.
//
// Source formats (MSourceFormat): a file is read as delimited plain text or
// as one of the annotation formats GFF3, GTF, BED, GenBank and EMBL. Until a
// format is chosen (SetSourceFormat), each load detects it from the file's
// content and extension; a file restored from a project, or a copy of a
// loaded one, keeps its own. An annotation file is read into a table of the
// format's column titles with the roles assigned, in bp, with its heading
// row; the separator, heading and unit settings do not apply to it.
//
// File reference: a std::optional<QFileInfo>; std::nullopt means "none". The
// data file finds its source again by folder path plus name (DirPath, Name),
// which is what the project file stores. Paths compare case-sensitively.
//
// Messages are strings, empty on success. Copies made with Copy/Clone share
// the table (it is never changed in place, only replaced).
class CFileData
{
public:
    // Column roles: index into Config/ConfigName.
    enum Role : int {
        kRoleStart = 0,
        kRoleEnd = 1,
        kRoleClass = 2,
        kRoleDirection = 3,
        kRoleName = 4,
    };
    static constexpr int kRoleCount = 5;

    // Units of the location columns.
    enum LocationUnit : int { kUnitBp = 0, kUnitKbp = 1 };

    // Locations are stored as 32-bit numbers in the project file.
    static constexpr qint64 kLargestLocation = 2147483647;
    static constexpr qint64 kSmallestLocation = -2147483648LL;

    CFileData();
    CFileData(const CFileData&) = delete;
    CFileData& operator=(const CFileData&) = delete;

    // Points the data file at a file; a load is then due.
    void SetFile(const std::optional<QFileInfo>& file);
    // The source file, located again from DirPath and Name when they changed;
    // the file need not exist. None when Name is empty or DirPath is not an
    // absolute path.
    std::optional<QFileInfo> File() const;

    void SetName(const QString& name);
    QString Name() const;
    void SetDirPath(const QString& dirPath);
    QString DirPath() const;

    // Checks the source file and, for a plain text file, detects its
    // separator from the first line (tab wins over comma; at least 3
    // fields). The separator changes only when the test passes.
    QString TestFile();
    // Reads the table when a load is due, in the format FormatToRead gives.
    // On any failure the data file keeps its previous table, format,
    // separator and state. An annotation file keeps the roles whose column
    // still has the title it was chosen by; the others get the format's own
    // (class: type, chrom or key; direction: strand; name: name).
    QString LoadData();

    // Re-reads a plain text file with another separator; refused silently
    // (getter unchanged) when that gives no row or fewer than 3 columns, and
    // for annotation files, whose separator stays 0.
    void SetSeparatorType(int separatorType);
    int SeparatorType() const;

    // The format of the table (MSourceFormat); before any load the chosen
    // format, else plain text.
    int SourceFormat() const;
    // Chooses the format the file is read in from now on; a load is due when
    // it differs from the loaded table's.
    void SetSourceFormat(int format);
    // A format was chosen, or came with the file: loads do not detect it.
    bool SourceFormatChosen() const;
    // The format the next load reads: the chosen one, or the one detected
    // from the source file (MFormatDetection).
    int FormatToRead() const;
    // The separator, heading and unit settings apply (plain text only).
    bool UsesTableControls() const;

    // Lines of the loaded annotation file that were passed over as no
    // feature lines, the first of them, and what the import says about them
    // (empty when there were none). 0 for plain text and restored files.
    qint64 SkippedLineCount() const;
    qint64 FirstSkippedLine() const;
    QString SkippedLinesMessage() const;

    // Data rows: table rows without the heading row when HasHeading.
    int RowCount() const;
    int ColumnCount() const;
    // Cell of a data row; empty when there is no table.
    QString Item(int dataRow, int column) const;

    // Annotation files are in bp with a heading row: for them the setters
    // change nothing.
    void SetUnit(int unit);
    int Unit() const;
    void SetHasHeading(bool hasHeading);
    bool HasHeading() const;

    // Assigns a column to a role (-1 unassigns) and remembers its heading.
    void SetConfig(int role, int column);
    int Config(int role) const;

    // 0 when File yields none, 2 for an "MS Excel Files (*.xls)" file
    // (by its .xls extension), otherwise 1.
    int FileType() const;
    // The column's title: its heading cell when loaded with a heading and
    // the cell is not blank, else "Column" + (column + 1).
    QString Heading(int column) const;
    QString ConfigName(int role) const;
    // Unassigns roles whose column no longer exists or whose heading no
    // longer matches the remembered one (ignoring case); returns how many.
    int CheckConfig();
    bool Loaded() const;

    void SetFileNumber(qint32 fileNumber);
    qint32 FileNumber() const;

    // The column's data type; with no heading row the first row is folded in.
    int DataType(int column) const;

    // Computes classes (grouped ignoring case, in the form met first, sorted
    // ignoring case), their counts and the largest location, in 64 bits.
    void Finalize();
    int ClassCount() const;
    QString ClassName(int classIndex) const;
    int CountSpecifiedClass(int classIndex) const;
    // 0 when the class does not occur; ignores letter case.
    int CountSpecifiedClass(const QString& className) const;
    // Largest start or end, in bp (the kbp factor applied), never wrapping.
    qint64 MaximumLocate() const;

    std::unique_ptr<CFileData> Clone() const;
    void Copy(const CFileData& source);
    bool IsEqual(const CFileData& other) const;
    bool Modified() const;

    // Empty when every start and end of the data rows, in bp, fits the
    // 32 bits of the project file; otherwise a message naming the line of
    // the first one that does not (for an annotation file, its feature
    // counted from 1) and its value. Callers refuse such a file.
    QString CheckLocationRange() const;

    // The table (heading row included), or null before a load. Data rows
    // begin at FirstDataRow(). Markers are read through CTable's
    // allocation-free accessors.
    const CTable* Table() const;
    int FirstDataRow() const;

    // The "fdat" block of the project file, with the whole table: restoring
    // neither opens the source file nor needs it. The separator field holds
    // the source format (MSourceFormat::StoredCode). Restoring refuses values
    // that no save writes (a role column past the table, a unit other than
    // bp or kbp, an unknown format, an annotation file without its heading
    // row or not in bp) and finalizes the file.
    QString Save(CBinaryStream& io, qint64* shortenedCellCount = nullptr) const;
    QString Restore(CBinaryStream& io);

private:
    QString SourcePath() const;
    // The checks of TestFile for reading the file in `format`.
    QString TestFileAs(int format);
    QString LoadAnnotation(int format);

    mutable std::optional<QFileInfo> mFile;
    QString mName;
    QString mDirPath;
    std::shared_ptr<const CTable> mData;
    std::array<qint32, kRoleCount> mConfigMapping;
    bool mHasHeading = true;
    qint32 mUnit = kUnitBp;
    qint32 mSeparatorType = 0;
    bool mLoaded = false;
    std::array<QString, kRoleCount> mConfigName;
    qint32 mFileNumber = -1;
    mutable QList<qint32> mDataType;
    QStringList mClass;
    // Keyed by the case-folded class name, so lookups ignore letter case.
    QHash<QString, int> mCountSpecifiedClass;
    // In the file's own unit; 64-bit so that no location wraps.
    qint64 mMaximumLocate = 0;
    bool mModified = false;
    // The format of the table, and the one chosen to read (-1: detect).
    qint32 mSourceFormat = 0;
    qint32 mChosenFormat = -1;
    qint64 mSkippedLines = 0;
    qint64 mFirstSkippedLine = 0;
};
