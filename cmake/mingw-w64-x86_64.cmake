# Cross-compiles for 64-bit Windows (Windows 10 and later) with Debian's
# MinGW-w64 toolchain, POSIX thread model (Qt needs std::thread).
#
# SORVANE_WINDOWS_PREFIXES, a list of folders, names the installed Windows
# dependencies (Qt, libjpeg-turbo, libpng, libwebp, libdeflate); libraries,
# headers and CMake packages are searched there and in the toolchain's own
# sysroot only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_SYSTEM_VERSION 10.0)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
set(CMAKE_AR ${mingw_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# Passed on to try_compile projects, which see only the toolchain file.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SORVANE_WINDOWS_PREFIXES)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${SORVANE_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
