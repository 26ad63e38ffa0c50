#pragma once

#include <string>
#include <vector>

#include "common/byte_buffer.h"
#include "common/raster.h"

namespace sorvane {

// A picture that another program hands over, by the clipboard or by a drop.
struct IncomingPicture {
  // Local files (UTF-8 paths), in the order offered; a file manager's copy.
  std::vector<std::string> local_files;
  // Picture data from another program as the file bytes it offered (PNG,
  // JPEG, BMP, ...), undecoded; empty when none was offered.
  ByteBuffer data;
  // Picture data offered in no file format the decoders read, as Qt
  // reads it (the program's own picture; a bitmap in the window system's
  // own form): each pixel with its transparency (T, 0 opaque); empty when
  // there is none.
  PixelRaster image;

  bool empty() const { return local_files.empty() && data.empty() && image.empty(); }
};

// The clipboard as the commands use it; the program's is SystemClipboard,
// tests may use a fake.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Offers the picture (opaque pixels) to other programs as an image.
  // False when the clipboard could not be taken (on Windows another
  // program may hold it open) and nothing was offered.
  virtual bool put_picture(const PixelRaster& picture) = 0;
  // Offers the picture both as the PNG file `png` (its pixels' own file,
  // given by the caller) and as the system's image, in one clipboard
  // change; false as put_picture.
  virtual bool put_picture_with_png(const PixelRaster& picture, const ByteBuffer& png) = 0;
  // What the clipboard holds now, as far as it is a picture or local files.
  virtual IncomingPicture incoming() const = 0;
};

}  // namespace sorvane
