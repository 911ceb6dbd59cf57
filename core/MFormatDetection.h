#pragma once

#include <QString>

// Tells the format of a data file (an MSourceFormat code) from the start of
// its content, with the file name's extension as a hint.
//
// The content decides when it is plain: a first line that starts with
// "LOCUS " (GenBank) or "ID   " (EMBL), a "##gff-version 3" line (GFF3),
// a track or browser line (BED), or a first feature line of nine
// tab-separated fields whose start and end are whole numbers and whose
// attributes read key "value"; (GTF) or tag=value (GFF3). A first line of
// tab-separated fields with whole numbers in fields 2 and 3 looks like BED,
// and nine such fields without telling attributes like GFF: plain
// delimited tables look like that too, so then the extension decides
// (.txt, .tsv, .csv and .tab: plain text). Content that shows nothing
// leaves the choice to the extension (.gff, .gff3, .gtf, .bed, .gb, .gbk,
// .gbff, .genbank, .embl, .emb); all else is plain text.
//
// Only the first lines are read (up to the first feature line, at most
// 200), and of a long line only its start is kept, so detection needs
// little memory for any file. A file that cannot be read is judged by its
// extension alone.
namespace MFormatDetection {

int Detect(const QString& filePath);

// The format an extension suggests (letter case ignored); -1 for none.
int FormatOfExtension(const QString& suffix);

}  // namespace MFormatDetection
