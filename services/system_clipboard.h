#pragma once

#include "services/clipboard.h"

namespace sorvane {

// The desktop's clipboard through Qt. A picture put there is offered as
// Qt's image data, which other programs read as image/png, image/bmp and
// the other image forms that Qt can write.
class SystemClipboard final : public Clipboard {
 public:
  void put_picture(const PixelRaster& picture) override;
  IncomingPicture incoming() const override;
};

}  // namespace sorvane
