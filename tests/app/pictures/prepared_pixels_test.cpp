// The prepared pixels of the built-in pictures are exactly what the
// decoders make of the picture files, and the decoders' entry points give
// them for those files.
#include <gtest/gtest.h>

#include <cstring>

#include "app/pictures/builtin_pictures.h"
#include "display/decode/picture_decoders.h"
#include "display/picture.h"

namespace sorvane {
namespace {

struct Row {
  const char* name;
  builtin::EmbeddedBytes file;
  builtin::EmbeddedBytes prepared;
  bool png;  // an object picture with its alpha channel; else a JPEG of the general loader
};

// The file decoded by its format's decoder itself, past the prepared pixels.
PixelRaster decoded_directly(const Row& row) {
  if (row.png) {
    DecodeResult<Picture> picture = decode_png(row.file.data, row.file.size);
    if (!picture || picture->frames.size() != 1) return {};
    return {picture->width, picture->height, std::move(picture->frames[0].pixels).to_vector()};
  }
  DecodeResult<PixelRaster> raster = decode_jpeg(row.file.data, row.file.size);
  return raster ? std::move(*raster) : PixelRaster{};
}

TEST(PreparedPixels, AreWhatTheDecodersMakeOfTheFiles) {
  const Row rows[] = {
      {"background", builtin::background_picture(), builtin::background_pixels(), false},
      {"panel", builtin::panel_picture(), builtin::panel_pixels(), false},
      {"overlay", builtin::overlay_picture(), builtin::overlay_pixels(), true},
  };
  // Run tools/prepare_pictures again when a built-in picture has changed.
  ASSERT_TRUE(builtin::use_prepared_pixels());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PixelRaster expected = decoded_directly(row);
    ASSERT_FALSE(expected.empty());
    const std::size_t pixel_bytes = expected.pixels.size() * sizeof(Pixel);
    ASSERT_EQ(row.prepared.size, 16 + pixel_bytes);
    std::uint32_t header[4];
    std::memcpy(header, row.prepared.data, sizeof header);
    EXPECT_EQ(std::memcmp(header, "SVPX", 4), 0);
    EXPECT_EQ(header[1], static_cast<std::uint32_t>(expected.width));
    EXPECT_EQ(header[2], static_cast<std::uint32_t>(expected.height));
    EXPECT_EQ(std::memcmp(row.prepared.data + 16, expected.pixels.data(), pixel_bytes), 0);

    // What the program asks for, answered from the prepared pixels.
    if (row.png) {
      const Picture object = decode_object_picture(row.file.data, row.file.size, kNoColour, false);
      ASSERT_EQ(object.frames.size(), 1u);
      EXPECT_EQ(object.frames[0].transparent_colour, kNoColour);
      EXPECT_EQ(object.frames[0].delay_ms, 0);
      EXPECT_TRUE(object.frames[0].pixels == expected.pixels);
      // ... where they lie, not copied: a frame whose pixels it owns would
      // have put start-up through allocating and copying them.
      EXPECT_EQ(static_cast<const void*>(object.frames[0].pixels.data()), row.prepared.data + 16);
    } else {
      const std::optional<PixelRaster> loaded = load_picture(row.file.data, row.file.size);
      ASSERT_TRUE(loaded);
      EXPECT_TRUE(loaded->pixels == expected.pixels);
      const std::optional<PictureRegion> region =
          load_picture_region(row.file.data, row.file.size, 0, 0, 460, 878);
      ASSERT_TRUE(region);
      EXPECT_EQ(region->pixels.width, expected.width);
      EXPECT_TRUE(region->pixels.pixels == expected.pixels);
    }
  }
}

}  // namespace
}  // namespace sorvane
