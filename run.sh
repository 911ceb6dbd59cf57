#!/usr/bin/env bash
# Installs what is missing, builds a Release tree in build/ and starts the
# program on the bundled demo project. Without a display it runs the batch
# demo instead and says so.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKQ_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

# Made once; the user may have changed and saved it since.
[[ -f samples/demo.kyql ]] || samples/make-demo.sh build/bin/karyoquill-cli samples/demo.kyql >/dev/null
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/bin/karyoquill samples/demo.kyql
fi
echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the batch demo instead."
exec scripts/demo.sh build/bin/karyoquill-cli
