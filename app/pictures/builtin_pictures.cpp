/*
 * Hands out the pictures embedded at build time, either as constant byte runs or, for the
 * background, overlay and panel, as pixel views over prepared data that must pass a 16-byte header
 * check. The scale-specific getters match a display percent exactly and give a null run for any
 * other value. use_prepared_pixels hands the panel's file bytes and its prepared pixels on
 * together, so that the panel can be drawn without decoding it.
 */
#include "app/pictures/builtin_pictures.h"

#include <cstdint>
#include <cstring>

#include "display/decode/prepared_pictures.h"
#include "embedded_files.h"

namespace sorvane::builtin {

ByteBuffer EmbeddedBytes::to_buffer() const {
  // A null or empty run gives an empty buffer. The {nullptr, 0} that the _at functions return for
  // an unknown percent therefore never reaches the copy.
  if (data == nullptr || size == 0) return {};
  return ByteBuffer(data, data + size);
}

EmbeddedBytes background_picture() { return {embedded::background_jpg, embedded::background_jpg_size}; }
EmbeddedBytes overlay_picture() { return {embedded::overlay_png, embedded::overlay_png_size}; }
EmbeddedBytes panel_picture() { return {embedded::panel_jpg, embedded::panel_jpg_size}; }
EmbeddedBytes window_icon() { return {embedded::window_icon_ico, embedded::window_icon_ico_size}; }
// The ICO form: one 32 x 32, 32-bit image with its 1-bit mask, as the
// program file's icon resource carries it.
EmbeddedBytes program_icon() { return {embedded::program_icon_ico, embedded::program_icon_ico_size}; }

// Only exact values match: 120 or 101 falls to default, and callers detect it by data == nullptr.
// Case 100 reuses overlay_picture, so both name the same bytes.
EmbeddedBytes overlay_picture_at(int percent) {
  switch (percent) {
    case 100: return overlay_picture();
    case 125: return {embedded::overlay_125_png, embedded::overlay_125_png_size};
    case 150: return {embedded::overlay_150_png, embedded::overlay_150_png_size};
    case 175: return {embedded::overlay_175_png, embedded::overlay_175_png_size};
    case 200: return {embedded::overlay_200_png, embedded::overlay_200_png_size};
    default: return {nullptr, 0};
  }
}

EmbeddedBytes panel_picture_at(int percent) {
  switch (percent) {
    case 100: return panel_picture();
    case 125: return {embedded::panel_125_jpg, embedded::panel_125_jpg_size};
    case 150: return {embedded::panel_150_jpg, embedded::panel_150_jpg_size};
    case 175: return {embedded::panel_175_jpg, embedded::panel_175_jpg_size};
    case 200: return {embedded::panel_200_jpg, embedded::panel_200_jpg_size};
    default: return {nullptr, 0};
  }
}


namespace {

// The word is built byte by byte, so it comes out little-endian whatever the host's order. The
// caller's size check guarantees four readable bytes.
std::uint32_t read_le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The pixels behind the 16-byte header that tools/prepare_pictures writes
// ("SVPX", width, height, 0). The words are little-endian, as every
// platform the program is built for keeps them, and aligned, since the
// build embeds them so.
SharedPixels pixels_of(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 16;
  // Size is tested first, so memcmp and the word reads at offsets 4 to 11 stay inside the data.
  if (size < kHeader || std::memcmp(data, "SVPX", 4) != 0) return {};
  const std::uint32_t width = read_le32(data + 4);
  const std::uint32_t height = read_le32(data + 8);
  // For a 372 x 435 picture the payload must hold exactly 372 * 435 pixels; one byte more or less
  // refuses it. The 65535 bound keeps the int casts below lossless, and a misaligned payload is
  // refused rather than read through the cast pointer.
  if (width == 0 || height == 0 || width > 65535 || height > 65535 ||
      size - kHeader != std::size_t{width} * height * sizeof(Pixel) ||
      reinterpret_cast<std::uintptr_t>(data + kHeader) % alignof(Pixel) != 0)
    return {};
  // The view points straight into the embedded array, which lives as long as the program.
  return SharedPixels::borrowed(reinterpret_cast<const Pixel*>(data + kHeader),
                                static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

SharedPixels background_pixels() {
  return pixels_of(embedded::background_pixels, embedded::background_pixels_size);
}
SharedPixels overlay_pixels() {
  return pixels_of(embedded::overlay_pixels, embedded::overlay_pixels_size);
}
SharedPixels panel_pixels() { return pixels_of(embedded::panel_pixels, embedded::panel_pixels_size); }

bool use_prepared_pixels() {
  const EmbeddedBytes file = panel_picture();
  // The result of add_prepared_picture is passed through unchanged.
  return add_prepared_picture(file.data, file.size, embedded::panel_pixels,
                              embedded::panel_pixels_size);
}

}  // namespace sorvane::builtin
