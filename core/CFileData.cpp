/*
 * Keeps one input file's settings together with its loaded table. The settings are where the file
 * is (a name and a folder, with a QFileInfo cached from them), the format chosen or detected, the
 * separator, whether row 0 is a heading, the unit, and the column chosen for each role. LoadData
 * tests the file and reads it either as delimited text or through CAnnotationFileReader. Finalize
 * then collects class names with their counts, and the largest location, from the role columns.
 * mModified marks the file as due to be read: the location and format setters raise it, and a
 * successful load or Restore clears it. Save and Restore write and read the same fields, in the
 * same order, inside one "fdat" block.
 */
#include "core/CFileData.h"

#include "core/CAnnotationFileReader.h"
#include "core/MFormatDetection.h"
#include "core/MSourceFormat.h"
#include "core/MTextFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include "storage/CBinaryFileTool.h"
#include "storage/CBinaryStream.h"
#include "storage/MTextFileCodec.h"

namespace {

// Messages returned by TestFileAs and LoadData; an empty string means success.
const QString kNotReadable = QStringLiteral("Your selected file is not readble!!");
const QString kNotFound = QStringLiteral("Your selected file is not found!!");
const QString kIsDirectory = QStringLiteral("Your selected is a Directory!! Reselect to a correct file.");
const QString kNotUsable = QStringLiteral("Your selected file is not a usable!!");
const QString kReadError = QStringLiteral("Read error occured!!");

// A delimited table needs at least this many columns; kTitleRows is the title row count passed to
// LoadFromTextFile.
constexpr int kMinimumFieldCount = 3;
constexpr int kTitleRows = 1;

qint64 SaturatingTimes1000(qint64 value)
{
    // Clamps instead of overflowing: 10^16 is above the limit of about 9.2 * 10^15, so it gives
    // the largest qint64.
    constexpr qint64 kLimit = std::numeric_limits<qint64>::max() / 1000;
    if (value > kLimit)
        return std::numeric_limits<qint64>::max();
    if (value < -kLimit)
        return std::numeric_limits<qint64>::min();
    return value * 1000;
}

}  // namespace

CFileData::CFileData()
{
    // -1 means no column for a role.
    mConfigMapping.fill(-1);
}

void CFileData::SetFile(const std::optional<QFileInfo>& file)
{
    mModified = true;
    // The same path keeps the cached QFileInfo and takes its name and folder back, while a
    // different path replaces it; either way mModified is raised. An empty optional clears the
    // cache but leaves mName and mDirPath, so File() rebuilds from them.
    if (mFile && file && mFile->absoluteFilePath() == file->absoluteFilePath()) {
        mName = mFile->fileName();
        mDirPath = mFile->absolutePath();
        return;
    }
    mFile = file;
    if (mFile) {
        mName = mFile->fileName();
        mDirPath = mFile->absolutePath();
    }
}

std::optional<QFileInfo> CFileData::File() const
{
    // The cache is used only while it matches mName and mDirPath, which SetName, SetDirPath and
    // Restore can change. Otherwise it is rebuilt, or dropped when the name or folder cannot be
    // used.
    if (mFile && mFile->fileName() == mName && mFile->absolutePath() == mDirPath)
        return mFile;
    // A name with a slash would reach outside the folder: no such child.
    if (!mName.isEmpty() && !mName.contains(u'/') && !mDirPath.isEmpty() && QDir::isAbsolutePath(mDirPath))
        mFile = QFileInfo(QDir(mDirPath), mName);
    else
        mFile.reset();
    return mFile;
}

void CFileData::SetName(const QString& name)
{
    // An unchanged name leaves mModified as it is.
    if (name == mName)
        return;
    mName = name;
    mModified = true;
}

QString CFileData::Name() const
{
    return mName;
}

void CFileData::SetDirPath(const QString& dirPath)
{
    if (dirPath == mDirPath)
        return;
    mDirPath = dirPath;
    mModified = true;
}

QString CFileData::DirPath() const
{
    return mDirPath;
}

QString CFileData::SourcePath() const
{
    const std::optional<QFileInfo> file = File();
    return file ? file->absoluteFilePath() : QString();
}

QString CFileData::TestFile()
{
    return TestFileAs(FormatToRead());
}

QString CFileData::TestFileAs(int format)
{
    // Checks run from a missing file to one that cannot be opened, and the first failure's message
    // is returned; success gives an empty string.
    std::optional<QFileInfo> file = File();
    if (!file)
        return kNotFound;
    file->refresh();  // the cached reference may predate changes on disk
    if (!file->exists())
        return kNotFound;
    if (file->isDir())
        return kIsDirectory;
    if (!file->isReadable())
        return kNotReadable;
    // Pipes and devices are no data files, and reading one could block.
    if (!file->isFile())
        return kNotUsable;
    QFile probe(file->absoluteFilePath());
    // Opening and closing a QFile shows the file can in fact be read, beyond what its permission
    // bits say.
    if (!probe.open(QIODevice::ReadOnly))
        return kNotReadable;
    probe.close();
    // A spreadsheet is binary, not delimited text.
    if (FileType() == 2)
        return kNotUsable;
    // Annotation formats have no separator to detect.
    if (format != MSourceFormat::kText)
        return QString();
    // For delimited text only, the separator is detected with at least kMinimumFieldCount fields
    // and kept for loading.
    const int separatorType = MTextFile::CheckType(file->absoluteFilePath(), kMinimumFieldCount);
    if (separatorType == MTextFile::kSeparatorNone)
        return kNotUsable;
    mSeparatorType = separatorType;
    return QString();
}

QString CFileData::LoadData()
{
    // A loaded file with no change since is not read again.
    if (!mModified)
        return QString();
    const int format = FormatToRead();
    if (format != MSourceFormat::kText)
        return LoadAnnotation(format);
    // TestFileAs overwrites mSeparatorType, so the old value is saved to put back if reading
    // fails.
    const qint32 previousSeparator = mSeparatorType;
    const QString message = TestFileAs(format);
    if (!message.isEmpty())
        return message;
    auto table = std::make_shared<CTable>();
    table->LoadFromTextFile(SourcePath(), mSeparatorType, kTitleRows);
    if (table->RowCount() == 0) {
        // The file changed or vanished after the test: keep what we had.
        mSeparatorType = previousSeparator;
        return kReadError;
    }
    // Members change only once a table with rows has been read; on failure the old table stays and
    // mModified stays raised.
    mData = std::move(table);
    mLoaded = true;
    // Column types start undetermined, and DataType works each one out when first asked.
    mDataType.fill(MTextFile::kDataTypeUndetermined, mData->ColumnCount());
    mModified = false;
    mSourceFormat = MSourceFormat::kText;
    mSkippedLines = 0;
    mFirstSkippedLine = 0;
    return QString();
}

QString CFileData::LoadAnnotation(int format)
{
    if (QString message = TestFileAs(format); !message.isEmpty())
        return message;
    CAnnotationFileReader reader(format);
    if (QString message = reader.Read(SourcePath()); !message.isEmpty())
        return message;
    mData = reader.TakeTable();
    mLoaded = true;
    mDataType.fill(MTextFile::kDataTypeUndetermined, mData->ColumnCount());
    mModified = false;
    mSourceFormat = format;
    // LoadAnnotation always sets a heading row, lengths in bp and no separator.
    mSeparatorType = MTextFile::kSeparatorNone;
    mHasHeading = true;
    mUnit = kUnitBp;
    mSkippedLines = reader.SkippedLineCount();
    mFirstSkippedLine = reader.FirstSkippedLine();
    // Roles chosen for these columns stay; the others are the format's own.
    CheckConfig();
    // Only roles left empty, never chosen or dropped by CheckConfig, take the reader's column, and
    // only where the reader has one.
    for (int role = 0; role < kRoleCount; ++role) {
        if (Config(role) < 0 && reader.RoleColumns()[size_t(role)] >= 0)
            SetConfig(role, reader.RoleColumns()[size_t(role)]);
    }
    return QString();
}

void CFileData::SetSeparatorType(int separatorType)
{
    // The file is loaded first if needed, and only formats with table controls take a separator.
    if (!mLoaded)
        LoadData();
    if (!mLoaded || !UsesTableControls() || separatorType == mSeparatorType)
        return;
    auto table = std::make_shared<CTable>();
    table->LoadFromTextFile(SourcePath(), separatorType, kTitleRows);
    // The new table is kept only with at least one row and kMinimumFieldCount columns; otherwise
    // the separator and the table stay as they were.
    if (table->RowCount() < 1 || table->ColumnCount() < kMinimumFieldCount)
        return;
    mSeparatorType = separatorType;
    mData = std::move(table);
    mDataType.fill(MTextFile::kDataTypeUndetermined, mData->ColumnCount());
}

int CFileData::SeparatorType() const
{
    return mSeparatorType;
}

int CFileData::SourceFormat() const
{
    // Before loading, a chosen format is reported; after, the format the table was read in.
    if (!mLoaded && mChosenFormat >= 0)
        return mChosenFormat;
    return mSourceFormat;
}

void CFileData::SetSourceFormat(int format)
{
    Q_ASSERT(MSourceFormat::IsValid(format));
    mChosenFormat = format;
    // Choosing a format other than the loaded one marks the file to be read again.
    if (mLoaded && format != mSourceFormat)
        mModified = true;
}

bool CFileData::SourceFormatChosen() const
{
    return mChosenFormat >= 0;
}

int CFileData::FormatToRead() const
{
    // A chosen format wins. Otherwise the format is detected from the file, and with no file it is
    // delimited text.
    if (mChosenFormat >= 0)
        return mChosenFormat;
    const std::optional<QFileInfo> file = File();
    return file ? MFormatDetection::Detect(file->absoluteFilePath()) : MSourceFormat::kText;
}

bool CFileData::UsesTableControls() const
{
    return MSourceFormat::UsesTableControls(SourceFormat());
}

qint64 CFileData::SkippedLineCount() const
{
    return mSkippedLines;
}

qint64 CFileData::FirstSkippedLine() const
{
    return mFirstSkippedLine;
}

QString CFileData::SkippedLinesMessage() const
{
    return CAnnotationFileReader::SkippedLinesMessage(mSkippedLines, mFirstSkippedLine);
}

int CFileData::FirstDataRow() const
{
    // Row 0 of the table holds the heading when there is one. Example: 11 table rows with a
    // heading give RowCount 10, and Item(0, c) reads table row 1.
    return mHasHeading ? 1 : 0;
}

int CFileData::RowCount() const
{
    if (!mData)
        return 0;
    return std::max(0, mData->RowCount() - FirstDataRow());
}

int CFileData::ColumnCount() const
{
    return mData ? mData->ColumnCount() : 0;
}

QString CFileData::Item(int dataRow, int column) const
{
    if (!mData)
        return QString();
    return mData->Item(dataRow + FirstDataRow(), column);
}

void CFileData::SetUnit(int unit)
{
    Q_ASSERT(unit == kUnitBp || unit == kUnitKbp);
    // Formats without table controls keep the unit and heading their load set.
    if (UsesTableControls())
        mUnit = unit;
}

int CFileData::Unit() const
{
    return mUnit;
}

void CFileData::SetHasHeading(bool hasHeading)
{
    if (UsesTableControls())
        mHasHeading = hasHeading;
}

bool CFileData::HasHeading() const
{
    return mHasHeading;
}

void CFileData::SetConfig(int role, int column)
{
    Q_ASSERT(role >= 0 && role < kRoleCount);
    // The heading at the time of choosing is kept with the column, so CheckConfig can tell when
    // that column no longer holds it.
    if (mConfigMapping[size_t(role)] == column)
        return;
    mConfigMapping[size_t(role)] = column;
    mConfigName[size_t(role)] = column < 0 ? QString() : Heading(column);
}

int CFileData::Config(int role) const
{
    Q_ASSERT(role >= 0 && role < kRoleCount);
    return mConfigMapping[size_t(role)];
}

int CFileData::FileType() const
{
    const std::optional<QFileInfo> file = File();
    if (!file)
        return 0;
    if (file->suffix().compare(u"xls", Qt::CaseInsensitive) == 0)
        return 2;
    return 1;
}

QString CFileData::Heading(int column) const
{
    // Falls back to "Column" and the 1-based number, so column 2 gives "Column3". The same
    // fallback covers no heading and a blank title.
    if (mLoaded && mData && mHasHeading && mData->RowCount() > 0 && column >= 0 && column < mData->ColumnCount()) {
        const QString title = mData->Item(0, column);
        if (!title.trimmed().isEmpty())
            return title;
    }
    return QStringLiteral("Column") + QString::number(column + 1);
}

QString CFileData::ConfigName(int role) const
{
    Q_ASSERT(role >= 0 && role < kRoleCount);
    return mConfigName[size_t(role)];
}

int CFileData::CheckConfig()
{
    int dropped = 0;
    // A role is dropped when its column is gone, or when the column's heading differs, ignoring
    // case, from the one recorded. Returns how many roles were dropped.
    for (int role = 0; role < kRoleCount; ++role) {
        const int column = Config(role);
        if (column < 0)
            continue;
        if (column >= ColumnCount()
            || Heading(column).compare(ConfigName(role), Qt::CaseInsensitive) != 0) {
            SetConfig(role, -1);
            ++dropped;
        }
    }
    return dropped;
}

bool CFileData::Loaded() const
{
    return mLoaded;
}

void CFileData::SetFileNumber(qint32 fileNumber)
{
    mFileNumber = fileNumber;
}

qint32 CFileData::FileNumber() const
{
    return mFileNumber;
}

int CFileData::DataType(int column) const
{
    if (!mData || column < 0 || column >= mData->ColumnCount())
        return MTextFile::kDataTypeUndetermined;
    // Types are worked out lazily and cached, and the list grows with the table.
    if (mDataType.size() < mData->ColumnCount())
        mDataType.resize(mData->ColumnCount(), MTextFile::kDataTypeUndetermined);
    if (mDataType[column] == MTextFile::kDataTypeUndetermined)
        mDataType[column] = mData->ColumnType(column);
    int type = mDataType[column];
    // Without a heading, row 0 is data, so its own type widens the result: text makes the column
    // text, and a real makes an integer column real. The widening is not cached, so turning the
    // heading on or off gives the right type at once.
    if (!mHasHeading && mData->RowCount() > 0) {
        const int firstRowType = MTextFile::StringType(mData->Item(0, column));
        if (firstRowType == MTextFile::kDataTypeText)
            type = MTextFile::kDataTypeText;
        else if (firstRowType == MTextFile::kDataTypeReal && type == MTextFile::kDataTypeInteger)
            type = MTextFile::kDataTypeReal;
    }
    return type;
}

void CFileData::Finalize()
{
    mClass.clear();
    mCountSpecifiedClass = QHash<QString, int>();
    mMaximumLocate = 0;
    const int startColumn = Config(kRoleStart);
    const int endColumn = Config(kRoleEnd);
    const int classColumn = Config(kRoleClass);
    // Without start, end and class columns, or without a table, the classes stay empty and the
    // maximum 0.
    if (startColumn < 0 || endColumn < 0 || classColumn < 0 || !mData)
        return;

    // Rows repeat a handful of class texts: look each exact text up by its
    // bytes first and fold case only for a text not seen before.
    std::unordered_map<std::string_view, int> indexByText;
    QHash<QString, int> indexByFoldedName;
    std::vector<int> counts;
    // maximum starts at 0, so negative locations never lower it.
    qint64 maximum = 0;
    const int rowCount = mData->RowCount();
    for (int r = FirstDataRow(); r < rowCount; ++r) {
        const CTableRecord& row = mData->Row(r);
        const qint64 start = MTextFile::LeadingInteger(row.ItemUtf8(startColumn));
        if (start > maximum)
            maximum = start;
        const qint64 end = MTextFile::LeadingInteger(row.ItemUtf8(endColumn));
        if (end >= maximum)
            maximum = end;

        const QByteArrayView classBytes = row.ItemUtf8(classColumn);
        // The key views the table's bytes, which mData keeps alive through the loop.
        const std::string_view key(classBytes.data(), size_t(classBytes.size()));
        const auto known = indexByText.find(key);
        if (known != indexByText.end()) {
            ++counts[size_t(known->second)];
            continue;
        }
        const QString className = QString::fromUtf8(classBytes.data(), classBytes.size());
        const QString folded = className.toCaseFolded();
        auto grouped = indexByFoldedName.find(folded);
        // The first spelling seen names the class: "Exon", "exon" and "EXON" make one class "Exon"
        // with count 3.
        if (grouped == indexByFoldedName.end()) {
            grouped = indexByFoldedName.insert(folded, int(counts.size()));
            mClass.append(className);
            counts.push_back(0);
        }
        indexByText.emplace(key, grouped.value());
        ++counts[size_t(grouped.value())];
    }
    mMaximumLocate = maximum;

    // counts follow the order in which classes were first seen, so they are stored by folded name
    // before mClass is sorted.
    for (int i = 0; i < mClass.size(); ++i)
        mCountSpecifiedClass.insert(mClass[i].toCaseFolded(), counts[size_t(i)]);
    std::sort(mClass.begin(), mClass.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

int CFileData::ClassCount() const
{
    return int(mClass.size());
}

QString CFileData::ClassName(int classIndex) const
{
    Q_ASSERT(classIndex >= 0 && classIndex < mClass.size());
    return mClass[classIndex];
}

int CFileData::CountSpecifiedClass(int classIndex) const
{
    return CountSpecifiedClass(ClassName(classIndex));
}

int CFileData::CountSpecifiedClass(const QString& className) const
{
    // Looked up by folded name; an unknown name counts 0.
    return mCountSpecifiedClass.value(className.toCaseFolded(), 0);
}

qint64 CFileData::MaximumLocate() const
{
    // mMaximumLocate is in the file's unit; in kbp it is scaled to bp with saturation.
    return mUnit == kUnitKbp ? SaturatingTimes1000(mMaximumLocate) : mMaximumLocate;
}

std::unique_ptr<CFileData> CFileData::Clone() const
{
    auto copy = std::make_unique<CFileData>();
    copy->Copy(*this);
    return copy;
}

void CFileData::Copy(const CFileData& source)
{
    if (this == &source)
        return;
    mClass = source.mClass;
    mCountSpecifiedClass = source.mCountSpecifiedClass;
    mConfigMapping = source.mConfigMapping;
    mConfigName = source.mConfigName;
    // The table is shared through the shared pointer, not copied. LoadData, LoadAnnotation and
    // SetSeparatorType put a new table in mData.
    mData = source.mData;
    mDataType = source.mDataType;
    // The type list is made to fit this table's column count.
    mDataType.resize(ColumnCount(), MTextFile::kDataTypeUndetermined);
    mHasHeading = source.mHasHeading;
    mLoaded = source.mLoaded;
    mFile = source.mFile;
    mFileNumber = source.mFileNumber;
    mName = source.mName;
    mDirPath = source.mDirPath;
    mSeparatorType = source.mSeparatorType;
    mUnit = source.mUnit;
    mMaximumLocate = source.mMaximumLocate;
    mSourceFormat = source.mSourceFormat;
    // A loaded file is read again in its own format.
    mChosenFormat = source.mChosenFormat >= 0 || !source.mLoaded ? source.mChosenFormat : source.mSourceFormat;
    mSkippedLines = source.mSkippedLines;
    mFirstSkippedLine = source.mFirstSkippedLine;
}

bool CFileData::IsEqual(const CFileData& other) const
{
    // Equal means the same path, heading, unit, format and roles, then the same table, by pointer
    // or by content. A missing table compares as an empty one.
    if (SourcePath() != other.SourcePath())
        return false;
    if (mHasHeading != other.mHasHeading || mUnit != other.mUnit || mSourceFormat != other.mSourceFormat)
        return false;
    if (mConfigMapping != other.mConfigMapping)
        return false;
    if (mData == other.mData)
        return true;
    const CTable empty;
    return (mData ? *mData : empty).IsEqual(other.mData ? *other.mData : empty);
}

bool CFileData::Modified() const
{
    return mModified;
}

QString CFileData::CheckLocationRange() const
{
    if (!mData)
        return QString();
    // Checks the start and end role columns of each data row, scaled from kbp, against
    // kSmallestLocation and kLargestLocation. Names the first location out of range, and gives an
    // empty string when all fit.
    const int columns[] = {Config(kRoleStart), Config(kRoleEnd)};
    const int rowCount = mData->RowCount();
    const bool byLine = UsesTableControls();
    // Table row r is line r + 1 of a delimited file: the table starts at the
    // first line and ends at the first line it does not take. An annotation
    // file's rows are its features, after its heading row. Named only for a
    // message: a million rows are checked on every Finish.
    const auto where = [byLine](int r) {
        return byLine ? QStringLiteral("on line %1").arg(r + 1) : QStringLiteral("of feature %1").arg(r);
    };
    for (int r = FirstDataRow(); r < rowCount; ++r) {
        for (const int column : columns) {
            if (column < 0 || column >= mData->ColumnCount())
                continue;
            qint64 location = mData->ItemInteger(r, column);
            if (mUnit == kUnitKbp)
                location = SaturatingTimes1000(location);
            if (location > kLargestLocation)
                return QStringLiteral("The location %1 is %2 bp, beyond the largest location of %3 bp.")
                    .arg(where(r)).arg(location).arg(kLargestLocation);
            if (location < kSmallestLocation)
                return QStringLiteral("The location %1 is %2 bp, below the smallest location of %3 bp.")
                    .arg(where(r)).arg(location).arg(kSmallestLocation);
        }
    }
    return QString();
}

const CTable* CFileData::Table() const
{
    return mData.get();
}

namespace {

const QString kFileDataTag = QStringLiteral("fdat");

QString FileDataWriteError(const char* field)
{
    return CBinaryFileTool::WriteErrorMessage(QStringLiteral("FileData.") + QLatin1String(field));
}

QString FileDataReadError(const char* field)
{
    return CBinaryFileTool::ReadErrorMessage(QStringLiteral("FileData.") + QLatin1String(field));
}

}  // namespace

QString CFileData::Save(CBinaryStream& io, qint64* shortenedCellCount) const
{
    // Fields go out in this order and Restore reads them back in it; the code in each message
    // names the field that failed.
    CBinaryFileTool tool(io, CBinaryFileTool::WriteMode);
    if (!tool.BeginBlock(kFileDataTag))
        return FileDataWriteError("00");
    io.WriteInt32(0);  // reserved
    MTextFile::WriteUTF8(mName, io);
    if (io.Error())
        return FileDataWriteError("01");
    MTextFile::WriteUTF8(mDirPath, io);
    if (io.Error())
        return FileDataWriteError("02");
    io.WriteInt32(mFileNumber);
    if (io.Error())
        return FileDataWriteError("03");
    io.WriteBoolean(mHasHeading);
    if (io.Error())
        return FileDataWriteError("11");
    // Format and separator share one stored code, which Restore splits with FormatOfStoredCode.
    io.WriteInt32(MSourceFormat::StoredCode(mSourceFormat, mSeparatorType));
    if (io.Error())
        return FileDataWriteError("12");
    const CTable empty;
    const QString message = (mData ? *mData : empty).Save(io, shortenedCellCount);
    if (!message.isEmpty())
        return message;
    const int columns = ColumnCount();
    for (int column = 0; column < columns; ++column) {
        // One type per column, undetermined where none was worked out.
        io.WriteInt32(column < mDataType.size() ? mDataType[column] : MTextFile::kDataTypeUndetermined);
        if (io.Error())
            return FileDataWriteError("13");
    }
    for (int role = 0; role < kRoleCount; ++role) {
        io.WriteInt32(mConfigMapping[size_t(role)]);
        if (io.Error())
            return FileDataWriteError("21");
        MTextFile::WriteUTF8(mConfigName[size_t(role)], io);
        if (io.Error())
            return FileDataWriteError("22");
    }
    io.WriteInt32(mUnit);
    if (io.Error())
        return FileDataWriteError("23");
    if (tool.EndBlock() < 0)
        return FileDataWriteError("99");
    return QString();
}

QString CFileData::Restore(CBinaryStream& io)
{
    CBinaryFileTool tool(io, CBinaryFileTool::ReadMode);
    if (!tool.BeginBlock(kFileDataTag))
        return FileDataReadError("00");
    io.ReadInt32();  // reserved
    mName = MTextFile::ReadUTF8(io);
    if (io.Error())
        return FileDataReadError("01");
    mDirPath = MTextFile::ReadUTF8(io);
    if (io.Error())
        return FileDataReadError("02");
    // The cache is dropped so that File() rebuilds it from the restored name and folder.
    mFile.reset();
    mFileNumber = io.ReadInt32();
    if (io.Error())
        return FileDataReadError("03");
    mHasHeading = io.ReadBoolean();
    if (io.Error())
        return FileDataReadError("11");
    const qint32 formatCode = io.ReadInt32();
    const int format = MSourceFormat::FormatOfStoredCode(formatCode);
    // An annotation file always has its heading row.
    if (io.Error() || format < 0 || (format != MSourceFormat::kText && !mHasHeading))
        return FileDataReadError("12");
    mSourceFormat = format;
    mChosenFormat = format;
    // For delimited text the stored code itself is the separator type.
    mSeparatorType = format == MSourceFormat::kText ? formatCode : MTextFile::kSeparatorNone;
    mSkippedLines = 0;
    mFirstSkippedLine = 0;

    auto table = std::make_shared<CTable>();
    const QString message = table->Restore(io);
    if (!message.isEmpty())
        return message;
    // An annotation file's table has its format's columns.
    if (mSourceFormat != MSourceFormat::kText && !CAnnotationFileReader::IsTableOfFormat(*table, mSourceFormat))
        return FileDataReadError("12");
    const int columns = table->ColumnCount();
    // The column count is checked against the bytes left, four per column, before the list is
    // made.
    if (!io.FitsInBytesLeft(columns, 4))
        return FileDataReadError("13");
    QList<qint32> dataTypes(columns);
    for (int column = 0; column < columns; ++column) {
        dataTypes[column] = io.ReadInt32();
        if (io.Error())
            return FileDataReadError("13");
    }
    for (int role = 0; role < kRoleCount; ++role) {
        const qint32 column = io.ReadInt32();
        // Markers and classes are read from this column of every row.
        if (io.Error() || column >= columns)
            return FileDataReadError("21");
        // Any negative column reads as -1, no column.
        mConfigMapping[size_t(role)] = column < 0 ? -1 : column;
        mConfigName[size_t(role)] = MTextFile::ReadUTF8(io);
        if (io.Error())
            return FileDataReadError("22");
    }
    mUnit = io.ReadInt32();
    // The unit must be bp or kbp, and an annotation table takes only bp.
    if (io.Error() || (mUnit != kUnitBp && mUnit != kUnitKbp)
        || (mSourceFormat != MSourceFormat::kText && mUnit != kUnitBp))
        return FileDataReadError("23");

    // The table and types are taken only once every field has been read. Finalize then rebuilds
    // the classes and the maximum from the restored roles.
    mData = std::move(table);
    mDataType = std::move(dataTypes);
    Finalize();
    mLoaded = true;
    // Restore needs EndBlock to give 0.
    if (tool.EndBlock() != 0)
        return FileDataReadError("99");
    // The table came from the project file: nothing is due to be loaded.
    mModified = false;
    return QString();
}
