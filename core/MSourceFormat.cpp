/*
 * Maps format codes to batch words, display names, popup items and project-file codes through
 * tables indexed by the Format enum. Each table must keep the enum's order. FormatOfPopupItem and
 * FormatOfStoredCode invert the popup and stored-code mappings.
 */
#include "core/MSourceFormat.h"

#include "core/MTextFile.h"

namespace MSourceFormat {

namespace {

const char* const kWords[kFormatCount] = {"text", "gff3", "gtf", "bed", "genbank", "embl"};
const char* const kDisplayNames[kFormatCount] = {"plain text", "GFF3", "GTF", "BED", "GenBank", "EMBL"};
const char* const kPopupItems[] = {"Plain text", "GFF3 / GTF", "BED", "GenBank / EMBL"};

// The popup item of each format.
constexpr int kPopupIndexOf[kFormatCount] = {0, 1, 1, 2, 3, 3};

// Annotation formats follow the separator codes in the stored field.
constexpr int kFirstStoredAnnotationCode = MTextFile::kSeparatorComma + 1;

}  // namespace

bool IsValid(int format)
{
    return format >= 0 && format < kFormatCount;
}

QString Word(int format)
{
    Q_ASSERT(IsValid(format));
    return QString::fromLatin1(kWords[format]);
}

int FromWord(const QString& word)
{
    for (int format = 0; format < kFormatCount; ++format) {
        if (word == QLatin1String(kWords[format]))
            return format;
    }
    return -1;
}

QString DisplayName(int format)
{
    Q_ASSERT(IsValid(format));
    return QString::fromLatin1(kDisplayNames[format]);
}

QStringList PopupItems()
{
    QStringList items;
    for (const char* item : kPopupItems)
        items.append(QString::fromLatin1(item));
    return items;
}

int PopupIndex(int format)
{
    Q_ASSERT(IsValid(format));
    return kPopupIndexOf[format];
}

int FormatOfPopupItem(int popupIndex, int detected)
{
    // A detected format that belongs to another item is ignored, and the loop then takes the
    // item's lowest format: GFF3 for item 1, GenBank for item 3.
    if (IsValid(detected) && PopupIndex(detected) == popupIndex)
        return detected;
    for (int format = 0; format < kFormatCount; ++format) {
        if (kPopupIndexOf[format] == popupIndex)
            return format;
    }
    Q_ASSERT_X(false, "FormatOfPopupItem", "no such popup item");
    return kText;
}

bool UsesTableControls(int format)
{
    return format == kText;
}

int StoredCode(int format, int separatorType)
{
    Q_ASSERT(IsValid(format));
    // Plain text stores its separator unchanged, while annotation formats count up from
    // kFirstStoredAnnotationCode. With comma at 2, GFF3 stores 3 and EMBL stores 3 + 5 - 1 = 7.
    return format == kText ? separatorType : kFirstStoredAnnotationCode + format - kGff3;
}

int FormatOfStoredCode(int code)
{
    // Separator codes map back to plain text; other codes reverse StoredCode. Anything below
    // kSeparatorNone or past EMBL gives -1; for example 8 would give format 6, which is out of
    // range.
    if (code >= MTextFile::kSeparatorNone && code < kFirstStoredAnnotationCode)
        return kText;
    const int format = code - kFirstStoredAnnotationCode + kGff3;
    return format >= kGff3 && format < kFormatCount ? format : -1;
}

}  // namespace MSourceFormat
