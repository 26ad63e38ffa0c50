#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

#include "common/byte_buffer.h"

namespace sorvane {

// Whole-file reading and writing. Names are UTF-8 paths and are never
// shortened. On POSIX systems they go to the file system unchanged; on
// Windows they go as UTF-16, either slash separates folders, and relative
// names are made absolute, so the old 259-character limit does not apply.
// Neither function reports an error other than by its result.

// Why a read gave no bytes.
enum class ReadFailure {
  kNone = 0,
  kUnreadable,   // no usable name, missing, not a regular file, no permission,
                 // held by a writer, or a read error
  kEmpty,        // the file holds no bytes
  kTooLarge,     // 2 GiB or larger: more than a byte buffer can hold
  kOutOfMemory,
};

// The bytes read, or why there are none (never both).
struct [[nodiscard]] ReadResult {
  ByteBuffer bytes;
  ReadFailure failure = ReadFailure::kNone;
  bool ok() const { return failure == ReadFailure::kNone; }
  explicit operator bool() const { return ok(); }
};

// Why a write did not happen, in words a user can act on.
enum class WriteFailure {
  kNone = 0,
  kBadName,        // empty, names a folder, or holds a NUL byte
  kFolderMissing,  // a folder on the way does not exist
  kNoPermission,   // no write permission, a read-only file or file system
  kLocked,         // another program holds a lock on the file
  kNoSpace,        // the disk or the user's quota is full
  kNotAFile,       // a folder, device or pipe stands where the file would be
  kOutOfMemory,
  kIoError,        // any other failure of the file system
};

// The result of a write: the failure, kNone when every byte was written.
// Tests as true exactly when the write succeeded.
struct [[nodiscard]] WriteResult {
  WriteFailure failure = WriteFailure::kNone;
  bool ok() const { return failure == WriteFailure::kNone; }
  explicit operator bool() const { return ok(); }
};

// The whole contents of an existing regular file, or an empty buffer when the
// name is empty, the file cannot be opened or read, is empty, is 2 GiB or
// larger (a byte buffer's length is a signed 32-bit count), is not a regular
// file, or is locked or open for writing by another program. While the file
// is read, others may read it too but not write it: it holds a shared
// advisory lock (flock) on POSIX systems, so writers that honour locks wait
// their turn, and on Windows it is open for reading shared with readers only.
// If the file shrinks while it is read, the buffer is cut to the bytes that
// arrived.
// read_whole_file_with_reason says why it gave nothing; read_whole_file
// gives the bytes alone.
ReadResult read_whole_file_with_reason(const std::string& utf8_path);
inline ByteBuffer read_whole_file(const std::string& utf8_path) {
  return read_whole_file_with_reason(utf8_path).bytes;
}

// Creates or replaces the file with the buffers written one after another in
// order (an empty buffer writes nothing). Succeeds when the file now holds all
// of them; otherwise says why not.
//
// The replacement is atomic: the bytes go to a new file in the same folder,
// which is flushed to disk and then renamed over the target, so a failed or
// interrupted write never leaves a truncated file and never destroys the file
// that was there. A replaced file keeps its permission bits (on Windows, its
// attributes and access rights).
//
// Fails, with nothing changed, for an empty name, a missing folder, a folder
// or other non-regular file in the way, a read-only target (no write
// permission for the caller, no write bit at all, or the read-only
// attribute), a target that another program holds a lock on (on Windows:
// holds open without letting others write and delete it), a name Windows
// forbids, or any write, flush or rename failure.
WriteResult write_whole_file(const std::string& utf8_path,
                             std::initializer_list<std::reference_wrapper<const ByteBuffer>> buffers);
WriteResult write_whole_file(const std::string& utf8_path, const ByteBuffer& buffer);
WriteResult write_whole_file(const std::string& utf8_path, const ByteBuffer* const* buffers,
                             std::size_t count);

}  // namespace sorvane
