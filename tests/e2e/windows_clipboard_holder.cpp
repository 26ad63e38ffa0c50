// Another Windows program that holds the clipboard open, as a program in
// the middle of reading or writing it does, from the moment it creates
// the file it is given until it is ended.
//   sorvane_windows_clipboard_holder.exe MARKER
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  if (!OpenClipboard(nullptr)) return 1;
  const HANDLE marker = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker == INVALID_HANDLE_VALUE) {
    CloseClipboard();
    return 1;
  }
  CloseHandle(marker);
  Sleep(INFINITE);  // the system closes the clipboard when the program is ended
  return 0;
}
