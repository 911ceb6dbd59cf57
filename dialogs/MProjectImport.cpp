/*
 * Runs the import wizard modally to add a new data file to a project or to replace one of its
 * files, returning an empty string on success and the cancel message otherwise.
 */
#include "dialogs/MProjectImport.h"

#include "core/CFileData.h"
#include "dialogs/IDialogServices.h"
#include "dialogs/ImportFileDlg.h"
#include "dialogs/StMouseCursor.h"
#include "project/CProject.h"
#include "views/CViewConfig.h"

namespace MProjectImport {

QString NewFile(CProject& project, IDialogServices& services, CPreferences& preferences, QWidget* parent,
                const QString& path)
{
    ImportFileDlg wizard(services, preferences, parent);
    // With no path the wizard opens on its file page.
    if (!path.isEmpty())
        wizard.StartWithFile(path);
    services.RunModal(wizard);
    wizard.close();
    if (wizard.IsCanceled())
        return QString::fromLatin1(CViewConfig::kUserCanceled);
    // busy stays in scope while the project takes the data.
    StMouseCursor busy(services);
    project.AddImportedFile(wizard.TakeData());
    return QString();
}

QString EdtFile(CProject& project, int index, IDialogServices& services, CPreferences& preferences,
                QWidget* parent)
{
    ImportFileDlg wizard(services, preferences, parent);
    // The wizard edits a clone, so a canceled edit leaves the project's file untouched; index must
    // name an existing file, since File's result is dereferenced.
    wizard.SetData(project.File(index)->Clone());
    services.RunModal(wizard);
    wizard.close();
    if (wizard.IsCanceled())
        return QString::fromLatin1(CViewConfig::kUserCanceled);
    StMouseCursor busy(services);
    project.ReplaceFile(index, wizard.TakeData());
    return QString();
}

}  // namespace MProjectImport
