/*
 * Keeps a map view's entries, each a data file with one of its classes, legend text, placement and
 * colour, in six parallel vectors that Add, Set, Remove, Copy and Restore change together index by
 * index. From the entries, MakeViewImage collects markers, one per matching table row, with
 * locations brought to bp and clamped to 32 bits, and starts a fresh shared picture that drawing,
 * part drawers and GetImage hand out. Print settings come at construction from a shared
 * preferences store, under the kind's key or the shared key, and a confirmed page set-up or print
 * dialog writes them back to both. Save and Restore write and read the same field order in a
 * "view" block; Restore resolves file numbers through the project and drops entries without a
 * file. Several layout operations return neutral values here for derived kinds to replace.
 */
#include "views/CViewConfig.h"

#include "core/CFileData.h"
#include "core/CTable.h"
#include "core/MTextFile.h"
#include "storage/CPreferences.h"
#include "views/IViewWindow.h"
#include "views/IViewWindowHost.h"
#include "views/CPrinterSetup.h"
#include "views/CSceneRenderer.h"
#include "views/IPopupMenu.h"
#include "views/MViewRules.h"

#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include "storage/CBinaryFileTool.h"
#include "storage/CBinaryStream.h"
#include "storage/MColorExt.h"
#include "storage/MTextFileCodec.h"
#include "views/IProjectFiles.h"

// Returned by Edit, NewView and the wizard helpers through QString::fromLatin1, so these texts
// must stay Latin-1.
const char* const CViewConfig::kProgramError = "Program error occured";
const char* const CViewConfig::kUserCanceled = "User canceled error";

namespace {

// One store shared by every view; each view copies the pointer when constructed, so views made
// before SetPreferences keep none and never write print settings back.
CPreferences* gPreferences = nullptr;

// Saturates instead of wrapping: 3000000000 becomes 2147483647 and -3000000000 becomes
// -2147483648.
int32_t ClampedTo32Bits(qint64 value)
{
    return static_cast<int32_t>(std::clamp<qint64>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// value * factor without leaving the 64-bit range.
qint64 SaturatingProduct(qint64 value, qint64 factor)
{
    // The only caller passes 1 or 1000, so factor is never zero or negative here; 1 skips the
    // division tests.
    if (factor == 1)
        return value;
    // Overflow is caught before multiplying: with factor 1000, any value above 9223372036854775
    // would pass the 64-bit maximum, so that maximum is returned instead.
    if (value > std::numeric_limits<qint64>::max() / factor)
        return std::numeric_limits<qint64>::max();
    // Same test on the negative side: with factor 1000, any value below -9223372036854775 returns
    // the 64-bit minimum.
    if (value < std::numeric_limits<qint64>::min() / factor)
        return std::numeric_limits<qint64>::min();
    return value * factor;
}

// Gives 0 for "0" or "+", 1 for "1" or "-", and -1 for anything else, such as ".".
int32_t DirectionOf(QByteArrayView cell)
{
    if (cell == "0" || cell == "+")
        return 0;
    if (cell == "1" || cell == "-")
        return 1;
    return -1;
}

// Used by IsEqual, so titles and class names that differ only in letter case count as the same:
// "Genes" equals "GENES".
bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

CViewConfig::CViewConfig(const QString& name) : CViewConfig(name, QString())
{
}

// The key is stored before Construct runs, because TakePrinterSettings inside it reads the key to
// choose which preference to load.
CViewConfig::CViewConfig(const QString& name, const QString& printerSettingKey)
    : mPref_PrinterSetting(printerSettingKey)
{
    Construct(name);
}

CViewConfig::~CViewConfig()
{
    // A view that goes takes its window with it: the window refers to it.
    CViewConfig::Close();
}

// mLengthUnit 1 and mMaximumLocate -1 are the values Add compares against, so the first bp file,
// or the first non-negative maximum, replaces them.
void CViewConfig::Construct(const QString& name)
{
    mView = nullptr;
    mTitle = name;
    mDrawTitle = true;
    mDrawLegendTitle = true;
    mLegendTitle = QStringLiteral("Legend");
    mLengthUnit = 1;
    mFile.clear();
    mFileNumber.clear();
    mClass.clear();
    mLegendName.clear();
    mPlacement.clear();
    mColor.clear();
    mGenomeLength = -1;
    mMaximumLocate = -1;
    TakePrinterSettings();
    mSummaryView = false;
}

void CViewConfig::TakePrinterSettings()
{
    // The shared store is copied at this moment; a later SetPreferences does not reach this view.
    mPreferences = gPreferences;
    if (mPref_PrinterSetting.isEmpty())
        mPref_PrinterSetting = QString::fromLatin1(CPreferences::kViewPrinterSetting);

    std::unique_ptr<CPrinterSetup> setup = CPrinterSetup::Create();
    if (mPreferences) {
        const QString shared = QString::fromLatin1(CPreferences::kViewPrinterSetting);
        // The kind's own key wins over the shared key; with neither, the setup keeps what
        // CPrinterSetup::Create gave it.
        if (mPreferences->HasKey(mPref_PrinterSetting))
            setup->SetSetupString(mPreferences->BinaryString(mPref_PrinterSetting));
        else if (mPreferences->HasKey(shared))
            setup->SetSetupString(mPreferences->BinaryString(shared));
    }
    setup->SetMaximumResolution(-1, -1);
    mPageWidth = setup->PageWidth();
    mPageHeight = setup->PageHeight();
    mPrinterSettting = setup->SetupString();
    // No usable page size: an upright page, which is all the paging needs.
    if (mPageWidth < 1 || mPageHeight < 1) {
        mPageWidth = 2;
        mPageHeight = 3;
    }
}

// Only views constructed afterwards see the new store, since each view copies the pointer in
// TakePrinterSettings.
void CViewConfig::SetPreferences(CPreferences* preferences)
{
    gPreferences = preferences;
}

CPreferences* CViewConfig::Preferences()
{
    return gPreferences;
}

IViewWindow* CViewConfig::Open(IViewWindowHost& host)
{
    // Image and window are made once per window; later calls only show the existing window. If the
    // host makes none, null is returned and the next call tries again, rebuilding the image.
    if (mView == nullptr) {
        MakeViewImage();
        mView = host.CreateViewWindow(*this);
    }
    if (mView)
        mView->ShowViewWindow();
    return mView;
}

QString CViewConfig::Edit(IViewWindowHost&)
{
    return QString::fromLatin1(kProgramError);
}

QString CViewConfig::EditInWizard(IViewWindowHost& host)
{
    // Clone goes through the virtual NewConfig, so a derived kind edits a copy of its own type,
    // and a cancelled wizard leaves this view untouched.
    const std::unique_ptr<CViewConfig> edited = Clone();
    if (!edited)
        return QString::fromLatin1(kProgramError);
    if (!host.RunViewWizard(*edited, true))
        return QString::fromLatin1(kUserCanceled);
    // Copy brings back entries and titles but not the window, page size or print settings, so
    // those stay as they were.
    Copy(*edited);
    MakeViewImage();
    host.ViewUpdated(*this);
    return QString();
}

int CViewConfig::Count() const
{
    return static_cast<int>(mFile.size());
}

CFileData* CViewConfig::File(int index) const
{
    // at() throws std::out_of_range for an index outside 0 to Count()-1, as do the other indexed
    // getters.
    return mFile.at(size_t(index));
}

void CViewConfig::SetName(const QString& name)
{
    mTitle = name;
}

QString CViewConfig::Name() const
{
    return mTitle;
}

void CViewConfig::SetLegendTitle(const QString& title)
{
    mLegendTitle = title;
}

QString CViewConfig::LegendTitle() const
{
    return mLegendTitle;
}

void CViewConfig::SetDrawTitle(bool draw)
{
    mDrawTitle = draw;
}

bool CViewConfig::DrawTitle() const
{
    return mDrawTitle;
}

bool CViewConfig::DrawLegendTitle() const
{
    return mDrawLegendTitle;
}

void CViewConfig::SetGenomeLength(int32_t length)
{
    mGenomeLength = length;
}

int32_t CViewConfig::GenomeLength() const
{
    return mGenomeLength;
}

int32_t CViewConfig::MaximumLocate() const
{
    return mMaximumLocate;
}

int32_t CViewConfig::LengthUnit() const
{
    return mLengthUnit;
}

QString CViewConfig::ClassName(int index) const
{
    return mClass.at(size_t(index));
}

QString CViewConfig::LegendName(int index) const
{
    return mLegendName.at(size_t(index));
}

int32_t CViewConfig::Placement(int index) const
{
    return mPlacement.at(size_t(index));
}

void CViewConfig::Add(CFileData* file, const QString& className, const QString& legendName, int32_t placement,
                      RgbColor color)
{
    Q_ASSERT(file);
    mFile.push_back(file);
    mFileNumber.push_back(file->FileNumber());
    mClass.push_back(className);
    mLegendName.push_back(legendName);
    mPlacement.push_back(placement);
    mColor.push_back(color);
    // mLengthUnit only moves from 1 to 0: once any added file is in bp, it stays 0 until
    // RecomputeFileSummary runs.
    if (mLengthUnit == 1 && file->Unit() == CFileData::kUnitBp)
        mLengthUnit = 0;
    // A running maximum over the added files: files reaching 4000 and 9000 leave 9000.
    const int32_t fileMaximum = ClampedTo32Bits(file->MaximumLocate());
    if (mMaximumLocate < fileMaximum)
        mMaximumLocate = fileMaximum;
}

void CViewConfig::SetDrawLegendTitle(bool draw)
{
    mDrawLegendTitle = draw;
}

void CViewConfig::Set(int index, CFileData* file, const QString& className, const QString& legendName,
                      int32_t placement, RgbColor color)
{
    Q_ASSERT(file);
    const size_t i = size_t(index);
    // Only a different file object triggers a rescan of every entry, because the replaced file may
    // have held the maximum or the only bp unit.
    if (mFile.at(i) != file) {
        mFile[i] = file;
        mFileNumber[i] = file->FileNumber();
        RecomputeFileSummary();
    }
    mClass[i] = className;
    mLegendName[i] = legendName;
    mPlacement[i] = placement;
    mColor[i] = color;
}

void CViewConfig::RecomputeFileSummary()
{
    // Starts from 0 and 1 rather than -1, so with no entries the maximum becomes 0.
    mMaximumLocate = 0;
    mLengthUnit = 1;
    for (const CFileData* file : mFile) {
        mMaximumLocate = std::max(mMaximumLocate, ClampedTo32Bits(file->MaximumLocate()));
        if (file->Unit() == CFileData::kUnitBp)
            mLengthUnit = 0;
    }
}

void CViewConfig::Remove(int index)
{
    // The helper erases position index from one vector and is applied to all six so they stay
    // aligned; the length unit and maximum locate are left as they were.
    const auto at = [index](auto& vector) { vector.erase(vector.begin() + index); };
    Q_ASSERT(index >= 0 && index < Count());
    at(mFile);
    at(mFileNumber);
    at(mClass);
    at(mLegendName);
    at(mPlacement);
    at(mColor);
}

void CViewConfig::Copy(const CViewConfig& other)
{
    // Self-copy returns at once. Window, markers, image, preview, page size, print settings,
    // preferences and the summary flag are not copied.
    if (&other == this)
        return;
    mFile = other.mFile;
    mFileNumber = other.mFileNumber;
    mClass = other.mClass;
    mLegendName = other.mLegendName;
    mPlacement = other.mPlacement;
    mColor = other.mColor;
    mTitle = other.mTitle;
    mDrawTitle = other.mDrawTitle;
    mLegendTitle = other.mLegendTitle;
    mDrawLegendTitle = other.mDrawLegendTitle;
    mGenomeLength = other.mGenomeLength;
    mLengthUnit = other.mLengthUnit;
    mMaximumLocate = other.mMaximumLocate;
}

std::unique_ptr<CViewConfig> CViewConfig::Clone() const
{
    // NewConfig is virtual, so the copy has the calling object's kind.
    std::unique_ptr<CViewConfig> copy = NewConfig();
    copy->Copy(*this);
    return copy;
}

bool CViewConfig::IsEqual(const CViewConfig& other) const
{
    // Equal counts are checked first, so the loop below can index other's vectors. Colours, length
    // unit and maximum locate are not compared.
    if (Count() != other.Count() || !SameText(mTitle, other.mTitle) || mDrawTitle != other.mDrawTitle
        || !SameText(mLegendTitle, other.mLegendTitle) || mDrawLegendTitle != other.mDrawLegendTitle
        || mGenomeLength != other.mGenomeLength)
        return false;
    for (size_t i = 0; i < mFile.size(); ++i) {
        // Files are compared by number, not pointer, so a view whose file object UpdateFile
        // replaced still equals its copy.
        if (mFileNumber[i] != other.mFileNumber[i] || !SameText(mClass[i], other.mClass[i])
            || !SameText(mLegendName[i], other.mLegendName[i]) || mPlacement[i] != other.mPlacement[i])
            return false;
    }
    return true;
}

void CViewConfig::UpdateFile(CFileData* file)
{
    Q_ASSERT(file);
    // Every entry with the file's number takes the new pointer, so a file used by several entries
    // updates them all; summary values are not recomputed.
    for (size_t i = 0; i < mFile.size(); ++i) {
        if (mFileNumber[i] == file->FileNumber())
            mFile[i] = file;
    }
}

void CViewConfig::SetDrawColor(int index, RgbColor color)
{
    // Only the low 24 bits are kept: 0xFF123456 is stored as 0x123456.
    mColor.at(size_t(index)) = color & 0xFFFFFFu;
}

RgbColor CViewConfig::DrawColor(int index) const
{
    return mColor.at(size_t(index));
}

QString CViewConfig::NewView(IViewWindowHost&)
{
    return QString::fromLatin1(kProgramError);
}

QString CViewConfig::NewViewInWizard(IViewWindowHost& host)
{
    // Runs the wizard on this object itself, passing false where EditInWizard passes true.
    return host.RunViewWizard(*this, false) ? QString() : QString::fromLatin1(kUserCanceled);
}

std::unique_ptr<CViewConfig> CViewConfig::NewConfig() const
{
    // Derived kinds replace this to return their own type; Clone depends on it.
    return std::make_unique<CViewConfig>(QString());
}

void CViewConfig::SetView(IViewWindow* view)
{
    mView = view;
}

IViewWindow* CViewConfig::View() const
{
    return mView;
}

QString CViewConfig::PlacementName(int index) const
{
    const int32_t placement = mPlacement.at(size_t(index));
    // Placements from PlacementTypeCount upward get an empty name; with the base count of 0, every
    // non-negative placement is nameless.
    if (placement < PlacementTypeCount())
        return PlacementTypeStr(placement);
    return QString();
}

int CViewConfig::PlacementTypeCount() const
{
    return 0;
}

QString CViewConfig::PlacementTypeStr(int) const
{
    return QString();
}

void CViewConfig::SetupPlacementPopup(IPopupMenu& popup) const
{
    // The rows are rebuilt from scratch, one per placement 0 to count-1, so a row's index is its
    // placement value.
    popup.DeleteAllRows();
    const int count = PlacementTypeCount();
    for (int p = 0; p < count; ++p)
        popup.AddRow(PlacementTypeStr(p));
    popup.SetListIndex(DefaultPlacement());
}

int32_t CViewConfig::DefaultPlacement() const
{
    return 0;
}

void CViewConfig::PickUpMarkerData(std::vector<CMarkerData>& markers) const
{
    markers.clear();
    // Room for every row of the entries' classes (counted without letter case,
    // so never too few): a large map then fills one block instead of growing.
    size_t rowsOfClasses = 0;
    for (size_t entry = 0; entry < mFile.size(); ++entry) {
        if (mFile[entry])
            rowsOfClasses += size_t(std::max(0, mFile[entry]->CountSpecifiedClass(mClass[entry])));
    }
    markers.reserve(rowsOfClasses);
    // Widened to 64 bits to compare with the saturated products. With the start value -1, any row
    // whose start or end is 0 or more is skipped.
    const qint64 genomeLength = mGenomeLength;
    for (size_t entry = 0; entry < mFile.size(); ++entry) {
        const CFileData* file = mFile[entry];
        const CTable* table = file ? file->Table() : nullptr;
        if (!table)
            continue;
        // Column numbers come from the file's configuration; usable below treats a negative or too
        // large number as an absent role.
        const int classColumn = file->Config(CFileData::kRoleClass);
        const int startColumn = file->Config(CFileData::kRoleStart);
        const int endColumn = file->Config(CFileData::kRoleEnd);
        const int nameColumn = file->Config(CFileData::kRoleName);
        const int directionColumn = file->Config(CFileData::kRoleDirection);
        const int columns = table->ColumnCount();
        const auto usable = [columns](int column) { return column >= 0 && column < columns; };
        // Without its required columns a file has no markers.
        if (!usable(classColumn) || !usable(startColumn) || !usable(endColumn))
            continue;
        const bool hasName = usable(nameColumn) && NeedsMarkerNames();
        const bool hasDirection = usable(directionColumn);
        // Locations of a kbp file are brought to bp, the unit of the genome length.
        const qint64 factor = file->Unit() == CFileData::kUnitKbp ? 1000 : 1;
        const QByteArray wantedClass = mClass[entry].toUtf8();
        const int32_t placement = mPlacement[entry];
        const RgbColor color = mColor[entry];

        const int firstRow = file->FirstDataRow();
        const int lastRow = table->RowCount();
        for (int row = firstRow; row < lastRow; ++row) {
            const CTableRecord& record = table->Row(row);
            // The class match is byte-for-byte on UTF-8, so it is case-sensitive, unlike the
            // reservation count above.
            if (record.ItemUtf8(classColumn) != QByteArrayView(wantedClass))
                continue;
            // LeadingInteger takes the number at the start of the cell; in a kbp file "12" becomes
            // 12000 bp.
            const qint64 start = SaturatingProduct(MTextFile::LeadingInteger(record.ItemUtf8(startColumn)), factor);
            const qint64 end = SaturatingProduct(MTextFile::LeadingInteger(record.ItemUtf8(endColumn)), factor);
            // A row is kept only when both ends are at or before the genome length: with length
            // 10000, start 12000 is skipped.
            if (start > genomeLength || end > genomeLength)
                continue;
            CMarkerData& marker = markers.emplace_back();
            marker.Placement = placement;
            marker.DrawColor = color;
            // Entry and row lead from a marker back to its view entry and table row.
            marker.Entry = int32_t(entry);
            marker.Row = row;
            // Both ends are at most the genome length, an int32, so the clamp can only change a
            // very negative value.
            marker.StartLocation = ClampedTo32Bits(start);
            marker.EndLocation = ClampedTo32Bits(end);
            // Without a usable name column, or when NeedsMarkerNames is false, the name keeps the
            // marker's default; direction works the same way.
            if (hasName)
                marker.Name = QString::fromUtf8(record.ItemUtf8(nameColumn));
            if (hasDirection)
                marker.Direction = DirectionOf(record.ItemUtf8(directionColumn));
        }
    }
}

bool CViewConfig::NeedsMarkerNames() const
{
    return true;
}

void CViewConfig::MakeViewImage()
{
    // A new group replaces the pointer instead of clearing the old one, so part drawers and
    // GetImage callers holding the previous picture keep it intact.
    mGroup2D = std::make_shared<Group2D>();
    PickUpMarkerData(mMarker);
}

QString CViewConfig::SettingsProblem() const
{
    // Only the genome length is checked in the base; derived kinds can add their own checks.
    if (mGenomeLength < 1)
        return QString::fromUtf8(MViewRules::kGenomeLengthInvalid);
    return QString();
}

void CViewConfig::DrawImage(QPainter& painter, int x, int y)
{
    // The one scene renderer serves every output; there is no older renderer to switch to.
    if (mGroup2D && mGroup2D->Count() > 0)
        CSceneRenderer::DrawObject(painter, *mGroup2D, x, y);
}

CViewConfig::PartDrawer CViewConfig::MakePartDrawer() const
{
    // The lambda holds its own copy of the shared pointer, so it keeps that picture alive when
    // MakeViewImage swaps in a new one; the part rectangle is not used here.
    return [group = mGroup2D](QPainter& painter, const QRectF&) {
        // The renderer leaves out what the painter's clip or device cannot show.
        if (group)
            CSceneRenderer::DrawObject(painter, *group);
    };
}

int CViewConfig::ViewWidth() const
{
    return 0;
}

int CViewConfig::ViewHeight() const
{
    return 0;
}

Group2DRef CViewConfig::GetImage(int) const
{
    return mGroup2D;
}

void CViewConfig::Close()
{
    // mView is cleared before the window is told to close, so a call back into this view while it
    // closes finds no window and closes nothing twice.
    IViewWindow* window = mView;
    mView = nullptr;
    if (window)
        window->CloseViewWindow();
}

int CViewConfig::PageCount() const
{
    return 1;
}

void CViewConfig::SetPageWidth(int32_t width)
{
    mPageWidth = width;
}

void CViewConfig::SetPageHeight(int32_t height)
{
    mPageHeight = height;
}

int32_t CViewConfig::PageWidth() const
{
    // Reports the view's width, 0 in the base, not the value given to SetPageWidth; mPageWidth is
    // what Save writes.
    return ViewWidth();
}

int32_t CViewConfig::PageHeight() const
{
    return ViewHeight();
}

int32_t CViewConfig::PageLeft(int) const
{
    return 0;
}

int32_t CViewConfig::PageTop(int) const
{
    return 0;
}

void CViewConfig::AdoptPrinterSetup(const CPrinterSetup& setup)
{
    const QByteArray settings = setup.SetupString();
    // An unchanged setup string returns early, leaving page size and preferences untouched.
    if (settings == mPrinterSettting)
        return;
    mPrinterSettting = settings;
    SetPageWidth(setup.PageWidth());
    SetPageHeight(setup.PageHeight());
    if (mPreferences) {
        // Written under the kind's key and the shared key, so views constructed later without a
        // stored key of their own start from this setup.
        mPreferences->SetBinaryString(mPref_PrinterSetting, settings);
        mPreferences->SetBinaryString(QString::fromLatin1(CPreferences::kViewPrinterSetting), settings);
    }
}

void CViewConfig::PrintPageSetup(QObject* window)
{
    // The dialog starts from this view's stored setup string; only a confirmed dialog changes
    // anything.
    std::unique_ptr<CPrinterSetup> setup = CPrinterSetup::Create();
    setup->SetSetupString(mPrinterSettting);
    setup->SetMaximumResolution(-1, -1);
    if (setup->RunPageSetupDialog(window))
        AdoptPrinterSetup(*setup);
}

std::unique_ptr<IPrinterGraphics> CViewConfig::OpenPrinter(QObject* window)
{
    std::unique_ptr<CPrinterSetup> setup = CPrinterSetup::Create();
    setup->SetSetupString(mPrinterSettting);
    setup->SetMaximumResolution(-1, -1);
    std::unique_ptr<IPrinterGraphics> printer = setup->RunPrintDialog(window);
    // A null printer means the dialog was cancelled and leaves the stored settings as they were;
    // otherwise the chosen settings are kept before the printer is returned.
    if (printer)
        AdoptPrinterSetup(*setup);
    return printer;
}

void CViewConfig::MakePreviewImage()
{
    mPreview = std::make_shared<Group2D>();
}

void CViewConfig::DrawPreviewImage(QPainter& painter, int x, int y)
{
    // The preview is rebuilt on every draw; the base preview is an empty group, so nothing is
    // drawn here.
    MakePreviewImage();
    if (mPreview && mPreview->Count() > 0)
        CSceneRenderer::DrawObject(painter, *mPreview, x, y);
}

bool CViewConfig::SummaryViewAvailable() const
{
    return false;
}

void CViewConfig::SetSummaryView(bool summary)
{
    // The image is rebuilt only when the flag actually changes.
    if (summary == mSummaryView)
        return;
    mSummaryView = summary;
    MakeViewImage();
}

bool CViewConfig::SummaryView() const
{
    return mSummaryView;
}

namespace {

// Tag of the block that Save opens and Restore expects; both must use the same text.
const QString kViewTag = QStringLiteral("view");
// The least a stored entry takes: two empty strings, colour, file number
// and placement.
constexpr qint64 kSmallestStoredEntry = 5 * 4;

QString ViewWriteError(const char* step)
{
    // Adds the prefix to the step code, so step "14" gives a message ending in "ViewConfig.14".
    return CBinaryFileTool::WriteErrorMessage(QStringLiteral("ViewConfig.") + QLatin1String(step));
}

QString ViewReadError(const char* step)
{
    return CBinaryFileTool::ReadErrorMessage(QStringLiteral("ViewConfig.") + QLatin1String(step));
}

}  // namespace

QString CViewConfig::Save(CBinaryStream& io)
{
    // Fields are written in a fixed order that Restore reads back exactly; each write is checked
    // and names its step in the error.
    CBinaryFileTool tool(io, CBinaryFileTool::WriteMode);
    if (!tool.BeginBlock(kViewTag))
        return ViewWriteError("00");
    // A placeholder int32 that Restore reads and ignores.
    io.WriteInt32(0);  // reserved
    io.WriteInt32(Count());
    if (io.Error())
        return ViewWriteError("11");
    for (size_t i = 0; i < mFile.size(); ++i) {
        MTextFile::WriteUTF8(mClass[i], io);
        if (io.Error())
            return ViewWriteError("12");
        MColorExt::Write(mColor[i], io);
        if (io.Error())
            return ViewWriteError("13");
        // Files are stored by number, not pointer, so Restore can look them up in the project.
        io.WriteInt32(mFileNumber[i]);
        if (io.Error())
            return ViewWriteError("14");
        MTextFile::WriteUTF8(mLegendName[i], io);
        if (io.Error())
            return ViewWriteError("15");
        io.WriteInt32(mPlacement[i]);
        if (io.Error())
            return ViewWriteError("16");
    }
    io.WriteBoolean(mDrawLegendTitle);
    if (io.Error())
        return ViewWriteError("21");
    io.WriteBoolean(mDrawTitle);
    if (io.Error())
        return ViewWriteError("22");
    io.WriteInt32(mGenomeLength);
    if (io.Error())
        return ViewWriteError("23");
    MTextFile::WriteUTF8(mLegendTitle, io);
    if (io.Error())
        return ViewWriteError("24");
    io.WriteInt32(mLengthUnit);
    if (io.Error())
        return ViewWriteError("25");
    // The qualified call writes the base's stored maximum, even when a derived kind replaces
    // MaximumLocate.
    io.WriteInt32(CViewConfig::MaximumLocate());
    if (io.Error())
        return ViewWriteError("26");
    io.WriteInt32(mPageHeight);
    if (io.Error())
        return ViewWriteError("27");
    io.WriteInt32(mPageWidth);
    if (io.Error())
        return ViewWriteError("28");
    MTextFile::WriteBinary(mPrinterSettting, io);
    if (io.Error())
        return ViewWriteError("29");
    MTextFile::WriteUTF8(mTitle, io);
    if (io.Error())
        return ViewWriteError("2A");
    if (tool.EndBlock() < 0)
        return ViewWriteError("99");
    return QString();
}

QString CViewConfig::Restore(CBinaryStream& io, const IProjectFiles& project)
{
    CBinaryFileTool tool(io, CBinaryFileTool::ReadMode);
    if (!tool.BeginBlock(kViewTag))
        return ViewReadError("00");
    io.ReadInt32();  // reserved

    // What was built from the old state is rebuilt when the view opens.
    mGroup2D.reset();
    mPreview.reset();
    mMarker.clear();
    // The window is closed so it does not go on showing entries that are about to be replaced.
    if (mView)
        Close();
    mView = nullptr;

    const qint32 count = io.ReadInt32();
    // The count is checked against the stream, with 20 bytes as the smallest entry, before any
    // vector is sized from it.
    if (io.Error() || !io.FitsInBytesLeft(count, kSmallestStoredEntry))
        return ViewReadError("11");
    mFile.assign(size_t(count), nullptr);
    mFileNumber.assign(size_t(count), 0);
    mClass.assign(size_t(count), QString());
    mLegendName.assign(size_t(count), QString());
    mPlacement.assign(size_t(count), 0);
    mColor.assign(size_t(count), 0);
    for (size_t i = 0; i < size_t(count); ++i) {
        mClass[i] = MTextFile::ReadUTF8(io);
        if (io.Error())
            return ViewReadError("12");
        quint32 color = 0;
        MColorExt::Read(color, io);
        if (io.Error())
            return ViewReadError("13");
        // Colours are cut to 24 bits, as SetDrawColor does.
        mColor[i] = color & 0xFFFFFFu;
        mFileNumber[i] = io.ReadInt32();
        if (io.Error())
            return ViewReadError("14");
        // Null when the project has no file of that number; such entries are removed below.
        mFile[i] = project.FileByFileNumber(mFileNumber[i]);
        mLegendName[i] = MTextFile::ReadUTF8(io);
        if (io.Error())
            return ViewReadError("15");
        mPlacement[i] = io.ReadInt32();
        if (io.Error())
            return ViewReadError("16");
    }
    // Only entries whose data file is in the project stay.
    for (size_t i = mFile.size(); i-- > 0;) {
        // Walking from the end means erasing never moves an entry not yet visited; the i-- > 0
        // test also handles an empty list.
        if (!mFile[i]) {
            mFile.erase(mFile.begin() + qsizetype(i));
            mFileNumber.erase(mFileNumber.begin() + qsizetype(i));
            mClass.erase(mClass.begin() + qsizetype(i));
            mLegendName.erase(mLegendName.begin() + qsizetype(i));
            mPlacement.erase(mPlacement.begin() + qsizetype(i));
            mColor.erase(mColor.begin() + qsizetype(i));
        }
    }

    mDrawLegendTitle = io.ReadBoolean();
    if (io.Error())
        return ViewReadError("21");
    mDrawTitle = io.ReadBoolean();
    if (io.Error())
        return ViewReadError("22");
    mGenomeLength = io.ReadInt32();
    if (io.Error())
        return ViewReadError("23");
    mLegendTitle = MTextFile::ReadUTF8(io);
    if (io.Error())
        return ViewReadError("24");
    mLengthUnit = io.ReadInt32();
    if (io.Error())
        return ViewReadError("25");
    // Length unit and maximum are taken as stored, not recomputed from the remaining files.
    mMaximumLocate = io.ReadInt32();
    if (io.Error())
        return ViewReadError("26");
    mPageHeight = io.ReadInt32();
    if (io.Error())
        return ViewReadError("27");
    mPageWidth = io.ReadInt32();
    if (io.Error())
        return ViewReadError("28");
    // Paging divides by these and scales the map to the page's shape: a page
    // without size, or of a shape no paper has, becomes the upright page
    // views start with when no printer gives one.
    constexpr qint64 kMostPageSides = 100;
    // Width 10 with height 1500 exceeds 100 times 10 and is reset to 2 by 3; the products are
    // 64-bit, so 100 times a large int32 does not overflow.
    if (mPageWidth < 1 || mPageHeight < 1 || qint64(mPageHeight) > kMostPageSides * mPageWidth
        || qint64(mPageWidth) > kMostPageSides * mPageHeight) {
        mPageWidth = 2;
        mPageHeight = 3;
    }
    mPrinterSettting = MTextFile::ReadBinary(io);
    if (io.Error())
        return ViewReadError("29");
    mTitle = MTextFile::ReadUTF8(io);
    if (io.Error())
        return ViewReadError("2A");
    // Any non-zero result from EndBlock is reported as step "99".
    if (tool.EndBlock() != 0)
        return ViewReadError("99");
    return QString();
}
