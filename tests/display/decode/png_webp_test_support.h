#pragma once

// Making PNG and WebP files with alpha in the tests: PNG through libpng's
// simplified writer, WebP through libwebp's encoder (lossless with every
// colour kept exactly, even under full transparency, or lossy), and WebP
// containers put together chunk by chunk (extended headers, animations).

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include "common/byte_buffer.h"
#include "common/colour.h"

namespace sorvane::test {

// A picture as the encoders take it: r, g, b, a bytes a pixel, rows from
// the top, no gaps.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// A pattern of colour gradients whose alpha runs through 0, 128, 255 and
// values in between, `w` x `h` pixels.
inline RgbaPicture rgba_pattern(int w, int h, unsigned seed = 1) {
  RgbaPicture p;
  p.width = w;
  p.height = h;
  p.rgba.reserve(static_cast<std::size_t>(w) * h * 4);
  static const std::uint8_t kAlphas[] = {0, 128, 255, 1, 254, 64, 200};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p.rgba.push_back(static_cast<std::uint8_t>(x * 7 + seed));
      p.rgba.push_back(static_cast<std::uint8_t>(y * 11 + seed * 3));
      p.rgba.push_back(static_cast<std::uint8_t>((x ^ y) * 5));
      p.rgba.push_back(kAlphas[(static_cast<unsigned>(x + 2 * y) + seed) % 7]);
    }
  return p;
}

// The decoders' pixels for the picture: 0xTTRRGGBB with T = 255 - a.
inline std::vector<Pixel> transparency_pixels(const RgbaPicture& p) {
  std::vector<Pixel> out;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    out.push_back(make_pixel(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2],
                             static_cast<std::uint8_t>(255 - p.rgba[i + 3])));
  return out;
}

// One channel of colour c at opacity a laid over white, rounded to nearest.
constexpr std::uint8_t over_white(unsigned c, unsigned a) {
  return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// The picture laid over white: opaque pixels.
inline std::vector<Pixel> over_white_pixels(const RgbaPicture& p) {
  std::vector<Pixel> out;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
    const unsigned a = p.rgba[i + 3];
    out.push_back(make_pixel(over_white(p.rgba[i], a), over_white(p.rgba[i + 1], a),
                             over_white(p.rgba[i + 2], a)));
  }
  return out;
}

// An 8-bit RGBA PNG.
inline ByteBuffer encode_png_rgba(const RgbaPicture& p) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, p.rgba.data(), 0, nullptr))
    return {};
  ByteBuffer out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.rgba.data(), 0, nullptr))
    return {};
  out.resize(size);
  return out;
}

// A lossless WebP that keeps every colour, also where alpha is 0.
inline ByteBuffer encode_webp_lossless(const RgbaPicture& p) {
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) return {};
  config.lossless = 1;
  config.exact = 1;
  config.quality = 50;
  picture.use_argb = 1;
  picture.width = p.width;
  picture.height = p.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  ByteBuffer out;
  if (WebPPictureImportRGBA(&picture, p.rgba.data(), p.width * 4) &&
      WebPEncode(&config, &picture))
    out.assign(writer.mem, writer.mem + writer.size);
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&writer);
  return out;
}

// A lossy WebP (with lossy alpha where the picture has any below 255).
inline ByteBuffer encode_webp_lossy(const RgbaPicture& p, float quality = 80) {
  std::uint8_t* data = nullptr;
  const std::size_t size =
      WebPEncodeRGBA(p.rgba.data(), p.width, p.height, p.width * 4, quality, &data);
  ByteBuffer out(data, data + size);
  WebPFree(data);
  return out;
}

// libwebp's own decode of a still WebP as decoder pixels (T = 255 - a).
inline std::vector<Pixel> libwebp_pixels(const ByteBuffer& file) {
  int w = 0, h = 0;
  std::uint8_t* rgba = WebPDecodeRGBA(file.data(), file.size(), &w, &h);
  RgbaPicture p;
  if (rgba != nullptr) p.rgba.assign(rgba, rgba + static_cast<std::size_t>(w) * h * 4);
  WebPFree(rgba);
  return transparency_pixels(p);
}

inline void put_le(ByteBuffer& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A RIFF chunk: four-character name, little-endian size, payload, and a pad
// byte after an odd payload.
inline ByteBuffer riff_chunk(const char* name, const ByteBuffer& payload) {
  ByteBuffer b(name, name + 4);
  put_le(b, static_cast<std::uint32_t>(payload.size()), 4);
  b.insert(b.end(), payload.begin(), payload.end());
  if (payload.size() % 2 != 0) b.push_back(0);
  return b;
}

// A WebP file of the given chunks behind "RIFF", size, "WEBP".
inline ByteBuffer webp_file(const std::vector<ByteBuffer>& chunks) {
  ByteBuffer body = {'W', 'E', 'B', 'P'};
  for (const ByteBuffer& c : chunks) body.insert(body.end(), c.begin(), c.end());
  ByteBuffer b = {'R', 'I', 'F', 'F'};
  put_le(b, static_cast<std::uint32_t>(body.size()), 4);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The chunks of a simple file (VP8, VP8L, or VP8X with ALPH and VP8): all
// that follows its 12-byte header.
inline ByteBuffer webp_chunks(const ByteBuffer& file) {
  return file.size() > 12 ? ByteBuffer(file.begin() + 12, file.end()) : ByteBuffer{};
}

constexpr unsigned kWebpAnimationFlag = 0x02;
constexpr unsigned kWebpAlphaFlag = 0x10;

// A VP8X chunk: flags and a canvas of width x height (up to 2^24 each).
inline ByteBuffer vp8x_chunk(unsigned flags, std::uint32_t width, std::uint32_t height) {
  ByteBuffer payload;
  put_le(payload, flags, 4);
  put_le(payload, width - 1, 3);
  put_le(payload, height - 1, 3);
  return riff_chunk("VP8X", payload);
}

// An ANIM chunk: background colour (B, G, R, A bytes) and loop count.
inline ByteBuffer anim_chunk(std::uint32_t background = 0, unsigned loops = 0) {
  ByteBuffer payload;
  put_le(payload, background, 4);
  put_le(payload, loops, 2);
  return riff_chunk("ANIM", payload);
}

// An ANMF chunk: a frame of width x height at (x, y) (even offsets), shown
// for `duration` ms, blended with alpha unless `no_blend`, made of the given
// image chunks (VP8L, or ALPH and VP8).
inline ByteBuffer anmf_chunk(int x, int y, int width, int height, const ByteBuffer& image_chunks,
                             bool no_blend = false, unsigned duration = 100) {
  ByteBuffer payload;
  put_le(payload, static_cast<std::uint32_t>(x / 2), 3);
  put_le(payload, static_cast<std::uint32_t>(y / 2), 3);
  put_le(payload, static_cast<std::uint32_t>(width - 1), 3);
  put_le(payload, static_cast<std::uint32_t>(height - 1), 3);
  put_le(payload, duration, 3);
  payload.push_back(no_blend ? 0x02 : 0x00);
  payload.insert(payload.end(), image_chunks.begin(), image_chunks.end());
  return riff_chunk("ANMF", payload);
}

}  // namespace sorvane::test
