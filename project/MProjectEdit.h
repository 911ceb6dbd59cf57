#pragma once

#include <QList>
#include <QString>

class CProject;
class CViewConfig;

// Taking data files and views out of a project, as the project window's
// Remove and Delete View commands do, with the questions they ask first.
namespace MProjectEdit {

// The views with at least one entry of the file at fileIndex, in project order.
QList<CViewConfig*> ViewsUsingFile(const CProject& project, int fileIndex);

// The confirmation before removing the file at fileIndex; it names the file
// and, when views use it, those views.
QString RemoveFileQuestion(const CProject& project, int fileIndex);
QString RemoveFileExplanation(const CProject& project, int fileIndex);
// Takes the file out of the project together with every view entry of it.
// Returns the views whose entries changed.
QList<CViewConfig*> RemoveFileWithEntries(CProject& project, int fileIndex);

// The confirmation before deleting the view at viewIndex.
QString DeleteViewQuestion(const CProject& project, int viewIndex);
QString DeleteViewExplanation();

}  // namespace MProjectEdit
