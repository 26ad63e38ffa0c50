#pragma once

// libpng's error handling for every user of libpng in the program, the
// picture-drawing tool, the tests and the benchmarks. libpng reports an
// error by calling the error function, which must not return; here it jumps
// back to run_png_guarded, the only place that sets a jump point for libpng
// (both setjmp and the jump itself live in png_error.cpp).
//
// The rule for callers: the read or write structures are held by an owner
// object (PngReadStructs, PngWriteStructs) declared in the caller before it
// calls run_png_guarded. A jump only unwinds the frames between the guard
// and the failing library call (the step and the library's own frames); the
// owner's frame is never left by the jump, so its destructor still runs when
// the caller returns, on success and failure alike. The step and whatever it
// calls must therefore hold no object with a destructor of its own: such an
// object would be skipped by the jump.

#include <memory>
#include <type_traits>

#include <png.h>

namespace sorvane {

// What the last error said, and whether a guard is waiting for it. An error
// outside any guarded step has nowhere to jump to, so it aborts the program
// with libpng's message instead.
struct PngErrorRecord {
  char message[96] = {};
  bool armed = false;
};

// Runs step(context) with `png`'s jump point set. False when libpng reported
// an error during it (its message is then in the owner's record). An
// exception from the step passes through unchanged.
bool run_png_guarded(png_structp png, void (*step)(void*), void* context);

template <typename Step>
bool run_png_guarded(png_structp png, Step&& step) {
  using StepType = std::remove_reference_t<Step>;
  return run_png_guarded(
      png, [](void* s) { (*static_cast<StepType*>(s))(); },
      const_cast<void*>(static_cast<const void*>(std::addressof(step))));
}

// What both owners below hold: the error record, the library structure and
// its information structure (either nullptr when libpng could not make it).
struct PngStructs {
  PngErrorRecord error;
  png_structp png = nullptr;
  png_infop info = nullptr;

  PngStructs() = default;
  bool made() const { return png != nullptr && info != nullptr; }
  PngStructs(const PngStructs&) = delete;
  PngStructs& operator=(const PngStructs&) = delete;
};

// Owns a read structure made with the shared error functions.
struct PngReadStructs : PngStructs {
  PngReadStructs();
  ~PngReadStructs();
};

// Owns a write structure made with the shared error functions.
struct PngWriteStructs : PngStructs {
  PngWriteStructs();
  ~PngWriteStructs();
};

}  // namespace sorvane
