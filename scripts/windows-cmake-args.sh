# shellcheck shell=bash
# The CMake arguments of every Windows build tree: the MinGW-w64 cross
# toolchain, the Windows libraries it links against (zlib statically) and
# the host's Qt tools. Sourced by scripts/build.sh and scripts/package.sh
# (bash, from the top of the checkout):
#   windows_cmake_args   fills the array windows_args, building the Windows
#                        libraries first where the cache lacks them
#                        (scripts/windows-deps.sh)
windows_cmake_args() {
  local prefixes
  prefixes=$(scripts/windows-deps.sh | tail -n 1)
  # shellcheck disable=SC2034  # for the script that sourced this
  windows_args=(
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake"
    -DSORVANE_WINDOWS_PREFIXES="$prefixes" -DCMAKE_PREFIX_PATH="$prefixes"
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DZLIB_USE_STATIC_LIBS=ON
  )
}
