#pragma once

#include <QString>

class CFileData;
class CPreferences;
class IDialogServices;
class QWidget;

// Lets the user pick a data file's source in an open dialog that starts in
// the folder remembered under "CFile.InitDir".
namespace MDataFileBrowse {

// Empty when a readable file was chosen (the data file then points at it
// and its folder is remembered); "User canceled error" when nothing was
// chosen; "Your selected file is not readble!!" otherwise.
QString BrowseFile(CFileData& data, IDialogServices& services, CPreferences& preferences, QWidget* parent);

}  // namespace MDataFileBrowse
