#!/usr/bin/env bash
# Writes a deterministic bacterial-style marker file: genes of 300 to 1,800 bp
# with gaps, eight classes, both strands, a name per gene.
#
# usage: bench/generate-markers.sh ROWS OUTPUT.tsv
set -euo pipefail
awk -v rows="$1" 'BEGIN {
  OFS = "\t"; print "start", "end", "class", "strand", "name"
  split("cds trna rrna ncrna pseudo repeat mobile regulatory", classes, " ")
  pos = 1; seed = 12345
  for (i = 1; i <= rows; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648
    len = 300 + int(seed / 2147483648 * 1500)
    seed = (seed * 1103515245 + 12345) % 2147483648
    gap = 10 + int(seed / 2147483648 * 200)
    cls = classes[1 + (i * 7 + int(seed / 65536)) % 8]
    print pos, pos + len - 1, cls, (seed % 2 ? "+" : "-"), "g" i
    pos += len + gap
  }
}' > "$2"
