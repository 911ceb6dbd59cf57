#!/usr/bin/env bash
# Redraws the pictures of the user guide (docs/guide/images) from the real
# windows, offscreen, with the demo project.
#
# usage: scripts/guide-screenshots.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target kq_guide_screenshots karyoquill-cli -j"$(nproc)"
# A folder of the reader's kind rather than the checkout's path.
work=/tmp/karyoquill-guide
rm -rf "$work" && mkdir -p "$work/My project"
cp -r samples/data "$work/My project/data"
cp samples/make-demo.sh "$work/My project/"
"$work/My project/make-demo.sh" "$PWD/$build/bin/karyoquill-cli" "$work/My project/demo.kyql" >/dev/null
"$build/bin/kq_guide_screenshots" "$work/My project/demo.kyql" docs/guide/images
rm -rf "$work"
