#!/usr/bin/env bash
# Builds the Windows libraries the Windows build links against, from
# Debian's own source packages, with the MinGW-w64 cross compiler:
# qt6-base (the same version as the host's Qt), libjpeg-turbo, libpng1.6,
# libwebp and libdeflate. Each is installed into its own folder of a cache
# outside the checkout, named by its source version and the recipe's
# revision, and is built only when that folder is not complete yet.
#
#   scripts/windows-deps.sh          builds what is missing; the last line
#                                    printed is the list of install folders,
#                                    separated by semicolons
#   scripts/windows-deps.sh NAME...  the same for the libraries named only
#                                    (source package names, e.g. libdeflate)
#
# The cache is $SORVANE_WINDOWS_CACHE, by default ~/.cache/sorvane-windows.
# Source packages are fetched through a private apt configuration in the
# cache whose sources are the machine's own with type deb-src; the system's
# apt configuration is not touched.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${SORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/sorvane-windows}
jobs=$(nproc)
mkdir -p "$cache"

# One builder at a time per cache; a second caller waits and then finds
# the folders complete.
exec 9>"$cache/.lock"
flock 9

log() { echo "windows-deps: $*" >&2; }

# --- private apt configuration ----------------------------------------------
apt_dir=$cache/apt
apt_opts=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=true"
)
prepare_private_apt() {
  # Once a run; $$ is the same in the command substitutions that call this.
  [ -e "$apt_dir/.updated-by-$$" ] && return
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  rm -f "$apt_dir/sources.list.d/"*
  local n=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    n=$((n + 1))
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/src$n.sources"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    n=$((n + 1))
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >"$apt_dir/sources.list.d/src$n.list"
  done
  log "reading the source package lists"
  apt-get "${apt_opts[@]}" update -qq >&2
  rm -f "$apt_dir"/.updated-by-*
  touch "$apt_dir/.updated-by-$$"
}

# The upstream version of the host package named: the Windows build takes
# the same upstream release (for Qt, so that the host's moc and rcc match).
upstream_version_of() {
  local v
  v=$(dpkg-query -W -f='${source:Version}' "$1")
  v=${v#*:}
  echo "${v%-*}"
}

# The Debian revisions of SOURCE whose upstream version is UPSTREAM, newest
# first.
source_versions_for() {
  prepare_private_apt
  apt-cache "${apt_opts[@]}" showsrc "$1" | sed -n 's/^Version: //p' |
    while read -r v; do
      u=${v#*:}
      [ "${u%-*}" = "$2" ] && echo "$v"
    done | sort -V -r
}

# fetch SOURCE VERSION DIR: unpacks the source package into DIR; fails when
# the archive does not hold that version's files.
fetch_source() {
  local source=$1 version=$2 dir=$3
  rm -rf "$dir" && mkdir -p "$dir"
  log "fetching $source $version"
  (cd "$dir" && apt-get "${apt_opts[@]}" source -qq --only-source "$source=$version" >&2)
}

cmake_cross() {  # SOURCE BUILD PREFIX [cmake arguments...]
  local src=$1 build=$2 prefix=$3
  shift 3
  rm -rf "$build"
  cmake -S "$src" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DSORVANE_WINDOWS_PREFIXES="$prefixes" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2
  cmake --build "$build" -j "$jobs" >&2
  cmake --install "$build" >&2
}

# The libraries asked for: all when none is named.
wanted=("$@")
is_wanted() {
  [ ${#wanted[@]} -eq 0 ] && return 0
  local w
  for w in "${wanted[@]}"; do [ "$w" = "$1" ] && return 0; done
  return 1
}

# Recipe revisions: raise one when its build flags change, so that the cache
# builds that library again.
prefixes=""
built_prefix() {  # SOURCE HOST-PACKAGE REVISION BUILDER
  local name=$1 upstream revision=$3 builder=$4 prefix="" p
  is_wanted "$name" || return 0
  upstream=$(upstream_version_of "$2")
  # A complete build of the same upstream release and recipe is reused
  # without asking apt anything.
  for p in "$cache/$name-$upstream"-*-r"$revision"; do
    [ -e "$p/.complete" ] && prefix=$p
  done
  if [ -z "$prefix" ]; then
    local version="" v src_dir=$cache/src/$name src
    prepare_private_apt
    for v in $(source_versions_for "$name" "$upstream"); do
      if fetch_source "$name" "$v" "$src_dir"; then version=$v; break; fi
    done
    [ -n "$version" ] || { log "no source package $name $upstream could be fetched"; exit 1; }
    src=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    prefix=$cache/$name-${version#*:}-r$revision
    log "building $name $version (recipe $revision) into $prefix"
    rm -rf "$prefix"
    "$builder" "$src" "$cache/build/$name" "$prefix"
    rm -rf "$cache/build/$name" "$src_dir"
    touch "$prefix/.complete"
  fi
  prefixes="${prefixes:+$prefixes;}$prefix"
}

build_libjpeg() {
  cmake_cross "$1" "$2" "$3" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
}
build_libpng() {
  cmake_cross "$1" "$2" "$3" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DZLIB_USE_STATIC_LIBS=ON
}
build_libwebp() {
  cmake_cross "$1" "$2" "$3" -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF \
    -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
    -DWEBP_ENABLE_SWAP_16BIT_CSP=OFF
}
build_qt() {
  # Core, Gui, Widgets, Test and the Windows platform and style plugins;
  # the host's Qt (same version) supplies moc, rcc and uic.
  # Qt 6.4's Windows platform plugin asks for its dynamic OpenGL loader
  # even where OpenGL is configured out; without OpenGL there is none.
  sed -i 's/#if QT_CONFIG(dynamicgl)/#if QT_CONFIG(opengl) \&\& QT_CONFIG(dynamicgl)/' \
    "$1/src/plugins/platforms/windows/qwindowswindow.cpp"
  cmake_cross "$1" "$2" "$3" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_sql_sqlite=OFF \
    -DCMAKE_CXX_FLAGS="-Wno-deprecated-declarations"
}

build_libdeflate() {
  # Its own Makefile, which knows a MinGW-w64 compiler by its target: the
  # static library only (named as elsewhere, not libdeflatestatic.lib, so
  # that CMake finds it as the library "deflate") and the one header.
  local src=$1 prefix=$3
  make -C "$src" -j "$jobs" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
    STATIC_LIB_SUFFIX=.a libdeflate.a >&2
  install -D -m 644 "$src/libdeflate.h" "$prefix/include/libdeflate.h"
  install -D -m 644 "$src/libdeflate.a" "$prefix/lib/libdeflate.a"
}

built_prefix libjpeg-turbo libjpeg62-turbo-dev 1 build_libjpeg
built_prefix libpng1.6 libpng-dev 1 build_libpng
built_prefix libwebp libwebp-dev 1 build_libwebp
built_prefix qt6-base qt6-base-dev 1 build_qt
built_prefix libdeflate libdeflate-dev 1 build_libdeflate

echo "$prefixes"
