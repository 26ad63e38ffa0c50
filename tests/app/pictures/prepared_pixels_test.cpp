// The built-in pictures' pixels, which the build makes, are exactly what
// the decoders make of the picture files; the panel's, registered, are
// what the panel control finds for its file.
#include <gtest/gtest.h>

#include <cstring>

#include "app/pictures/builtin_pictures.h"
#include "display/decode/picture_decoders.h"
#include "display/decode/prepared_pictures.h"
#include "display/decode/picture.h"

namespace sorvane {
namespace {

struct Row {
  const char* name;
  builtin::EmbeddedBytes file;
  SharedPixels built;
  bool png;  // an object picture with its alpha channel; else a JPEG of the general loader
};

TEST(PreparedPixels, AreWhatTheDecodersMakeOfTheFiles) {
  const Row rows[] = {
      {"background", builtin::background_picture(), builtin::background_pixels(), false},
      {"panel", builtin::panel_picture(), builtin::panel_pixels(), false},
      {"overlay", builtin::overlay_picture(), builtin::overlay_pixels(), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<Pixel> expected;
    int width = 0, height = 0;
    if (row.png) {
      const Picture object = decode_object_picture(row.file.data, row.file.size, kNoColour, false);
      ASSERT_EQ(object.frames.size(), 1u);
      width = object.width;
      height = object.height;
      expected = object.frames[0].pixels.to_vector();
    } else {
      std::optional<PixelRaster> loaded = load_picture(row.file.data, row.file.size);
      ASSERT_TRUE(loaded);
      width = loaded->width;
      height = loaded->height;
      expected = std::move(loaded->pixels);
    }
    ASSERT_FALSE(row.built.empty());
    EXPECT_EQ(row.built.width(), width);
    EXPECT_EQ(row.built.height(), height);
    ASSERT_EQ(row.built.pixel_count(), expected.size());
    EXPECT_EQ(std::memcmp(row.built.data(), expected.data(), expected.size() * sizeof(Pixel)), 0);
  }
}

TEST(PreparedPixels, ThePanelsAreFoundByItsFileWhereTheyLie) {
  ASSERT_TRUE(builtin::use_prepared_pixels());
  const builtin::EmbeddedBytes panel = builtin::panel_picture();
  const PreparedPicture* found = find_prepared_picture(panel.data, panel.size);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(prepared_pixel_words(*found), builtin::panel_pixels().data());
  const builtin::EmbeddedBytes background = builtin::background_picture();
  EXPECT_EQ(find_prepared_picture(background.data, background.size), nullptr);
}

}  // namespace
}  // namespace sorvane
