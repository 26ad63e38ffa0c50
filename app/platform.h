#pragma once

// What the program does differently on each operating system, at start-up.
// One implementation file per platform (platform_linux.cpp,
// platform_windows.cpp), chosen by CMake.

namespace sorvane {

// Makes the application font one that shows Chinese: where the desktop's
// interface font has no Chinese characters and the toolkit would draw boxes
// for them, a Chinese font of the system takes its place, at the same size.
// Call after QApplication exists and before any window is made.
void use_chinese_interface_font();

}  // namespace sorvane
