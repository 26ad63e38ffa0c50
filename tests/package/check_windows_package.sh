#!/usr/bin/env bash
# Checks the Windows packages as a Windows user meets them:
#   - the zip holds one folder with exactly the program, the DLLs it needs,
#     Qt's platform and style plugins, qt.conf and Qt's Chinese texts; every
#     DLL any of its programs and DLLs imports is in the folder or comes with
#     Windows; no binary keeps symbols or debugging sections;
#   - under wine, in a virtual X server and a fresh wine prefix with no
#     search path set, the program started from the unzipped folder shows
#     its window and first frame and ends with Esc, status 0;
#   - the installer, run silently, puts the same files into
#     C:\Program Files\Sorvane, with a Start menu shortcut and an entry in
#     the list of installed programs; the installed program shows its first
#     frame; the uninstaller takes every file, the shortcut and the entry
#     away again.
# Prints one line per check and ends with "N passed, N failed".
#   tests/package/check_windows_package.sh [ZIP SETUP.EXE]
# Without arguments it checks the zip and installer in build/package, which
# `scripts/package.sh windows` makes. With SORVANE_SHOTS naming a folder,
# the program's window is saved there as it shows its first frame.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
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
give_up() {
  echo "$1"
  echo "$passed passed, $((failed + 1)) failed"
  exit 1
}

if [ $# -eq 2 ]; then
  zip=$(realpath "$1")
  setup=$(realpath "$2")
else
  zip=$(ls -t "$PWD"/build/package/sorvane-*-windows-x64.zip 2>/dev/null | head -n 1)
  setup=$(ls -t "$PWD"/build/package/sorvane-*-setup.exe 2>/dev/null | head -n 1)
fi
[ -f "$zip" ] && [ -f "$setup" ] ||
  give_up "no Windows zip and installer (scripts/package.sh windows makes them)"
echo "zip: $zip"
echo "installer: $setup"
folder=$(basename "$zip" .zip)  # sorvane-VERSION-windows-x64
version=${folder#sorvane-}
version=${version%-windows-x64}

mingw=x86_64-w64-mingw32
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
tmp=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -d "$tmp/prefix" ] && WINEPREFIX=$tmp/prefix wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails
# naming WHAT once SECONDS have passed.
wait_for() {
  local seconds=$1 what=$2 deadline=$((SECONDS + $1))
  shift 2
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "waited $seconds s in vain for $what"
      return 1
    fi
    sleep 0.2
  done
}
ended() {  # whether process $1, a child of this shell, has ended
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -z "$state" ] || [ "${state:0:1}" = Z ]
}

# --- the zip ----------------------------------------------------------------

unzip -q "$zip" -d "$tmp/unzipped" || give_up "the zip does not unpack"
portable=$tmp/unzipped/$folder

holds_expected_files() {
  local expected actual
  expected=$(printf "$folder/%s\n" sorvane.exe qt.conf translations/qtbase_zh_CN.qm \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll \
    libwinpthread-1.dll plugins/platforms/qwindows.dll \
    plugins/styles/qwindowsvistastyle.dll | LC_ALL=C sort)
  actual=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
  if unzip -Z1 "$zip" | grep -v "^$folder/"; then
    echo "(entries outside $folder/)"
    return 1
  fi
  [ "$actual" = "$expected" ] && return 0
  diff <(echo "$expected") <(echo "$actual") | sed -n 's/^</missing:/p; s/^>/unexpected:/p'
  return 1
}
check "the zip holds the one folder with exactly the program's files" holds_expected_files

names_plugins_folder() {
  [ "$(cat "$portable/qt.conf")" = "$(printf '[Paths]\nPrefix = .\nPlugins = plugins')" ]
}
check "qt.conf names the plugins' folder" names_plugins_folder

is_system_dll() {  # whether a DLL comes with Windows (wine implements it)
  local name=${1,,}
  case $name in
    api-ms-win-*|ext-ms-win-*) return 0 ;;
    msvcp[0-9]*|msvcr[0-9]*|msvcm[0-9]*|vcruntime*) return 1 ;;
  esac
  [ -e "$wine_dlls/$name" ]
}
binaries() { find "$portable" -type f \( -iname '*.exe' -o -iname '*.dll' \) | LC_ALL=C sort; }

imports_resolve() {
  local bin dll ok=0
  while read -r bin; do
    for dll in $("$mingw-objdump" -p "$bin" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
      [ -n "$(find "$portable" -maxdepth 1 -iname "$dll")" ] && continue
      is_system_dll "$dll" && continue
      echo "${bin#"$portable"/} imports $dll, neither in the folder nor Windows'"
      ok=1
    done
  done < <(binaries)
  return $ok
}
check "every DLL imported is in the folder or comes with Windows" imports_resolve

stripped() {
  local bin ok=0
  while read -r bin; do
    if "$mingw-objdump" -h "$bin" | grep -q ' \.debug_'; then
      echo "${bin#"$portable"/} has debugging sections"
      ok=1
    fi
    if [ -n "$("$mingw-nm" "$bin" 2>/dev/null)" ]; then
      echo "${bin#"$portable"/} has a symbol table"
      ok=1
    fi
  done < <(binaries)
  return $ok
}
check "the programs and DLLs are stripped" stripped

# The program file carries the program icon at every size from 16 to 256
# and a version resource in Chinese.
carries_icon_and_version() {
  local exe=$portable/sorvane.exe ok=0 sizes strings
  sizes=$(wrestool -l -t14 "$exe" >/dev/null && wrestool -x --raw -t14 "$exe" |
    python3 -c 'import sys,struct; d=sys.stdin.buffer.read(); n=struct.unpack("<H",d[4:6])[0]; print(" ".join(str(d[6+14*i] or 256) for i in range(n)))')
  if [ "$sizes" != "16 24 32 48 64 128 256" ]; then
    echo "the program's icon has the sizes '$sizes'"
    ok=1
  fi
  strings=$(wrestool -x --raw -t16 "$exe" | python3 -c 'import sys; print(sys.stdin.buffer.read().decode("utf-16-le","replace"))' | tr '\0' '\n')
  for expected in "ProductName" "Sorvane 图片合成工具" "$version" "sorvane.exe" "080404b0"; do
    if ! grep -qF "$expected" <<<"$strings"; then
      echo "the version resource lacks '$expected'"
      ok=1
    fi
  done
  return $ok
}
check "the program file carries its icon and a Chinese version resource" carries_icon_and_version

# --- under wine -------------------------------------------------------------

# A virtual X server on a display number it finds free itself.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
has_display() { [ -s "$tmp/display" ]; }
wait_for 30 "Xvfb to start" has_display || give_up "no X server"
DISPLAY=:$(head -n 1 "$tmp/display")
export DISPLAY
answers() { xdpyinfo >/dev/null 2>&1; }
wait_for 30 "Xvfb $DISPLAY to answer" answers || give_up "no X server"

# A fresh wine prefix, as a new Windows 10 installation is, with a Chinese font
# of the system. No .NET or HTML engine (wine would offer to download them),
# no menu entries on this machine for the shortcuts made in the prefix, and
# no search path: the folder must bring every DLL itself.
export WINEPREFIX=$tmp/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
# The program's texts are Chinese, and so is the system it is made for.
if locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  export LC_ALL=zh_CN.UTF-8
fi
wineboot --init >/dev/null 2>&1 || give_up "wineboot failed"
# Windows 10, the oldest the program runs on (wine starts as Windows 7).
wine winecfg -v win10 >/dev/null 2>&1 || give_up "winecfg failed"
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"

window=""
find_window() {
  window=$(xdotool search --onlyvisible --name '^Sorvane$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
first_frame() {  # the window's pixels show more than one colour
  import -window "$window" "$tmp/window.png" 2>/dev/null &&
    [ "$(identify -format %k "$tmp/window.png" 2>/dev/null)" -gt 1 ]
}
focused() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$window" ]; }
window_or_end() { find_window || ended "$1"; }

# shows_first_frame_and_ends_with_esc PROGRAM [SHOT]: starts a Windows
# program (a path wine understands), waits for its window "Sorvane" and its
# first frame (saved as SHOT in SORVANE_SHOTS when given), presses Esc and
# expects it to end with status 0.
shows_first_frame_and_ends_with_esc() {
  local program=$1 shot=${2:-} pid status
  (cd "$tmp" && exec wine "$program") >/dev/null 2>&1 &
  pid=$!
  window=""
  if ! wait_for 180 "a window named Sorvane" window_or_end "$pid" || [ -z "$window" ]; then
    ended "$pid" && echo "the program ended without showing its window"
    kill "$pid" 2>/dev/null
    return 1
  fi
  if ! wait_for 60 "the first frame of window $window" first_frame; then
    kill "$pid" 2>/dev/null
    return 1
  fi
  if [ -n "$shot" ] && [ -n "${SORVANE_SHOTS:-}" ]; then
    mkdir -p "$SORVANE_SHOTS" && cp "$tmp/window.png" "$SORVANE_SHOTS/$shot"
  fi
  xdotool windowfocus "$window" 2>/dev/null
  if ! wait_for 20 "window $window to have the keyboard focus" focused; then
    kill "$pid" 2>/dev/null
    return 1
  fi
  xdotool key --clearmodifiers Escape
  if ! wait_for 30 "the program to end after Esc" ended "$pid"; then
    kill "$pid" 2>/dev/null
    return 1
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { echo "the program ended with status $status"; return 1; }
}
check "the program from the unzipped folder shows its first frame and ends with Esc" \
  shows_first_frame_and_ends_with_esc "$portable/sorvane.exe" portable-window.png

# --- the installer ----------------------------------------------------------

installed="$WINEPREFIX/drive_c/Program Files/Sorvane"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Sorvane.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvane'

installs_silently() {
  local pid status
  (cd "$tmp" && exec wine "$setup" /S) >/dev/null 2>&1 &
  pid=$!
  wait_for 300 "the installer to end" ended "$pid" || { kill "$pid" 2>/dev/null; return 1; }
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { echo "the installer ended with status $status"; return 1; }
}
check "the installer runs silently" installs_silently

installs_the_folders_files() {
  local expected actual
  expected=$( (cd "$portable" && find . -type f -printf '%P\n'; echo uninstall.exe) | LC_ALL=C sort)
  actual=$(cd "$installed" 2>/dev/null && find . -type f -printf '%P\n' | LC_ALL=C sort)
  [ "$actual" = "$expected" ] && cmp -s "$portable/sorvane.exe" "$installed/sorvane.exe" && return 0
  diff <(echo "$expected") <(echo "$actual") | sed -n 's/^</missing:/p; s/^>/unexpected:/p'
  return 1
}
check "the folder's files and the uninstaller are in C:\\Program Files\\Sorvane" \
  installs_the_folders_files

lists_the_program() {
  # The entry as reg exports it (UTF-16, whatever the code page), every
  # value and nothing more; the size is the installed files' in KiB, the
  # uninstaller aside, rounded up.
  local dir='C:\\Program Files\\Sorvane' size expected actual
  size=$(find "$portable" -type f -printf '%s\n' |
    awk '{ s += $1 } END { printf "%08x", int((s + 1023) / 1024) }')
  rm -f "$tmp/entry.reg"
  wine reg export "$key" "$tmp/entry.reg" /y >/dev/null 2>&1 || { echo "no $key"; return 1; }
  actual=$(iconv -f UTF-16 -t UTF-8 "$tmp/entry.reg" | tr -d '\r' | grep '^"' | LC_ALL=C sort)
  expected=$(LC_ALL=C sort <<EOF
"DisplayName"="Sorvane"
"DisplayVersion"="$version"
"Publisher"="Sorvane 开发者"
"DisplayIcon"="$dir\\\\sorvane.exe,0"
"UninstallString"="\"$dir\\\\uninstall.exe\""
"QuietUninstallString"="\"$dir\\\\uninstall.exe\" /S"
"InstallLocation"="$dir"
"EstimatedSize"=dword:$size
"NoModify"=dword:00000001
"NoRepair"=dword:00000001
EOF
)
  [ "$actual" = "$expected" ] && return 0
  diff <(echo "$expected") <(echo "$actual") | sed -n 's/^</expected:/p; s/^>/found:/p'
  return 1
}
check "the list of installed programs has Sorvane with its details" lists_the_program

shortcut_leads_to_program() {
  [ -f "$shortcut" ] || { echo "no $shortcut"; return 1; }
  # The shortcut names the program's path in UTF-16.
  iconv -f UTF-16LE -t UTF-8 "$shortcut" 2>/dev/null | tr -d '\0' |
    grep -qiF 'C:\Program Files\Sorvane\sorvane.exe' ||
    grep -qaiF 'C:\Program Files\Sorvane\sorvane.exe' "$shortcut"
}
check "the Start menu has a shortcut to the installed program" shortcut_leads_to_program

check "the installed program shows its first frame and ends with Esc" \
  shows_first_frame_and_ends_with_esc 'C:\Program Files\Sorvane\sorvane.exe' installed-window.png

# NSIS uninstallers copy themselves to the temporary folder, start the
# copy and return at once: what it removes goes some time later.
key_gone() { ! wine reg query "$key" >/dev/null 2>&1; }
all_gone() { [ ! -e "$installed" ] && [ ! -e "$shortcut" ] && key_gone; }
uninstalls() {
  local pid status ok=0
  (cd "$tmp" && exec wine 'C:\Program Files\Sorvane\uninstall.exe' /S) >/dev/null 2>&1 &
  pid=$!
  wait_for 60 "the uninstaller to start its copy" ended "$pid" || { kill "$pid" 2>/dev/null; return 1; }
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || { echo "the uninstaller ended with status $status"; return 1; }
  wait_for 120 "the files, the shortcut and the entry to go" all_gone
  if [ -e "$installed" ]; then
    echo "left behind in C:\\Program Files\\Sorvane:"
    (cd "$installed" && find . -mindepth 1 -printf '  %P\n')
    ok=1
  fi
  [ -e "$shortcut" ] && { echo "the shortcut is left"; ok=1; }
  key_gone || { echo "the uninstall entry is left"; ok=1; }
  return $ok
}
check "the uninstaller takes away every file, the shortcut and the entry" uninstalls

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
