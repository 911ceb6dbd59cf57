#!/usr/bin/env bash
# Installs a build tree into a scratch prefix and checks what a desktop
# needs of it: both programs, a valid launcher, the project file type and
# its icon, every icon size, and the user guide.
#
# usage: check-install.sh BUILD_FOLDER
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
share="$prefix/usr/share"
fail() { echo "check-install: $*" >&2; exit 1; }

for program in karyoquill karyoquill-cli; do
  [[ -x "$prefix/usr/bin/$program" ]] || fail "no $program"
done
desktop-file-validate "$share/applications/karyoquill.desktop" || fail "launcher does not validate"
for size in 16 22 24 32 48 64 128 256 512; do
  [[ -s "$share/icons/hicolor/${size}x${size}/apps/karyoquill.png" ]] || fail "no ${size}px icon"
  [[ -s "$share/icons/hicolor/${size}x${size}/mimetypes/application-x-karyoquill-project.png" ]] ||
    fail "no ${size}px file icon"
done
[[ -s "$share/icons/hicolor/scalable/apps/karyoquill.svg" ]] || fail "no scalable icon"
[[ -s "$share/doc/karyoquill/guide/index.html" ]] || fail "no user guide"
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "the file type does not load"
grep -q '^application/x-karyoquill-project:\*\.kyql$' "$share/mime/globs" || fail "no *.kyql glob"
grep -q 'application/x-karyoquill-project' "$share/mime/magic" || fail "no project file magic"
echo "check-install: all present"
