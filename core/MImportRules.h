#pragma once

#include <QString>
#include <QStringList>

class CFileData;

// The checks the import wizard applies while the user points a data file at
// its source, chooses the separator and assigns columns to roles. The batch
// tool applies the same ones, so both refuse and accept the same input.
namespace MImportRules {

// Fewest columns a separator must give for the file to be usable.
inline constexpr int kMinimumColumnCount = 3;

extern const char* const kNoSuchDataType;     // "No such data type."
extern const char* const kSelectNumericData;  // "Please select a numeric data."

// Points the data file at its source (folder and name trimmed of spaces) and
// reads it; a load happens only when one of them changed. Returns the data
// file's test or load message, empty on success.
QString LoadSource(CFileData& data, const QString& dirPath, const QString& name);

// The items of the format popup: "Plain text", "GFF3 / GTF", "BED",
// "GenBank / EMBL".
QStringList FormatPopupItems();
// The item the popup shows for the data file: the format of its table while
// that matches its source, else the format the next load reads (the chosen
// one, or the one detected from the file's content and extension).
int FormatPopupIndex(const CFileData& data);
// The user picks a popup item: the data file is read in that format from now
// on (a load is due when it differs from the table's). "GFF3 / GTF" and
// "GenBank / EMBL" take the one of their two formats that the file's
// content shows, else GFF3 and GenBank.
void ChooseFormat(CFileData& data, int popupIndex);
// The separator, heading and unit controls apply: plain text only (the
// annotation formats fix their columns, have their own heading row and are
// in bp).
bool TableControlsApply(const CFileData& data);

// Re-reads the file with another separator. False when refused because the
// separator gives no row or fewer than kMinimumColumnCount columns; the
// previous separator and table then stay.
bool ChooseSeparator(CFileData& data, int separatorType);

// Start and end locations must come from an integer column.
bool RoleNeedsIntegerColumn(int role);

// Assigns a column to a role. A start or end column whose data type is not
// integer is refused with the two lines kNoSuchDataType and
// kSelectNumericData joined by a line feed; the role then stays as it was.
// One column may serve several roles.
QString AssignRole(CFileData& data, int role, int column);

// Start, end and class are assigned: the import can be finished.
bool RequiredRolesAssigned(const CFileData& data);

// What finishing refuses although the roles are assigned: a location that
// does not fit the project file. Empty when the file can be finished.
QString CheckFinish(const CFileData& data);

// "bp" or "kbp" for a unit code; the unit code of such a name, -1 otherwise.
QString UnitName(int unit);
int UnitFromName(const QString& name);

}  // namespace MImportRules
