# Runs the Windows build's programs under wine: ctest's emulator for every
# test program, and the wrapper the end-to-end tests and benchmarks start
# sorvane.exe with. The wrapper, ${CMAKE_BINARY_DIR}/wine-run, keeps one
# wine prefix per build tree, made on first use with a Chinese font and
# without the .NET and HTML engines, and finds the Qt and MinGW run-time
# DLLs where the build found them.
find_program(SORVANE_WINE NAMES wine REQUIRED)

# Qt's DLLs and plugins lie beside the CMake package folder Qt6_DIR names.
get_filename_component(SORVANE_WINDOWS_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE _libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE _winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(SORVANE_MINGW_RUNTIME_DIR "${_libstdcxx}" DIRECTORY)
get_filename_component(SORVANE_MINGW_PTHREAD_DIR "${_winpthread}" DIRECTORY)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
