/*
 * Builds the confirmation texts for removing a data file or deleting a view, and carries out a
 * file's removal. Files are matched by file number, not by object, so view entries still pointing
 * at an older object of the same file count as uses. RemoveFileWithEntries first strips the file's
 * entries from every view using it, then takes the file out of the project, and returns the views
 * it changed. Entries whose file is null are skipped.
 */
#include "project/MProjectEdit.h"

#include "core/CFileData.h"
#include "project/CProject.h"
#include "views/CViewConfig.h"

#include <QStringList>

namespace MProjectEdit {

namespace {

bool UsesFile(const CViewConfig& view, qint32 fileNumber)
{
    for (int i = 0; i < view.Count(); ++i) {
        const CFileData* file = view.File(i);
        // A null file entry is no use of any file.
        if (file && file->FileNumber() == fileNumber)
            return true;
    }
    return false;
}

QString Quoted(const QString& name)
{
    // The name is set between typographic double quotes.
    return QStringLiteral("\u201C") + name + QStringLiteral("\u201D");
}

}  // namespace

QList<CViewConfig*> ViewsUsingFile(const CProject& project, int fileIndex)
{
    const qint32 fileNumber = project.File(fileIndex)->FileNumber();
    QList<CViewConfig*> views;
    for (int v = 0; v < project.ViewCount(); ++v) {
        if (UsesFile(*project.View(v), fileNumber))
            views += project.View(v);
    }
    return views;
}

QString RemoveFileQuestion(const CProject& project, int fileIndex)
{
    return QStringLiteral("Do you want to remove the data file %1 from this project?")
        .arg(Quoted(project.File(fileIndex)->Name()));
}

QString RemoveFileExplanation(const CProject& project, int fileIndex)
{
    const QList<CViewConfig*> views = ViewsUsingFile(project, fileIndex);
    if (views.isEmpty())
        return QStringLiteral("No view uses it. The file on disk is not touched.");
    QStringList names;
    for (const CViewConfig* view : views)
        names += Quoted(view->Name());
    // With one view named “Bands” this reads "The view “Bands” uses it; its entries of this file
    // are removed with it."
    const QString which = views.size() == 1 ? QStringLiteral("The view %1 uses it; its entries of this file")
                                            : QStringLiteral("The views %1 use it; their entries of this file");
    return which.arg(names.join(QStringLiteral(", "))) +
           QStringLiteral(" are removed with it. The file on disk is not touched.");
}

QList<CViewConfig*> RemoveFileWithEntries(CProject& project, int fileIndex)
{
    const qint32 fileNumber = project.File(fileIndex)->FileNumber();
    // The views are collected before any entry is removed, so the returned list names each view
    // that held an entry.
    const QList<CViewConfig*> views = ViewsUsingFile(project, fileIndex);
    for (CViewConfig* view : views) {
        // Removing from last to first keeps the unvisited indices valid: with entries [A, A, B], a
        // forward loop would remove index 0 and then move on to B, skipping the second A.
        for (int i = view->Count() - 1; i >= 0; --i) {
            const CFileData* file = view->File(i);
            if (file && file->FileNumber() == fileNumber)
                view->Remove(i);
        }
    }
    // The file leaves the project only after no view holds an entry of it.
    project.RemoveFile(fileIndex);
    return views;
}

QString DeleteViewQuestion(const CProject& project, int viewIndex)
{
    return QStringLiteral("Do you want to delete the view %1?").arg(Quoted(project.View(viewIndex)->Name()));
}

QString DeleteViewExplanation()
{
    return QStringLiteral("Its window closes. The data files stay in the project.");
}

}  // namespace MProjectEdit
