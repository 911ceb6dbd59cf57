/*
 * Keeps the registered types as a static table and derives from it extension lists, name matches
 * and dialog filters. Every function looks a type up by display name through Find, so an unknown
 * name gives no extensions, no match and a bare "*" filter.
 */
#include "dialogs/MFileTypes.h"

namespace MFileTypes {

namespace {

QStringList Split(const char* extensions)
{
    // SkipEmptyParts drops empty pieces, so ".txt;.dat" gives two extensions and a trailing ";"
    // adds none.
    return QString::fromLatin1(extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// "*.kyql" as "*.[kK][yY][qQ][lL]": Linux file dialogs compare names exactly.
QString AnyCasePattern(const QString& extension)
{
    QString pattern = QStringLiteral("*");
    for (const QChar c : extension) {
        const QChar lower = c.toLower();
        const QChar upper = c.toUpper();
        // Characters without case, such as the dot or digits, are kept as they are: ".mp3" becomes
        // "*.[mM][pP]3".
        if (lower == upper)
            pattern += c;
        else
            pattern += QLatin1Char('[') + lower + upper + QLatin1Char(']');
    }
    return pattern;
}

}  // namespace

const QList<FileType>& Registered()
{
    // Built once on the first call; Find hands out pointers into this list and the SVG and PDF
    // list, which stay valid for the program's life.
    static const QList<FileType> types = {
        {kText, QStringLiteral("R*ch"), QStringLiteral("TEXT"), {}},
        {kAnyFiles, QStringLiteral("????"), QStringLiteral("????"), {}},
        {kExcelFiles, QStringLiteral("????"), QStringLiteral("????"), Split(".xls")},
        {kTextFiles, QStringLiteral("????"), QStringLiteral("????"), Split(".txt;.dat")},
        {kPictFiles, QStringLiteral("prvw"), QStringLiteral("PICT"), Split(".pict;.pic;.pct")},
        {kBmpFiles, QStringLiteral("ogle"), QStringLiteral("BMPf"), Split(".bmp")},
        {kEmfFiles, QString(), QString(), Split(".emf")},
        {kImagesFolder, QStringLiteral("MACS"), QStringLiteral("fldr"), Split(".")},
        {kPreferences, QStringLiteral("????"), QStringLiteral("PREF"), {}},
        {kProjectFiles, QStringLiteral("KYQL"), QStringLiteral("KYQL"), Split(".kyql")},
        {kPngFiles, QStringLiteral("prvw"), QStringLiteral("PNGf"), Split(".png")},
    };
    return types;
}

const FileType* Find(const QString& displayName)
{
    static const QList<FileType> beside = {
        {kSvgFiles, QString(), QString(), Split(".svg")},
        {kPdfFiles, QString(), QString(), Split(".pdf")},
    };
    // Registered types are searched before the SVG and PDF ones, and the first equal display name
    // wins.
    for (const QList<FileType>* types : {&Registered(), &beside}) {
        for (const FileType& type : *types) {
            if (type.displayName == displayName)
                return &type;
        }
    }
    return nullptr;
}

QStringList Extensions(const QString& displayName)
{
    const FileType* type = Find(displayName);
    if (!type)
        return {};
    QStringList extensions;
    // A folder is no file name pattern.
    for (const QString& extension : type->extensions) {
        if (extension != QLatin1String("."))
            extensions += extension;
    }
    // Only kTextFiles gains these, so Matches and NameFilter accept .csv and its siblings for that
    // type alone.
    if (displayName == kTextFiles)
        extensions += Split(".tsv;.csv;.tab");
    return extensions;
}

bool Matches(const QString& displayName, const QString& fileName)
{
    const QStringList extensions = Extensions(displayName);
    // A known type without extensions, such as Any Files or the images folder, matches every name;
    // an unknown display name matches none.
    if (extensions.isEmpty())
        return Find(displayName) != nullptr;
    for (const QString& extension : extensions) {
        // The size test refuses a name that is only the extension: "a.csv" matches Text Files,
        // ".csv" does not.
        if (fileName.endsWith(extension, Qt::CaseInsensitive) && fileName.size() > extension.size())
            return true;
    }
    return false;
}

QString NameFilter(const QString& displayName)
{
    QStringList patterns;
    // The plain pattern first: a save dialog takes the extension it adds to
    // a typed name from the first pattern.
    for (const QString& extension : Extensions(displayName)) {
        patterns += QStringLiteral("*") + extension;
        const QString anyCase = AnyCasePattern(extension);
        // An extension without letters gives the same pattern twice; the copy is skipped.
        if (anyCase != patterns.constLast())
            patterns += anyCase;
    }
    if (patterns.isEmpty())
        patterns += QStringLiteral("*");
    return displayName + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString DisplayNameOfFilter(const QString& nameFilter)
{
    // Each known filter is rebuilt and compared in full, so only a string exactly as NameFilter
    // made it maps back.
    for (const FileType& type : Registered()) {
        if (NameFilter(type.displayName) == nameFilter)
            return type.displayName;
    }
    for (const QString& beside : {kSvgFiles, kPdfFiles}) {
        if (NameFilter(beside) == nameFilter)
            return beside;
    }
    return nameFilter;
}

}  // namespace MFileTypes
