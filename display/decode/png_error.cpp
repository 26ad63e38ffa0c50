#include "display/decode/png_error.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sorvane {
namespace {

[[noreturn]] void jump_back(png_structp png, png_const_charp message) {
  auto* record = static_cast<PngErrorRecord*>(png_get_error_ptr(png));
  if (!record->armed) {
    // No guard is waiting: a programming error, not a damaged file.
    std::fprintf(stderr, "libpng error outside a guarded step: %s\n",
                 message != nullptr ? message : "");
    std::abort();
  }
  // Copied: libpng may format the message in a buffer of a frame that the
  // jump is about to leave.
  std::snprintf(record->message, sizeof record->message, "%s", message != nullptr ? message : "");
  record->armed = false;
  png_longjmp(png, 1);
}

// Warnings (damaged but readable data) are the library's to recover from;
// nothing is logged.
void ignore_warning(png_structp, png_const_charp) {}

}  // namespace

bool run_png_guarded(png_structp png, void (*step)(void*), void* context) {
  auto* record = static_cast<PngErrorRecord*>(png_get_error_ptr(png));
  // Nothing in this frame changes between setjmp and a jump back, so no
  // local needs to be volatile.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  record->armed = true;
  try {
    step(context);
  } catch (...) {
    record->armed = false;
    throw;
  }
  record->armed = false;
  return true;
}

PngReadStructs::PngReadStructs() {
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, jump_back, ignore_warning);
  if (png != nullptr) info = png_create_info_struct(png);
}

PngReadStructs::~PngReadStructs() {
  png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
}

PngWriteStructs::PngWriteStructs() {
  png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, jump_back, ignore_warning);
  if (png != nullptr) info = png_create_info_struct(png);
}

PngWriteStructs::~PngWriteStructs() {
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
}

}  // namespace sorvane
