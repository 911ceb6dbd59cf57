#pragma once

#include <QString>
#include <QStringList>

// The formats a data file is read in: delimited plain text, and the
// annotation formats GFF3, GTF, BED, GenBank and EMBL. Annotation files are
// read into a table of fixed column titles with the roles assigned, in bp,
// several sequences laid end to end.
//
// The project file keeps the format in the field that plain text files use
// for their separator (0 none, 1 tab, 2 comma): an annotation format is
// stored as a code after those (StoredCode).
namespace MSourceFormat {

enum Format : int {
    kText = 0,
    kGff3 = 1,
    kGtf = 2,
    kBed = 3,
    kGenBank = 4,
    kEmbl = 5,
};
inline constexpr int kFormatCount = 6;

bool IsValid(int format);

// "text", "gff3", "gtf", "bed", "genbank", "embl": the batch tool's words.
QString Word(int format);
// The format of such a word, -1 for any other text.
int FromWord(const QString& word);
// "plain text", "GFF3", "GTF", "BED", "GenBank", "EMBL": for messages.
QString DisplayName(int format);

// The items of the import wizard's format popup, in order: "Plain text",
// "GFF3 / GTF", "BED", "GenBank / EMBL".
QStringList PopupItems();
// The popup item showing a format.
int PopupIndex(int format);
// The format a popup item stands for. GFF3 / GTF and GenBank / EMBL each
// stand for two formats: `detected` (what the file's content shows) picks
// one of them when it is one of the two, otherwise the first (GFF3,
// GenBank) is taken.
int FormatOfPopupItem(int popupIndex, int detected);

// The separator, heading and unit controls apply to plain text only: the
// annotation formats fix their columns, have a heading row of their own and
// state locations in bp.
bool UsesTableControls(int format);

// The value of the project file's format field: the separator for plain
// text, 3 to 7 for GFF3, GTF, BED, GenBank and EMBL.
int StoredCode(int format, int separatorType);
// The format of a stored value (plain text for 0 to 2); -1 when the value
// is no format.
int FormatOfStoredCode(int code);

}  // namespace MSourceFormat
