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

// Makes the memory of large blocks (decoded pictures: a 3840 x 2160 one
// takes 33 MB) go back to the system as soon as they are freed, so that a
// picture that was replaced does not stay in the process's memory. Call
// first thing in main.
void return_large_blocks_when_freed();

}  // namespace sorvane
