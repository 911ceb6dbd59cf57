/*
 * Reads and writes the project block and keeps four things in step: the file objects, their flag
 * words, the file-number table and the views. Restore fills the files, flags and numbers one
 * stored file at a time, then reads the counters and the views. Changes to the file list end in
 * FileUpdate, so the marker-name flag follows the files, and most mark the project modified; Save
 * and a successful Restore clear that mark. Removed and replaced file objects stay alive while
 * views may still hold plain pointers to them.
 */
#include "project/CProject.h"

#include "core/CFileData.h"
#include "linear/CLinearViewConfig.h"
#include "storage/CBinaryFileTool.h"
#include "storage/CBinaryStream.h"
#include "storage/MTextFileCodec.h"
#include "views/CCircleViewConfig.h"
#include "views/CViewConfig.h"

#include <limits>

namespace {

const QString kTag = QStringLiteral("proj");
// The one-letter kind stored before each view decides which class Restore makes to read that view,
// so project files written with other strings would not read back.
const QString kCircleKind = QStringLiteral("C");
const QString kLinearKind = QStringLiteral("L");

// The least a stored data file takes: its "fdat" tag field and length, then
// its flag word. A file count beyond what the block can hold is refused
// before anything is allocated for it.
constexpr qint64 kSmallestStoredFile = 4 + 4 + 4 + 4;
// The least a stored view takes: a one-byte kind string and a block header.
constexpr qint64 kSmallestStoredView = 4 + 1 + 4 + 4 + 4;

QString WriteError(const char* identifier)
{
    return CBinaryFileTool::WriteErrorMessage(QString::fromLatin1(identifier));
}

QString ReadError(const char* identifier)
{
    return CBinaryFileTool::ReadErrorMessage(QString::fromLatin1(identifier));
}

// Counters step past the largest 32-bit value to 0 rather than overflow.
qint32 Following(qint32 value)
{
    // Following(2147483647) is 0 and Following(41) is 42.
    return value == std::numeric_limits<qint32>::max() ? 0 : value + 1;
}

QString KindOf(const CViewConfig& view)
{
    // Any other view type gives an empty kind, which Save refuses to write.
    if (dynamic_cast<const CLinearViewConfig*>(&view))
        return kLinearKind;
    if (dynamic_cast<const CCircleViewConfig*>(&view))
        return kCircleKind;
    return QString();
}

std::unique_ptr<CViewConfig> NewViewOfKind(const QString& kind)
{
    // An unknown kind gives null, which Restore reports as Project.32.
    if (kind == kCircleKind)
        return std::make_unique<CCircleViewConfig>();
    if (kind == kLinearKind)
        return std::make_unique<CLinearViewConfig>();
    return nullptr;
}

}  // namespace

CProject::CProject() = default;

CProject::~CProject()
{
    // Views point at the files: they go first.
    mView.clear();
    mFile.clear();
    mRemovedFile.clear();
}

QString CProject::Restore(CBinaryStream& io)
{
    CBinaryFileTool tool(io, CBinaryFileTool::ReadMode);
    if (!tool.BeginBlock(kTag))
        return ReadError("Project.00");

    // The reserved word is read and ignored; Save always writes 0 there.
    io.ReadInt32();  // reserved
    const qint32 fileCount = io.ReadInt32();
    if (io.Error() || !io.FitsInBytesLeft(fileCount, kSmallestStoredFile))
        return ReadError("Project.11");
    // The old contents go only once the file count has passed its check, views before files since
    // they point at them.
    mView.clear();
    mFile.clear();
    mFileFlags.clear();
    mFileNumbers.clear();
    mFile.reserve(size_t(fileCount));
    mFileFlags.reserve(size_t(fileCount));
    for (qint32 i = 0; i < fileCount; ++i) {
        auto file = std::make_unique<CFileData>();
        // A failing file reports its own error, which is passed up unchanged.
        const QString message = file->Restore(io);
        if (!message.isEmpty())
            return message;
        // Each file is followed by its flag word, kept at the same index in mFileFlags.
        const qint32 flags = io.ReadInt32();
        if (io.Error())
            return ReadError("Project.12");
        // Views find files by number: two files under one number would make
        // one of them unreachable.
        if (mFileNumbers.contains(file->FileNumber()))
            return ReadError("FileData.03");
        mFileNumbers.insert(file->FileNumber(), file.get());
        mFile.push_back(std::move(file));
        mFileFlags.push_back(flags);
    }

    // The counters come after the files, so NextFileNumber later still skips every restored number
    // held in mFileNumbers.
    mNextFileNumber = io.ReadInt32();
    // The counter never goes below 0; a negative one can only be damage.
    if (io.Error() || mNextFileNumber < 0)
        return ReadError("Project.21");
    mNextCircleViewNumber = io.ReadInt32();
    if (io.Error())
        return ReadError("Project.22");
    mNextLinearViewNumber = io.ReadInt32();
    if (io.Error())
        return ReadError("Project.23");

    const qint32 viewCount = io.ReadInt32();
    if (io.Error() || !io.FitsInBytesLeft(viewCount, kSmallestStoredView))
        return ReadError("Project.31");
    mView.reserve(size_t(viewCount));
    for (qint32 i = 0; i < viewCount; ++i) {
        // Each view starts with its kind string, which picks the class that reads the rest of its
        // block.
        const QString kind = MTextFile::ReadUTF8(io);
        if (io.Error())
            return ReadError("Project.31");
        std::unique_ptr<CViewConfig> view = NewViewOfKind(kind);
        if (!view)
            return ReadError("Project.32");
        // The view is handed the project only once every file is listed in it.
        const QString message = view->Restore(io, *this);
        if (!message.isEmpty())
            return message;
        mView.push_back(std::move(view));
    }

    // Reading needs EndBlock to report exactly 0; writing fails only on a negative result.
    if (tool.EndBlock() != 0)
        return ReadError("Project.99");
    // The marker-name flag is recomputed from the restored files, and the project now matches what
    // was read, so it is not modified.
    FileUpdate();
    mModified = false;
    return QString();
}

// Writes the fields in the order Restore reads them: reserved word, file count, each file and its
// flag word, the three counters, the view count, then each view's kind and block.
QString CProject::Save(CBinaryStream& io, qint64* shortenedCellCount)
{
    CBinaryFileTool tool(io, CBinaryFileTool::WriteMode);
    if (!tool.BeginBlock(kTag))
        return WriteError("Project.00");

    io.WriteInt32(0);  // reserved
    io.WriteInt32(FileCount());
    if (io.Error())
        return WriteError("Project.11");
    for (size_t i = 0; i < mFile.size(); ++i) {
        // The same counter pointer goes to every file, so the total covers all files.
        const QString message = mFile[i]->Save(io, shortenedCellCount);
        if (!message.isEmpty())
            return message;
        io.WriteInt32(mFileFlags[i]);
        if (io.Error())
            return WriteError("Project.12");
    }

    io.WriteInt32(mNextFileNumber);
    if (io.Error())
        return WriteError("Project.21");
    io.WriteInt32(mNextCircleViewNumber);
    if (io.Error())
        return WriteError("Project.22");
    io.WriteInt32(mNextLinearViewNumber);
    if (io.Error())
        return WriteError("Project.23");

    io.WriteInt32(ViewCount());
    if (io.Error())
        return WriteError("Project.31");
    for (const std::unique_ptr<CViewConfig>& view : mView) {
        const QString kind = KindOf(*view);
        // Only the two kinds of map can be read back.
        Q_ASSERT(!kind.isEmpty());
        if (kind.isEmpty())
            return WriteError("Project.32");
        MTextFile::WriteUTF8(kind, io);
        if (io.Error())
            return WriteError("Project.32");
        const QString message = view->Save(io);
        if (!message.isEmpty())
            return message;
    }

    if (tool.EndBlock() < 0)
        return WriteError("Project.99");
    mModified = false;
    return QString();
}

int CProject::FileCount() const
{
    return int(mFile.size());
}

bool CProject::FileSelected(int index) const
{
    return (FileFlags(index) & kFileSelectedFlag) != 0;
}

qint32 CProject::FileFlags(int index) const
{
    Q_ASSERT(index >= 0 && index < FileCount());
    return mFileFlags[size_t(index)];
}

CFileData* CProject::File(int index) const
{
    Q_ASSERT(index >= 0 && index < FileCount());
    return mFile[size_t(index)].get();
}

void CProject::RemoveFile(int index)
{
    Q_ASSERT(index >= 0 && index < FileCount());
    // Once out of the table, the number no longer blocks NextFileNumber.
    mFileNumbers.remove(mFile[size_t(index)]->FileNumber());
    // Views keep their entries of this number, and with them a pointer to
    // the file object: it stays alive (unlisted) until the project goes.
    mRemovedFile.push_back(std::move(mFile[size_t(index)]));
    mFile.erase(mFile.begin() + index);
    // Flags are erased at the same index to keep them parallel to mFile.
    mFileFlags.erase(mFileFlags.begin() + index);
    FileUpdate();
    mModified = true;
}

int CProject::ViewCount() const
{
    return int(mView.size());
}

CViewConfig* CProject::View(int index) const
{
    Q_ASSERT(index >= 0 && index < ViewCount());
    return mView[size_t(index)].get();
}

qint32 CProject::NextFileNumber()
{
    qint32 number = mNextFileNumber;
    // With the counter at 3 and files numbered 3 and 4, this returns 5 and leaves the counter at
    // 6.
    while (mFileNumbers.contains(number))
        number = Following(number);
    mNextFileNumber = Following(number);
    return number;
}

int CProject::AddImportedFile(std::unique_ptr<CFileData> file)
{
    Q_ASSERT(file);
    file->SetFileNumber(NextFileNumber());
    // The file is numbered before it is finalized and listed.
    file->Finalize();
    mFileNumbers.insert(file->FileNumber(), file.get());
    mFile.push_back(std::move(file));
    mFileFlags.push_back(kFileSelectedFlag);
    FileUpdate();
    mModified = true;
    // The new file was appended, so its index is the last one.
    return FileCount() - 1;
}

void CProject::ReplaceFile(int index, std::unique_ptr<CFileData> edited)
{
    Q_ASSERT(index >= 0 && index < FileCount());
    Q_ASSERT(edited && edited->FileNumber() == mFile[size_t(index)]->FileNumber());
    // The edited copy is finalized before it takes the old one's place.
    edited->Finalize();
    // The old object lives until the views have let go of it.
    std::unique_ptr<CFileData> old = std::move(mFile[size_t(index)]);
    mFile[size_t(index)] = std::move(edited);
    CFileData* current = mFile[size_t(index)].get();
    // Inserting under an existing number replaces the table's pointer to the old object.
    mFileNumbers.insert(current->FileNumber(), current);
    FileUpdate();
    // The views are pointed at the new object before the old one is destroyed when this function
    // returns.
    UpdateViewFile(current);
    mModified = true;
}

void CProject::UpdateViewFile(CFileData* file)
{
    for (const std::unique_ptr<CViewConfig>& view : mView)
        view->UpdateFile(file);
}

void CProject::AddView(std::unique_ptr<CViewConfig> view)
{
    Q_ASSERT(view);
    mView.push_back(std::move(view));
    mModified = true;
}

void CProject::RemoveView(int index)
{
    Q_ASSERT(index >= 0 && index < ViewCount());
    // The view's window is closed before the erase destroys the view.
    mView[size_t(index)]->Close();
    mView.erase(mView.begin() + index);
    mModified = true;
}

qint32 CProject::NextNewCircleViewNumber()
{
    const qint32 number = mNextCircleViewNumber;
    mNextCircleViewNumber = Following(number);
    return number;
}

qint32 CProject::NextNewLinearViewNumber()
{
    const qint32 number = mNextLinearViewNumber;
    mNextLinearViewNumber = Following(number);
    return number;
}

int CProject::IndexOfFile(const CFileData* file) const
{
    Q_ASSERT(file);
    for (size_t i = 0; i < mFile.size(); ++i) {
        // Files are matched by number, not pointer: the old object of a replaced file still finds
        // its replacement's index, and a removed file gives -1.
        if (mFile[i]->FileNumber() == file->FileNumber())
            return int(i);
    }
    return -1;
}

void CProject::Close()
{
    // Last to first, so that the windows close in the reverse of their order.
    for (auto view = mView.rbegin(); view != mView.rend(); ++view)
        (*view)->Close();
    mView.clear();
    mFile.clear();
    mRemovedFile.clear();
    mFileFlags.clear();
    // The numbers in use stay taken: the project is not used again, but a
    // number must never come back.
    for (auto it = mFileNumbers.begin(); it != mFileNumbers.end(); ++it)
        it.value() = nullptr;
}

void CProject::FileUpdate()
{
    mMarkerNameAssigned = false;
    // The search stops at the first file with a column in the name role; a negative config means
    // none.
    for (const std::unique_ptr<CFileData>& file : mFile) {
        if (file->Config(CFileData::kRoleName) >= 0) {
            mMarkerNameAssigned = true;
            return;
        }
    }
}

bool CProject::MakerNameAssigned() const
{
    return mMarkerNameAssigned;
}

CFileData* CProject::FileByFileNumber(qint32 fileNumber) const
{
    // Only listed files are searched, so a removed file's number, or any number after Close, gives
    // null.
    for (const std::unique_ptr<CFileData>& file : mFile) {
        if (file->FileNumber() == fileNumber)
            return file.get();
    }
    return nullptr;
}

void CProject::SetModified()
{
    mModified = true;
}

bool CProject::Modified() const
{
    return mModified;
}
