#pragma once

#include <QString>
#include <QStringList>

// What the save dialog offers when a map is saved as images, and what the
// user's choice there means for the export: the file types offered, the
// name suggested, the writer, and the file or folder written.
//
// A bitmap goes to the file type picked in the format sheet, a vector image
// to a PICT, SVG or PDF file after the type picked in the save dialog. A map
// of several pages goes into a folder of page files, except a PDF, which
// holds every page.
class CImageSaveChoice
{
public:
    // kind: 0 low-resolution bitmap, 1 high-resolution bitmap, 2 vector;
    // bitmapFileType: "PNG Files (*.PNG)" or "PICT Files".
    CImageSaveChoice(int kind, const QString& bitmapFileType, int pageCount);

    QStringList DialogFileTypes() const;
    // The type the dialog offers first: for vector images the one chosen
    // last time when it is still offered.
    QString DialogFileType(const QString& remembered) const;
    // The view's name and the extension, or the name and " Images" for a
    // folder of pages.
    QString SuggestedName(const QString& viewName, const QString& dialogFileType) const;
    // The export's file type for the type picked in the dialog.
    QString ExportFileType(const QString& dialogFileType) const;
    // The path written: a single file gets the extension of its type.
    QString Target(const QString& chosenPath, const QString& exportFileType) const;

private:
    int mKind;
    QString mBitmapFileType;
    int mPageCount;
};
