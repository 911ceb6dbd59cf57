/*
 * Applies the import rules to a CFileData given by the caller, leaving format knowledge to
 * MSourceFormat and MFormatDetection. Refusals come back as message strings (empty on success) or
 * as booleans. No state is kept here between calls.
 */
#include "core/MImportRules.h"

#include "core/CFileData.h"
#include "core/MFormatDetection.h"
#include "core/MSourceFormat.h"
#include "core/MTextFile.h"

#include <QFileInfo>

namespace MImportRules {

const char* const kNoSuchDataType = "No such data type.";
const char* const kSelectNumericData = "Please select a numeric data.";

QString LoadSource(CFileData& data, const QString& dirPath, const QString& name)
{
    data.SetDirPath(dirPath.trimmed());
    data.SetName(name.trimmed());
    return data.LoadData();
}

QStringList FormatPopupItems()
{
    return MSourceFormat::PopupItems();
}

int FormatPopupIndex(const CFileData& data)
{
    // A loaded, unmodified table reflects its source, so its own format is shown; otherwise the
    // popup shows the format the next load would read.
    const bool tableMatchesSource = data.Loaded() && !data.Modified();
    return MSourceFormat::PopupIndex(tableMatchesSource ? data.SourceFormat() : data.FormatToRead());
}

void ChooseFormat(CFileData& data, int popupIndex)
{
    Q_ASSERT(popupIndex >= 0 && popupIndex < MSourceFormat::PopupItems().size());
    // The table's own format when it is one of the item's, else what the
    // content shows.
    int known = data.Loaded() && !data.Modified() ? data.SourceFormat() : -1;
    // Detection runs only when the table's format belongs to another popup item. For a loaded GTF
    // table with "GFF3 / GTF" picked, known stays kGtf and no file is read. With no file, known is
    // -1 and the item's first format is taken.
    if (known < 0 || MSourceFormat::PopupIndex(known) != popupIndex) {
        const std::optional<QFileInfo> file = data.File();
        known = file ? MFormatDetection::Detect(file->absoluteFilePath()) : -1;
    }
    data.SetSourceFormat(MSourceFormat::FormatOfPopupItem(popupIndex, known));
}

bool TableControlsApply(const CFileData& data)
{
    return data.UsesTableControls();
}

bool ChooseSeparator(CFileData& data, int separatorType)
{
    data.SetSeparatorType(separatorType);
    // The data file may refuse the separator, so success is read back from it rather than assumed.
    return data.SeparatorType() == separatorType;
}

bool RoleNeedsIntegerColumn(int role)
{
    return role == CFileData::kRoleStart || role == CFileData::kRoleEnd;
}

QString AssignRole(CFileData& data, int role, int column)
{
    Q_ASSERT(role >= 0 && role < CFileData::kRoleCount);
    Q_ASSERT(column >= 0 && column < data.ColumnCount());
    // Start and end columns must have integer data type; on refusal SetConfig is not called, so
    // the earlier assignment stays.
    if (RoleNeedsIntegerColumn(role) && data.DataType(column) != MTextFile::kDataTypeInteger)
        return QString::fromLatin1(kNoSuchDataType) + QLatin1Char('\n') + QString::fromLatin1(kSelectNumericData);
    data.SetConfig(role, column);
    return QString();
}

bool RequiredRolesAssigned(const CFileData& data)
{
    // A role counts as assigned when Config gives a column index of 0 or more.
    return data.Config(CFileData::kRoleStart) >= 0 && data.Config(CFileData::kRoleEnd) >= 0
           && data.Config(CFileData::kRoleClass) >= 0;
}

QString CheckFinish(const CFileData& data)
{
    return data.CheckLocationRange();
}

QString UnitName(int unit)
{
    // Any code other than kUnitBp yields "kbp". UnitFromName matches exactly and with letter case,
    // so "BP" gives -1.
    return unit == CFileData::kUnitBp ? QStringLiteral("bp") : QStringLiteral("kbp");
}

int UnitFromName(const QString& name)
{
    if (name == QLatin1String("bp"))
        return CFileData::kUnitBp;
    if (name == QLatin1String("kbp"))
        return CFileData::kUnitKbp;
    return -1;
}

}  // namespace MImportRules
