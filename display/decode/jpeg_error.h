#pragma once

// libjpeg's error handling for every user of libjpeg in the program, the
// picture-drawing tool, the tests and the benchmarks. libjpeg reports an
// error by calling error_exit, which must not return; here it jumps back to
// run_jpeg_guarded, the only place that sets a jump point for libjpeg (both
// setjmp and longjmp live in jpeg_error.cpp).
//
// The rule for callers: the compressor or decompressor is held by an owner
// object (JpegDecompressor, JpegCompressor) declared in the caller before it
// calls run_jpeg_guarded. A jump only unwinds the frames between the guard
// and the failing library call (the step and the library's own frames); the
// owner's frame is never left by the jump, so its destructor still runs when
// the caller returns, on success and failure alike. The step and whatever it
// calls must therefore hold no object with a destructor of its own: such an
// object would be skipped by the jump.

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <memory>
#include <type_traits>

#include <jpeglib.h>

namespace sorvane {

struct JpegErrorManager {
  jpeg_error_mgr pub;  // first, so that cinfo->err points at the whole manager
  std::jmp_buf jump;
  // Set while a guarded step runs. An error outside any step has nowhere to
  // jump to, so it aborts the program with libjpeg's message instead.
  bool armed;
};

// Makes `manager` libjpeg's error handler (errors jump back to the guard,
// warnings and messages are dropped) and returns what goes into cinfo->err.
jpeg_error_mgr* use_jpeg_error_manager(JpegErrorManager& manager);

// Runs step(context). False when libjpeg reported an error during it; the
// error's message code is then in manager.pub.msg_code. An exception from
// the step passes through unchanged.
bool run_jpeg_guarded(JpegErrorManager& manager, void (*step)(void*), void* context);

template <typename Step>
bool run_jpeg_guarded(JpegErrorManager& manager, Step&& step) {
  using StepType = std::remove_reference_t<Step>;
  return run_jpeg_guarded(
      manager, [](void* s) { (*static_cast<StepType*>(s))(); },
      const_cast<void*>(static_cast<const void*>(std::addressof(step))));
}

// Owns a decompressor: created in a guarded step with
// jpeg_create_decompress, destroyed by the destructor however the work ends
// (destroying one that was never created does nothing).
struct JpegDecompressor {
  jpeg_decompress_struct cinfo{};
  JpegErrorManager err{};

  JpegDecompressor() { cinfo.err = use_jpeg_error_manager(err); }
  ~JpegDecompressor() { jpeg_destroy_decompress(&cinfo); }
  JpegDecompressor(const JpegDecompressor&) = delete;
  JpegDecompressor& operator=(const JpegDecompressor&) = delete;
};

// Owns a compressor writing into memory (jpeg_mem_dest(&cinfo, &out,
// &out_size) in a guarded step) and the memory it writes.
struct JpegCompressor {
  jpeg_compress_struct cinfo{};
  JpegErrorManager err{};
  unsigned char* out = nullptr;
  unsigned long out_size = 0;

  JpegCompressor() { cinfo.err = use_jpeg_error_manager(err); }
  ~JpegCompressor();
  JpegCompressor(const JpegCompressor&) = delete;
  JpegCompressor& operator=(const JpegCompressor&) = delete;
};

}  // namespace sorvane
