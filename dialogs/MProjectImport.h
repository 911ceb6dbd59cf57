#pragma once

#include <QString>

class CPreferences;
class CProject;
class IDialogServices;
class QWidget;

// Importing and reconfiguring a project's data files through the import
// wizard, as the project window does. Messages: empty on success, "User
// canceled error" when the user cancelled (the project is then unchanged
// and no file number is used), anything else to be shown.
namespace MProjectImport {

// A new data file; with a path the wizard starts on that file, already read.
QString NewFile(CProject& project, IDialogServices& services, CPreferences& preferences, QWidget* parent,
                const QString& path = QString());
// The wizard on a copy of the file at index; on Finish the copy takes its
// place, keeping index, file number and flag.
QString EdtFile(CProject& project, int index, IDialogServices& services, CPreferences& preferences,
                QWidget* parent);

}  // namespace MProjectImport
