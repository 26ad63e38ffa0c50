/*
 * Keeps a fixed registry of at most eight prepared pictures, each pairing a picture file's bytes
 * with pixel data found after a 16-byte header. add_prepared_picture checks the header, the size
 * and the alignment, then either replaces the entry whose file matches or appends a new one.
 * find_prepared_picture matches by pointer or by equal bytes, and prepared_pixel_words reads the
 * stored pointer as pixels.
 */
#include "display/decode/prepared_pictures.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace sorvane {

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMostPictures = 8;

struct Registry {
  std::array<PreparedPicture, kMostPictures> pictures{};
  std::size_t count = 0;
};

Registry& registry() noexcept {
  static Registry r;
  return r;
}

std::uint32_t read_le32(const std::uint8_t* p) noexcept {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool add_prepared_picture(const std::uint8_t* file, std::size_t file_size,
                          const std::uint8_t* prepared, std::size_t prepared_size) noexcept {
  Registry& r = registry();
  if (file == nullptr || file_size == 0 || prepared == nullptr || prepared_size < kHeaderSize ||
      std::memcmp(prepared, "SVPX", 4) != 0)
    return false;
  const std::uint32_t width = read_le32(prepared + 4);
  const std::uint32_t height = read_le32(prepared + 8);
  // The payload must be exactly width * height pixels (a 2 x 3 picture takes 24 bytes after the
  // header) and must start aligned for Pixel; sides up to 65535 also fit the int casts below.
  if (width == 0 || height == 0 || width > 65535 || height > 65535 ||
      prepared_size - kHeaderSize != std::size_t{width} * height * sizeof(Pixel) ||
      reinterpret_cast<std::uintptr_t>(prepared + kHeaderSize) % alignof(Pixel) != 0)
    return false;
  const PreparedPicture picture{file, file_size, static_cast<int>(width),
                                static_cast<int>(height), prepared + kHeaderSize};
  // Adding a file again replaces its pixels.
  if (const PreparedPicture* known = find_prepared_picture(file, file_size)) {
    // The entry's index is recovered from its address in the array.
    r.pictures[static_cast<std::size_t>(known - r.pictures.data())] = picture;
    return true;
  }
  // A new file is refused once all eight slots are taken.
  if (r.count == r.pictures.size()) return false;
  r.pictures[r.count++] = picture;
  return true;
}

const PreparedPicture* find_prepared_picture(const std::uint8_t* data, std::size_t size) noexcept {
  if (data == nullptr) return nullptr;
  const Registry& r = registry();
  for (std::size_t i = 0; i < r.count; ++i) {
    const PreparedPicture& p = r.pictures[i];
    // Equal sizes are checked first, so memcmp reads no further than either file; the same pointer
    // skips the byte comparison.
    if (p.file_size == size && (p.file == data || std::memcmp(p.file, data, size) == 0)) return &p;
  }
  return nullptr;
}

const Pixel* prepared_pixel_words(const PreparedPicture& picture) noexcept {
  return reinterpret_cast<const Pixel*>(picture.pixels);
}

}  // namespace sorvane
