#!/usr/bin/env bash
# Builds the Debian package and checks it as a distribution would, without
# installing anything system-wide:
#   - lintian reports no error (its warnings are printed),
#   - the desktop entry and the AppStream metadata validate,
#   - the package unpacked into a temporary root holds what a desktop needs,
#     and its program starts from there and shows its first frame.
# Prints one line per check and ends with "N passed, N failed".
#   tests/package/check_package.sh
set -uo pipefail
cd "$(dirname "$0")/../.."
passed=0
failed=0
check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    echo "package check passed: $name"
    passed=$((passed + 1))
  else
    echo "package check FAILED: $name"
    failed=$((failed + 1))
  fi
}

deb=$(scripts/package.sh 2>build/package.log | tail -n 1)
if [ ! -f "$deb" ]; then
  tail -n 30 build/package.log
  echo "0 passed, 1 failed"
  exit 1
fi
echo "package: $deb"

lintian_clean() {
  local report
  report=$(lintian --info "$deb" 2>&1)
  [ -n "$report" ] && echo "$report"
  ! grep -q '^E:' <<<"$report"
}
check "lintian reports no error" lintian_clean

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
check "desktop entry validates" \
  desktop-file-validate "$root/usr/share/applications/org.sorvane.Sorvane.desktop"
check "AppStream metadata validates" \
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.sorvane.Sorvane.metainfo.xml"

holds_desktop_files() {
  local f missing=0
  for f in usr/bin/sorvane usr/share/man/man1/sorvane.1.gz usr/share/doc/sorvane/copyright \
           usr/share/doc/sorvane/changelog.gz usr/share/icons/hicolor/scalable/apps/sorvane.svg; do
    [ -e "$root/$f" ] || { echo "missing: /$f"; missing=1; }
  done
  for size in 16 22 24 32 48 64 128 256; do
    f=usr/share/icons/hicolor/${size}x${size}/apps/sorvane.png
    [ "$(file -b "$root/$f" 2>/dev/null | cut -d, -f2)" = " $size x $size" ] ||
      { echo "not a ${size} x ${size} PNG: /$f"; missing=1; }
  done
  return $missing
}
check "the package holds the program, icons, manual page and copyright" holds_desktop_files

check "the unpacked program shows its window" \
  env SORVANE_PROGRAM="$root/usr/bin/sorvane" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -m unittest -q tests/package/test_unpacked_program.py

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
