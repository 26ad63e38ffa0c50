#pragma once

#include "services/clipboard.h"

namespace sorvane {

// The desktop's clipboard through Qt. A picture put there is offered as
// Qt's image data, which other programs read as image/png, image/bmp and
// the other image forms that Qt can write.
class SystemClipboard final : public Clipboard {
 public:
  bool put_picture(const PixelRaster& picture) override;
  // The PNG goes as image/png (on Windows also under the clipboard format
  // name "PNG", where Windows programs look for it), the image as Qt's
  // image data (on Windows the system's bitmap).
  bool put_picture_with_png(const PixelRaster& picture, const ByteBuffer& png) override;
  IncomingPicture incoming() const override;
};

}  // namespace sorvane
