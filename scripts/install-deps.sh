#!/usr/bin/env bash
# Installs whatever the build, the program and the tests need and is not
# there yet (Debian 12). Idempotent: with everything present it only checks.
#   scripts/install-deps.sh           the Linux build, its tests and package
#   scripts/install-deps.sh windows   that, and the Windows cross-build, wine
#                                     and the Windows packaging
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libdeflate-dev
  # tests, benchmarks, fuzzing
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  imagemagick python3 python3-pil
  # running: a CJK font and Qt's Chinese translation; a virtual X server
  fonts-wqy-microhei qt6-translations-l10n
  xvfb xauth xdotool x11-utils openbox xclip
  # scaled displays in the end-to-end tests: Xft.dpi, and a panel that
  # takes room from the screen's usable area
  x11-xserver-utils python3-xlib
  # the end-to-end drag source notes the target's XdndFinished
  libxcb1-dev
  # packaging and its checks
  dpkg-dev file lintian desktop-file-utils appstream
  # pictures from the clipboard and in files
  libwebp-dev
)
windows_packages=(
  # the cross compiler and zlib for it; nasm for libjpeg-turbo's SIMD code
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev nasm
  # the Windows libraries are built from Debian's source packages
  dpkg-dev xz-utils
  # running and testing the Windows build, its zip and installer
  wine wine64 locales zip unzip nsis icoutils
)
case "${1:-linux}" in
  linux) ;;
  windows) packages+=("${windows_packages[@]}") ;;
  *) echo "usage: $0 [linux|windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Windows build is tested as a Chinese user runs it: wine takes its
# language from the locale.
if [ "${1:-linux}" = windows ] && ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
