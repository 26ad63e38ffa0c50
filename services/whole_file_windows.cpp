// Whole-file reading and writing with Win32 calls. Names are UTF-8 inside the
// program and UTF-16 at the system; every name is made absolute and given the
// \\?\ form, so neither folder depth nor the old 259-character limit matters.
#include "services/whole_file.h"

#include <windows.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

namespace {

// Owns a file handle; closes it on every path.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (valid()) ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }
  void adopt(HANDLE h) {
    reset();
    h_ = h;
  }
  // Closes now and tells whether the close reported success.
  bool close_checked() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h == INVALID_HANDLE_VALUE || ::CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

// Deletes a file made on the way (the temporary file, the old file's backup)
// unless told to keep it.
class ScratchFile {
 public:
  ScratchFile() = default;
  ~ScratchFile() {
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void set(std::wstring&& p) { path_ = std::move(p); }
  const std::wstring& path() const { return path_; }
  void release() { path_.clear(); }

 private:
  std::wstring path_;
};

// Name prefixes: long names on a drive, long names on a share, devices.
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";
constexpr wchar_t kDevicePrefix[] = L"\\\\.\\";

bool starts_with(const std::wstring& s, const wchar_t* prefix) {
  return s.compare(0, std::wcslen(prefix), prefix) == 0;
}

bool usable_name(const std::string& path) {
  // An embedded NUL would silently cut the name the system sees; a name
  // ending in a separator names a folder.
  return !path.empty() && path.find('\0') == std::string::npos && path.back() != '/' &&
         path.back() != '\\';
}

// The UTF-16 form of a UTF-8 name; empty when it is not valid UTF-8.
std::wstring widen(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int in_size = static_cast<int>(utf8.size());
  const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in_size, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), in_size, &wide[0], size) != size)
    return {};
  return wide;
}

// Where the folders and the file begin in a name of the \\?\ form: past the
// drive (\\?\C:\) or the server and share (\\?\UNC\server\share\). Zero when
// there is no such part.
std::size_t root_length(const std::wstring& name) {
  if (starts_with(name, kLongUncPrefix)) {
    const auto server_end = name.find(L'\\', std::wcslen(kLongUncPrefix));
    if (server_end == std::wstring::npos) return 0;
    const auto share_end = name.find(L'\\', server_end + 1);
    return share_end == std::wstring::npos ? 0 : share_end + 1;
  }
  const auto volume_end = name.find(L'\\', std::wcslen(kLongPrefix));
  return volume_end == std::wstring::npos ? 0 : volume_end + 1;
}

// Characters no Windows file or folder name may hold. Past the drive a ':'
// would name a stream of a file instead of a file of its own.
bool holds_forbidden_character(const std::wstring& name, std::size_t from) {
  for (std::size_t i = from; i < name.size(); ++i) {
    const wchar_t c = name[i];
    if (c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'|' || c == L'?' ||
        c == L'*')
      return true;
  }
  return false;
}

WriteFailure failure_for(DWORD error, const std::wstring& target);

// The name the system is given for a UTF-8 name: UTF-16, either slash taken
// as a separator, made absolute (relative names against the current folder)
// and in the \\?\ form, so that no length limit but the system's own 32767
// characters applies. Says why when there is no such name.
WriteFailure system_name(const std::string& utf8_path, std::wstring& out) {
  std::wstring wide = widen(utf8_path);
  if (wide.empty()) return WriteFailure::kBadName;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }

  std::wstring full;
  if (starts_with(wide, kLongPrefix) || starts_with(wide, kDevicePrefix)) {
    full = std::move(wide);  // already as the system takes it
  } else {
    // The current folder may change between the two calls; a few tries
    // settle that.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const DWORD need = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
      if (need == 0) return failure_for(::GetLastError(), std::wstring());
      full.assign(need, L'\0');
      const DWORD got = ::GetFullPathNameW(wide.c_str(), need, &full[0], nullptr);
      if (got == 0) return failure_for(::GetLastError(), std::wstring());
      if (got < need) {
        full.resize(got);
        break;
      }
      full.clear();
    }
    if (full.empty()) return WriteFailure::kIoError;
    // Reserved device names (NUL, CON, COM1, ...) come back as \\.\NUL.
    if (!starts_with(full, kDevicePrefix)) {
      if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\')
        full = kLongUncPrefix + full.substr(2);
      else if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        full = kLongPrefix + full;
      else
        return WriteFailure::kBadName;
    }
  }

  if (starts_with(full, kDevicePrefix)) {
    out = std::move(full);
    return WriteFailure::kNone;
  }
  const std::size_t root = root_length(full);
  if (root == 0 || holds_forbidden_character(full, root)) return WriteFailure::kBadName;
  // A drive or share by itself is a folder.
  if (root == full.size()) return WriteFailure::kNotAFile;
  out = std::move(full);
  return WriteFailure::kNone;
}

bool is_device(const std::wstring& system_path) { return starts_with(system_path, kDevicePrefix); }

bool is_folder(const std::wstring& system_path) {
  if (system_path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(system_path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The failure that a system error code stands for. The target is looked at
// only to tell a folder in the way from missing permission.
WriteFailure failure_for(DWORD error, const std::wstring& target) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return is_folder(target) ? WriteFailure::kNotAFile : WriteFailure::kNoPermission;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return WriteFailure::kLocked;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteFailure::kNoSpace;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:  // a missing target is dealt with before; this is a folder
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return WriteFailure::kFolderMissing;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return WriteFailure::kBadName;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return WriteFailure::kOutOfMemory;
    default:
      return WriteFailure::kIoError;
  }
}

// Opens an existing file the way a replacement needs it: for writing and
// deleting. Full sharing keeps nobody out, so the open itself fails only when
// someone else keeps us out, or the file may not be written or deleted.
HANDLE open_for_replacement(const std::wstring& target) {
  return ::CreateFileW(target.c_str(), GENERIC_WRITE | DELETE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Why the target could not be replaced when the system says only which step
// failed: asks the target again.
WriteFailure replacement_failure(const std::wstring& target, WriteFailure otherwise) {
  Handle probe(open_for_replacement(target));
  if (!probe.valid()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? otherwise : failure_for(error, target);
  }
  return otherwise;
}

// A name beside the target for a file made on the way, unique within this
// process and unlikely to meet another's. It stays short even when the
// target's own name is long, so it never exceeds the folder's name limit
// where the target does not.
std::wstring sibling_name(const std::wstring& target, const wchar_t* kind, unsigned attempt) {
  static std::atomic<std::uint64_t> counter{0};
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  const std::uint64_t mix = static_cast<std::uint64_t>(now.QuadPart) ^
                            (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                            (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^ attempt;
  static const wchar_t kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  std::wstring suffix;
  std::uint64_t v = mix;
  for (int i = 0; i < 10; ++i, v /= 36) suffix += kDigits[v % 36];

  const auto slash = target.find_last_of(L'\\');  // there is one: the name is absolute
  std::wstring base = target.substr(slash + 1);
  if (base.size() > 40) {
    base.resize(40);
    if (IS_HIGH_SURROGATE(base.back())) base.pop_back();  // no half characters
  }
  return target.substr(0, slash + 1) + L"." + base + L".sorvane-" + suffix + L"." + kind;
}

bool write_all(HANDLE file, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (std::size_t{1} << 30) ? DWORD{1} << 30 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(file, data, chunk, &written, nullptr)) return false;
    if (written == 0) {  // the device takes no more
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

WriteResult failed(WriteFailure why) { return WriteResult{why}; }

ReadResult read_file(const std::string& utf8_path) {
  const ReadResult unreadable{{}, ReadFailure::kUnreadable};
  std::wstring name;
  if (!usable_name(utf8_path) || system_name(utf8_path, name) != WriteFailure::kNone)
    return unreadable;
  // Opening a device can have effects of its own; none is a file to read.
  if (is_device(name)) return unreadable;

  // Other programs may read alongside but not write; one that already writes
  // makes the open fail with a sharing violation, and that gives no data.
  Handle file(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return unreadable;  // missing, a folder, no access, in use
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return unreadable;

  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) return unreadable;
  if (size.QuadPart <= 0) return {{}, ReadFailure::kEmpty};
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxBufferBytes)
    return {{}, ReadFailure::kTooLarge};
  const auto length = static_cast<std::size_t>(size.QuadPart);

  ByteBuffer buffer;
  buffer.resize(length);
  std::size_t got = 0;
  while (got < length) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer.data() + got, static_cast<DWORD>(length - got), &n, nullptr))
      return unreadable;
    if (n == 0) break;  // the file shrank meanwhile
    got += n;
  }
  if (got == 0) return {{}, ReadFailure::kEmpty};
  buffer.resize(got);
  return {std::move(buffer), ReadFailure::kNone};
}

WriteResult write_file(const std::string& utf8_path, const ByteBuffer* const* buffers,
                       std::size_t count) {
  if (!usable_name(utf8_path)) return failed(WriteFailure::kBadName);
  for (std::size_t i = 0; i < count; ++i) {
    if (buffers[i] == nullptr) return failed(WriteFailure::kIoError);
  }
  std::wstring target;
  const WriteFailure bad_name = system_name(utf8_path, target);
  if (bad_name != WriteFailure::kNone) return failed(bad_name);
  if (is_device(target)) return failed(WriteFailure::kNotAFile);

  // An existing target must be a regular file this user may write and
  // replace, and that no other program keeps to itself. The handle that
  // checks this is closed again at once, so it never stands in the
  // replacement's way.
  bool had_old = false;
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const DWORD attributes_error = ::GetLastError();
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return failed(WriteFailure::kNotAFile);
    // Read-only even for an administrator, who could otherwise replace it.
    if (attributes & FILE_ATTRIBUTE_READONLY) return failed(WriteFailure::kNoPermission);
    Handle probe(open_for_replacement(target));
    if (!probe.valid()) return failed(failure_for(::GetLastError(), target));
    if (::GetFileType(probe.get()) != FILE_TYPE_DISK) return failed(WriteFailure::kNotAFile);
    had_old = true;
  } else if (attributes_error != ERROR_FILE_NOT_FOUND) {
    return failed(failure_for(attributes_error, target));  // a missing folder, no access, ...
  }

  // The new contents go to a new file beside the target that no other
  // program may open while it is written.
  ScratchFile temp;
  Handle out;
  for (unsigned attempt = 0; attempt < 16 && !out.valid(); ++attempt) {
    std::wstring candidate = sibling_name(target, L"tmp", attempt);
    const HANDLE h = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      out.adopt(h);
      temp.set(std::move(candidate));
    } else {
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
        return failed(failure_for(error, target));  // missing folder, no access, no space, ...
    }
  }
  if (!out.valid()) return failed(WriteFailure::kIoError);

  for (std::size_t i = 0; i < count; ++i) {
    const ByteBuffer& b = *buffers[i];
    if (!b.empty() && !write_all(out.get(), b.data(), b.size()))
      return failed(failure_for(::GetLastError(), target));
  }
  // The data reach the disk before the name points at them.
  if (!::FlushFileBuffers(out.get())) return failed(failure_for(::GetLastError(), target));
  if (!out.close_checked()) return failed(failure_for(::GetLastError(), target));

  if (!had_old) {
    if (!::MoveFileExW(temp.path().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
      return failed(failure_for(::GetLastError(), target));  // a file or folder appeared meanwhile, ...
    temp.release();
    return {};
  }

  // ReplaceFileW gives the new file the old one's attributes and access
  // rights. The old file goes to a backup name first: without one, some
  // failures leave it under a name nobody knows; with one, it is either
  // still the target or it is the backup and goes back.
  std::wstring backup_name = sibling_name(target, L"old", 0);
  if (::ReplaceFileW(target.c_str(), temp.path().c_str(), backup_name.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    temp.release();  // it is the target now
    ScratchFile backup;
    backup.set(std::move(backup_name));  // deleted on the way out
    return {};
  }
  const DWORD error = ::GetLastError();
  switch (error) {
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      // Both files kept their names; someone holds the old file.
      return failed(replacement_failure(target, WriteFailure::kLocked));
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
      // Both files kept their names.
      return failed(replacement_failure(target, WriteFailure::kIoError));
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      // The old file has the backup name: it goes back. Should even that
      // fail, the backup stays, as the only copy of the old contents.
      if (!::MoveFileExW(backup_name.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
        return failed(WriteFailure::kIoError);
      return failed(replacement_failure(target, WriteFailure::kIoError));
    default:
      return failed(failure_for(error, target));
  }
}

}  // namespace

ReadResult read_whole_file_with_reason(const std::string& utf8_path) {
  try {
    return read_file(utf8_path);
  } catch (const std::bad_alloc&) {
    return {{}, ReadFailure::kOutOfMemory};
  }
}

WriteResult write_whole_file(const std::string& utf8_path, const ByteBuffer* const* buffers,
                             std::size_t count) {
  try {
    return write_file(utf8_path, buffers, count);
  } catch (const std::bad_alloc&) {
    return failed(WriteFailure::kOutOfMemory);
  }
}

}  // namespace sorvane
