/*
 * Runs the open dialog through the dialog services for text or any files and, on a readable
 * choice, points the data file at it and remembers its folder for the next browse.
 */
#include "dialogs/MDataFileBrowse.h"

#include "core/CFileData.h"
#include "dialogs/IDialogServices.h"
#include "dialogs/MFileTypes.h"
#include "storage/CPreferences.h"
#include "views/CViewConfig.h"

#include <QFileInfo>

namespace MDataFileBrowse {

QString BrowseFile(CFileData& data, IDialogServices& services, CPreferences& preferences, QWidget* parent)
{
    const QString initDirKey = QString::fromLatin1(CPreferences::kCFileInitDir);
    IDialogServices::FileRequest request;
    request.title = QStringLiteral("Select a Input file");
    request.fileTypes = {MFileTypes::kTextFiles, MFileTypes::kAnyFiles};
    // Without a remembered folder the start folder is left to the dialog services.
    if (preferences.HasKey(initDirKey))
        request.initialFolder = preferences.Value(initDirKey).toString();
    const std::optional<IDialogServices::FileChoice> choice = services.ChooseFileToOpen(parent, request);
    if (!choice)
        return QString::fromLatin1(CViewConfig::kUserCanceled);
    const QFileInfo file(choice->path);
    // A folder or an unreadable file is refused; then, as on cancel, neither the data file nor the
    // remembered folder changes.
    if (!file.isFile() || !file.isReadable())
        return QStringLiteral("Your selected file is not readble!!");
    data.SetFile(file);
    preferences.SetValue(initDirKey, file.absolutePath());
    return QString();
}

}  // namespace MDataFileBrowse
