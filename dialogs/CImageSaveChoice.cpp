/*
 * Maps the export kind and page count onto what the save dialog offers, then maps the pick back
 * onto the type and path written. Vector images offer three file types and translate the picked
 * one; bitmaps always use the format sheet's type. MImageExport::WritesFolder decides, for both
 * the suggested name and the target, whether a folder or a single file is meant.
 */
#include "dialogs/CImageSaveChoice.h"

#include "dialogs/MFileTypes.h"
#include "export/MImageExport.h"

#include <QFileInfo>

CImageSaveChoice::CImageSaveChoice(int kind, const QString& bitmapFileType, int pageCount)
    : mKind(kind), mBitmapFileType(bitmapFileType), mPageCount(pageCount)
{
}

QStringList CImageSaveChoice::DialogFileTypes() const
{
    if (mKind == MImageExport::kVectorPicture)
        return {MFileTypes::kPictFiles, MFileTypes::kSvgFiles, MFileTypes::kPdfFiles};
    // A bitmap map of two or more pages is saved as a folder, so only the folder choice is
    // offered.
    if (mPageCount >= 2)
        return {MFileTypes::kImagesFolder};
    return {MImageExport::FileFilter(mKind, mBitmapFileType)};
}

QString CImageSaveChoice::DialogFileType(const QString& remembered) const
{
    const QStringList offered = DialogFileTypes();
    return offered.contains(remembered) ? remembered : offered.constFirst();
}

QString CImageSaveChoice::ExportFileType(const QString& dialogFileType) const
{
    if (mKind != MImageExport::kVectorPicture)
        return mBitmapFileType;
    if (dialogFileType == MFileTypes::kSvgFiles)
        return MImageExport::kSvgFileType;
    if (dialogFileType == MFileTypes::kPdfFiles)
        return MImageExport::kPdfFileType;
    // Any dialog type other than SVG or PDF, the PICT choice included, writes PICT.
    return MImageExport::kPictFileType;
}

QString CImageSaveChoice::SuggestedName(const QString& viewName, const QString& dialogFileType) const
{
    const QString fileType = ExportFileType(dialogFileType);
    if (MImageExport::WritesFolder(mPageCount, fileType))
        return viewName + QStringLiteral(" Images");
    return viewName + MImageExport::FileExt(mKind, fileType);
}

QString CImageSaveChoice::Target(const QString& chosenPath, const QString& exportFileType) const
{
    if (MImageExport::WritesFolder(mPageCount, exportFileType))
        return chosenPath;
    const QString ext = MImageExport::FileExt(mKind, exportFileType);
    if (chosenPath.endsWith(ext, Qt::CaseInsensitive))
        return chosenPath;
    // Another image type's extension, as the dialog may have added, is replaced.
    const QFileInfo file(chosenPath);
    for (const char* other : {".png", ".pct", ".pict", ".pic", ".svg", ".pdf"}) {
        // The length check keeps a name that is only an extension, such as ".png", from being
        // emptied; it gets the new extension appended instead. For example "map.png" exported as
        // PDF becomes "map" plus the PDF type's extension.
        if (file.fileName().endsWith(QLatin1String(other), Qt::CaseInsensitive) && file.fileName().size() > qsizetype(qstrlen(other)))
            return chosenPath.left(chosenPath.size() - qsizetype(qstrlen(other))) + ext;
    }
    return chosenPath + ext;
}
