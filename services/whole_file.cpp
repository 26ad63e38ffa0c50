// The overloads of write_whole_file that every platform shares; the
// writing itself is in whole_file_posix.cpp and whole_file_windows.cpp.
#include "services/whole_file.h"

#include <new>
#include <vector>

namespace sorvane {

WriteResult write_whole_file(const std::string& utf8_path,
                             std::initializer_list<std::reference_wrapper<const ByteBuffer>> buffers) {
  std::vector<const ByteBuffer*> list;
  try {
    list.reserve(buffers.size());
  } catch (const std::bad_alloc&) {
    return WriteResult{WriteFailure::kOutOfMemory};
  }
  for (const ByteBuffer& b : buffers) list.push_back(&b);
  return write_whole_file(utf8_path, list.data(), list.size());
}

WriteResult write_whole_file(const std::string& utf8_path, const ByteBuffer& buffer) {
  const ByteBuffer* one = &buffer;
  return write_whole_file(utf8_path, &one, 1);
}

}  // namespace sorvane
