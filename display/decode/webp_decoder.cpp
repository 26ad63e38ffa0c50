// WebP decoding into a one-frame picture through libwebp: still pictures
// (lossy, lossless, with or without alpha) straight into our own pixel
// memory, animations through libwebp's animation decoder, of which the
// first frame is kept.
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include <webp/decode.h>
#include <webp/demux.h>

#include "display/decode/decode_count.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/size_checks.h"

namespace sorvane {
namespace {

static_assert(sizeof(Pixel) == 4, "pixels are 32-bit words");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#error "the WebP path lays out B G R A bytes as little-endian 0xAARRGGBB words"
#endif

constexpr std::size_t kRiffHeaderSize = 12;  // "RIFF", size, "WEBP"

// The reason for a status libwebp gave.
DecodeFailure library_failure(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OK: return DecodeFailure::None;
    case VP8_STATUS_OUT_OF_MEMORY: return DecodeFailure::OutOfMemory;
    case VP8_STATUS_UNSUPPORTED_FEATURE: return DecodeFailure::Unsupported;
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED: return DecodeFailure::Truncated;
    case VP8_STATUS_BITSTREAM_ERROR:
    case VP8_STATUS_INVALID_PARAM:
    case VP8_STATUS_USER_ABORT:
    default: return DecodeFailure::LibraryError;
  }
}

std::uint32_t read_u24(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
}

// The canvas that an extended file's VP8X chunk declares, checked against
// the limits here: libwebp refuses canvases of 2^32 pixels or more as
// damaged, while such a file is one too large for us.
DecodeFailure check_declared_canvas(const std::uint8_t* data, std::size_t size,
                                    const DecodeLimits& limits) {
  // "VP8X", chunk size, flags, 3 reserved bytes, width - 1, height - 1 (24 bits each).
  if (size < kRiffHeaderSize + 18 || std::memcmp(data + kRiffHeaderSize, "VP8X", 4) != 0)
    return DecodeFailure::None;
  const std::int64_t width = std::int64_t{read_u24(data + 24)} + 1;
  const std::int64_t height = std::int64_t{read_u24(data + 27)} + 1;
  return check_picture_size(width, height, limits);
}

// Pixel memory for width x height pixels, counted with overflow checks.
DecodeFailure allocate_pixels(std::vector<Pixel>& pixels, int width, int height,
                              std::size_t& bytes) {
  std::uint64_t count = 0, byte_count = 0;
  if (!checked_product(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                       count) ||
      !checked_product(count, sizeof(Pixel), byte_count) ||
      byte_count > std::numeric_limits<std::size_t>::max())
    return DecodeFailure::SizeOverflow;
  try {
    pixels.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return DecodeFailure::OutOfMemory;
  }
  bytes = static_cast<std::size_t>(byte_count);
  return DecodeFailure::None;
}

// B G R A bytes read as 0xAARRGGBB words become 0xTTRRGGBB with T = 255 - A.
void alpha_to_transparency(std::vector<Pixel>& pixels) {
  for (Pixel& p : pixels) p ^= 0xFF000000u;
}

// Frees the output libwebp keeps in a decoder configuration (none when the
// output went to our own memory, as here; freeing is still the rule).
struct DecoderConfigOwner {
  WebPDecoderConfig config;
  ~DecoderConfigOwner() { WebPFreeDecBuffer(&config.output); }
};

DecodeFailure decode_still(const std::uint8_t* data, std::size_t size, int width, int height,
                           std::vector<Pixel>& pixels) {
  std::size_t bytes = 0;
  const DecodeFailure allocated = allocate_pixels(pixels, width, height, bytes);
  if (allocated != DecodeFailure::None) return allocated;

  DecoderConfigOwner owner;
  if (!WebPInitDecoderConfig(&owner.config)) return DecodeFailure::LibraryError;
  WebPDecBuffer& out = owner.config.output;
  out.colorspace = MODE_BGRA;
  out.is_external_memory = 1;
  out.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(pixels.data());
  out.u.RGBA.stride = width * 4;
  out.u.RGBA.size = bytes;
  const DecodeFailure failure = library_failure(WebPDecode(data, size, &owner.config));
  if (failure != DecodeFailure::None) return failure;
  // The decoder writes every pixel of the picture it announced; a picture of
  // another size would not have fitted the memory given.
  if (out.width != width || out.height != height) return DecodeFailure::LibraryError;
  return DecodeFailure::None;
}

struct DemuxerDelete {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDecoderDelete {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

// The first frame of an animation as the animation decoder draws it: on a
// transparent canvas of the file's canvas size. The decoder holds two
// canvases of its own, which count against the frame memory bound.
DecodeFailure decode_first_frame(const std::uint8_t* data, std::size_t size, int width,
                                 int height, const DecodeLimits& limits,
                                 std::vector<Pixel>& pixels) {
  std::uint64_t count = 0, canvas_bytes = 0, decoder_bytes = 0;
  if (!checked_product(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                       count) ||
      !checked_product(count, sizeof(Pixel), canvas_bytes) ||
      !checked_product(canvas_bytes, 2, decoder_bytes))
    return DecodeFailure::SizeOverflow;
  if (decoder_bytes > limits.max_frame_bytes) return DecodeFailure::BeyondBounds;

  // The whole file must be there: the animation decoder reads the chunks of
  // every frame up front.
  const WebPData webp{data, size};
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  {
    const std::unique_ptr<WebPDemuxer, DemuxerDelete> demuxer(WebPDemuxPartial(&webp, &state));
    if (state == WEBP_DEMUX_PARSE_ERROR) return DecodeFailure::LibraryError;
    if (state != WEBP_DEMUX_DONE || demuxer == nullptr) return DecodeFailure::Truncated;
    if (WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH) != static_cast<std::uint32_t>(width) ||
        WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT) != static_cast<std::uint32_t>(height))
      return DecodeFailure::LibraryError;
  }

  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return DecodeFailure::LibraryError;
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  // The file parsed completely just above: what fails now is memory.
  const std::unique_ptr<WebPAnimDecoder, AnimDecoderDelete> decoder(
      WebPAnimDecoderNew(&webp, &options));
  if (decoder == nullptr) return DecodeFailure::OutOfMemory;
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr)
    return DecodeFailure::LibraryError;

  std::size_t bytes = 0;
  const DecodeFailure allocated = allocate_pixels(pixels, width, height, bytes);
  if (allocated != DecodeFailure::None) return allocated;
  std::memcpy(pixels.data(), canvas, bytes);
  return DecodeFailure::None;
}

// How much of "RIFF????WEBP" a file of fewer than 12 bytes matches: all of
// it makes a file that ends inside the header.
bool starts_like_webp(const std::uint8_t* data, std::size_t size) {
  static const char kHeader[] = "RIFF\0\0\0\0WEBP";
  for (std::size_t i = 0; i < size && i < kRiffHeaderSize; ++i)
    if ((i < 4 || i >= 8) && data[i] != static_cast<std::uint8_t>(kHeader[i])) return false;
  return true;
}

}  // namespace

DecodeResult<Picture> decode_webp(const std::uint8_t* data, std::size_t size,
                                  const DecodeLimits& limits) {
  count_decode();
  if (data == nullptr || size == 0) return DecodeFailure::Empty;
  if (!has_webp_signature(data, size))
    return size < kRiffHeaderSize && starts_like_webp(data, size) ? DecodeFailure::Truncated
                                                                  : DecodeFailure::UnknownFormat;
  const DecodeFailure declared = check_declared_canvas(data, size, limits);
  if (declared != DecodeFailure::None) return declared;

  WebPBitstreamFeatures features;
  const DecodeFailure header = library_failure(WebPGetFeatures(data, size, &features));
  if (header != DecodeFailure::None) return header;
  const DecodeFailure sized = check_picture_size(features.width, features.height, limits);
  if (sized != DecodeFailure::None) return sized;

  std::vector<Pixel> pixels;
  const DecodeFailure failure =
      features.has_animation
          ? decode_first_frame(data, size, features.width, features.height, limits, pixels)
          : decode_still(data, size, features.width, features.height, pixels);
  if (failure != DecodeFailure::None) return failure;
  alpha_to_transparency(pixels);

  Picture picture;
  picture.width = features.width;
  picture.height = features.height;
  picture.frames.resize(1);
  picture.frames[0].pixels = std::move(pixels);
  return picture;
}

}  // namespace sorvane
