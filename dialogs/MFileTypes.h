#pragma once

#include "export/MImageExport.h"

#include <QList>
#include <QString>
#include <QStringList>

// The file types the program registers, kept as data: their display names
// (by which dialogs and file filters refer to them), Mac OS creator and type
// codes, and extensions. On Linux a type becomes a name filter of the file
// dialogs, and its extensions match in either letter case.
namespace MFileTypes {

struct FileType {
    QString displayName;
    QString creator;   // empty where the type has none
    QString typeCode;  // empty where the type has none
    QStringList extensions;  // with their dot; empty: any name matches
};

inline const QString kText = QStringLiteral("text");
inline const QString kAnyFiles = QStringLiteral("Any Files (*.*)");
inline const QString kExcelFiles = QStringLiteral("MS Excel Files (*.xls)");
inline const QString kTextFiles = QStringLiteral("Text Files (*.TXT,*.DAT)");
// The image writers' own names: a chosen type is handed on to them.
inline const QString& kPictFiles = MImageExport::kPictFileType;
inline const QString kBmpFiles = QStringLiteral("BMP Files (*.BMP)");
inline const QString kEmfFiles = QStringLiteral("EMF Files (*.EMF)");
inline const QString kImagesFolder = QStringLiteral("Images Folder");
inline const QString kPreferences = QStringLiteral("PREF");
inline const QString kProjectFiles = QStringLiteral("Karyoquill Project Files (*.KYQL)");
inline const QString& kPngFiles = MImageExport::kPngFileType;
// Offered beside the registered types where vector images are saved.
inline const QString kSvgFiles = QStringLiteral("SVG Files (*.svg)");
inline const QString kPdfFiles = QStringLiteral("PDF Files (*.pdf)");

// The eleven registered types, in registration order.
const QList<FileType>& Registered();
// The registered type of that display name, or one of those offered beside
// them; null when there is none.
const FileType* Find(const QString& displayName);

// The extensions a type matches on this platform: its registered ones, and
// for delimited text also the ones Linux users give such files
// (.tsv, .csv, .tab).
QStringList Extensions(const QString& displayName);
// Whether a file name has one of the type's extensions, in either letter
// case. A type without extensions matches every name.
bool Matches(const QString& displayName, const QString& fileName);

// The file dialog's name filter of a type: its display name and, in
// parentheses, a pattern per extension that matches either letter case.
QString NameFilter(const QString& displayName);
// The display name a name filter was made from (the filter itself when it
// was made from none).
QString DisplayNameOfFilter(const QString& nameFilter);

}  // namespace MFileTypes
