#!/usr/bin/env bash
# Builds Sorvane's packages.
#   scripts/package.sh [linux]   the Debian package for this machine's
#                                architecture, from a build with Debian's
#                                hardening flags, installed to /usr; prints
#                                the package file's path on its last line
#   scripts/package.sh windows   the Windows packages, cross-built with
#                                MinGW-w64 in build/windows-package: a zip of
#                                the portable folder and an installer (NSIS);
#                                prints their paths on its last two lines
# Both land in build/package.
set -euo pipefail
cd "$(dirname "$0")/.."

package_linux() {
  scripts/install-deps.sh >&2
  local build=build/package
  # Every hardening flag Debian knows, bind-now included.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBUILD_TESTING=OFF -DSORVANE_BUILD_BENCH=OFF -DSORVANE_BUILD_TOOLS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS) -pie" >&2
  cmake --build "$build" -j "$(nproc)" >&2
  (cd "$build" && cpack -G DEB >&2)
  ls -t "$PWD/$build"/sorvane_*.deb | head -n 1
}

# --- Windows ----------------------------------------------------------------

mingw=x86_64-w64-mingw32
# The DLLs wine implements are Windows' own (Debian's wine64 keeps them here).
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

# Whether a DLL comes with Windows, so that the program does not bring it.
is_system_dll() {
  local name=${1,,}
  case $name in
    # API sets, which the Windows loader maps onto its own DLLs.
    api-ms-win-*|ext-ms-win-*) return 0 ;;
    # The Visual C++ run time, which wine has but Windows does not.
    msvcp[0-9]*|msvcr[0-9]*|msvcm[0-9]*|vcruntime*) return 1 ;;
  esac
  [ -e "$wine_dlls/$name" ]
}

imports_of() {  # the DLL names a Windows program or DLL imports
  "$mingw-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'
}

package_windows() {
  scripts/install-deps.sh windows >&2
  # shellcheck source=scripts/windows-cmake-args.sh
  source scripts/windows-cmake-args.sh
  windows_cmake_args
  local build=build/windows-package
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DSORVANE_BUILD_BENCH=OFF -DSORVANE_BUILD_TOOLS=OFF "${windows_args[@]}" >&2
  cmake --build "$build" -j "$(nproc)" --target sorvane >&2
  # The program as its install rule places it, wherever the build put it.
  rm -rf "$build/install"
  cmake --install "$build" --prefix "$PWD/$build/install" >&2

  local version qt name
  version=$(sed -nE 's/^project\(Sorvane VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
  [ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
  # Qt's prefix lies three folders above its CMake package folder.
  qt=$(sed -n 's/^Qt6_DIR:PATH=//p' "$build/CMakeCache.txt")
  qt=$(cd "$qt/../../.." && pwd)
  name=sorvane-$version-windows-x64

  # The portable folder: the program, the DLLs it needs, Qt's Windows
  # platform and style plugins, qt.conf naming the plugins' folder, and
  # Qt's Chinese texts.
  local stage=$PWD/$build/portable folder
  folder=$stage/$name
  rm -rf "$stage"
  mkdir -p "$folder/plugins/platforms" "$folder/translations"
  cp "$build/install/bin/sorvane.exe" "$folder/"
  cp "$qt/plugins/platforms/qwindows.dll" "$folder/plugins/platforms/"
  if [ -e "$qt/plugins/styles/qwindowsvistastyle.dll" ]; then
    mkdir -p "$folder/plugins/styles"
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/plugins/styles/"
  fi
  printf '[Paths]\nPrefix = .\nPlugins = plugins\n' >"$folder/qt.conf"
  cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$folder/translations/"

  # Every DLL the program and the plugins import, and those they import in
  # turn, from Qt's and the compiler's folders, beside the program.
  local dirs=("$qt/bin") f
  for f in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    f=$("$mingw-g++-posix" -print-file-name=$f)
    [ -e "$f" ] && dirs+=("$(cd "$(dirname "$f")" && pwd)")
  done
  local queue=() bin dll found
  mapfile -t queue < <(find "$folder" -name '*.exe' -o -name '*.dll')
  while [ ${#queue[@]} -gt 0 ]; do
    bin=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $(imports_of "$bin"); do
      [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
      found=$(find "${dirs[@]}" -maxdepth 1 -iname "$dll" -print -quit)
      if [ -n "$found" ]; then
        cp "$found" "$folder/"
        queue+=("$folder/$(basename "$found")")
      elif ! is_system_dll "$dll"; then
        echo "$(basename "$bin") needs $dll, found neither in ${dirs[*]} nor in Windows" >&2
        exit 1
      fi
    done
  done

  # Stripped; strip dates the files' headers with SOURCE_DATE_EPOCH, here
  # the last commit's time, as the zip dates its entries: the same sources
  # give the same zip.
  local out=$PWD/build/package
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
  find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec "$mingw-strip" {} +

  # The zip: the one folder, its entries in name order.
  mkdir -p "$out"
  chmod -R u=rwX,go=rX "$folder"
  find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$out/$name.zip"
  (cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$out/$name.zip")

  # The installer's lists of the folder's files: File lines to install
  # them, Delete and RMDir lines to take them away again.
  local nsis=$PWD/$build/nsis rel dir last=""
  rm -rf "$nsis"
  mkdir -p "$nsis"
  : >"$nsis/install.nsh"
  : >"$nsis/uninstall.nsh"
  while IFS= read -r rel; do
    dir=$(dirname "$rel")
    dir=${dir#.}
    if [ "$dir" != "$last" ] || [ ! -s "$nsis/install.nsh" ]; then
      echo "SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\"" >>"$nsis/install.nsh"
      last=$dir
    fi
    echo "File \"$folder/$rel\"" >>"$nsis/install.nsh"
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\"" >>"$nsis/uninstall.nsh"
  done < <(cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  # Folders deepest first, each after what it holds.
  while IFS= read -r rel; do
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\"" >>"$nsis/uninstall.nsh"
  done < <(cd "$folder" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r)

  # The icon at every size Windows shows it, and the picture beside the
  # first and last pages: the icon on a light green ground.
  local icons=app/pictures/icons size_kb
  packaging/windows/make_ico.py "$nsis/sorvane.ico" \
    "$icons"/sorvane-{16,24,32,48,64,128,256}.png
  convert -size 164x314 gradient:'#ffffff-#d4ebd4' "$icons/sorvane-128.png" \
    -gravity north -geometry +0+48 -composite -alpha off -type TrueColor \
    "BMP3:$nsis/wizard.bmp"
  size_kb=$(find "$folder" -type f -printf '%s\n' | awk '{ s += $1 } END { print int((s + 1023) / 1024) }')

  rm -f "$out/sorvane-$version-setup.exe"
  makensis -V2 -WX -INPUTCHARSET UTF8 \
    -DVERSION="$version" -DINSTALL_LIST="$nsis/install.nsh" \
    -DUNINSTALL_LIST="$nsis/uninstall.nsh" -DSIZE_KB="$size_kb" \
    -DICON="$nsis/sorvane.ico" -DWIZARD_BITMAP="$nsis/wizard.bmp" \
    -DOUTFILE="$out/sorvane-$version-setup.exe" packaging/windows/sorvane.nsi >&2

  echo "$out/$name.zip"
  echo "$out/sorvane-$version-setup.exe"
}

case "${1:-linux}" in
  linux) package_linux ;;
  windows) package_windows ;;
  *) echo "usage: $0 [linux|windows]" >&2; exit 2 ;;
esac
