#include "display/decode/jpeg_error.h"

#include <cstdlib>

namespace sorvane {
namespace {

[[noreturn]] void jump_back(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  if (!manager->armed) {
    // No guard is waiting: a programming error, not a damaged file.
    char message[JMSG_LENGTH_MAX];
    (*manager->pub.format_message)(cinfo, message);
    std::fprintf(stderr, "libjpeg error outside a guarded step: %s\n", message);
    std::abort();
  }
  manager->armed = false;
  std::longjmp(manager->jump, 1);
}

// Warnings (corrupt but decodable data) are the library's to recover from;
// nothing is logged.
void ignore_message(j_common_ptr, int) {}
void ignore_output(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* use_jpeg_error_manager(JpegErrorManager& manager) {
  jpeg_error_mgr* pub = jpeg_std_error(&manager.pub);
  pub->error_exit = jump_back;
  pub->emit_message = ignore_message;
  pub->output_message = ignore_output;
  manager.armed = false;
  return pub;
}

bool run_jpeg_guarded(JpegErrorManager& manager, void (*step)(void*), void* context) {
  // Nothing in this frame changes between setjmp and a jump back, so no
  // local needs to be volatile.
  if (setjmp(manager.jump) != 0) return false;
  manager.armed = true;
  try {
    step(context);
  } catch (...) {
    manager.armed = false;
    throw;
  }
  manager.armed = false;
  return true;
}

JpegCompressor::~JpegCompressor() {
  jpeg_destroy_compress(&cinfo);
  std::free(out);
}

}  // namespace sorvane
