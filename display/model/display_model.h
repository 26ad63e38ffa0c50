#pragma once

// The display area's state and logic, without any toolkit: the background
// picture (as it came in, and its decoded pixels) and the background built
// from it, the fill colour, the
// picture objects, the hit test, which parts of the area need repainting,
// and the composition of any rectangle of the area into pixels. The widget
// that shows it (display/cartoon_box.h) only paints what this composes and
// passes presses on to the hit test.
//
// Nothing here throws: every operation is noexcept, and what can fail
// (memory, undecodable bytes, unknown ids) says so in its result.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/arrived_picture.h"
#include "common/byte_buffer.h"
#include "common/colour.h"
#include "common/raster.h"
#include "common/shared_pixels.h"
#include "display/compose/background.h"
#include "display/compose/composition.h"
#include "display/compose/picture_store.h"
#include "display/decode/picture.h"

namespace sorvane {

// A rectangle of the display area in client pixels: (0, 0) is the top-left
// pixel of the area inside its frame.
struct AreaRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(int px, int py) const {
    return px >= x && py >= y && px - x < width && py - y < height;
  }
  friend bool operator==(const AreaRect& a, const AreaRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend bool operator!=(const AreaRect& a, const AreaRect& b) { return !(a == b); }
};

// The part both rectangles cover; empty (0, 0, 0, 0) when they do not meet.
AreaRect intersect(const AreaRect& a, const AreaRect& b);

// A point of the display area in client pixels.
struct AreaPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const AreaPoint& a, const AreaPoint& b) { return a.x == b.x && a.y == b.y; }
  friend bool operator!=(const AreaPoint& a, const AreaPoint& b) { return !(a == b); }
};

// One picture object of a display area.
struct CartoonObject {
  int id = 0;
  double x = 0;
  double y = 0;
  bool visible = true;
  std::string name;
  std::shared_ptr<const StoredPicture> picture;
  std::shared_ptr<const StoredPicture> rendered;  // what is drawn and hit
  int frame_index = 0;
  std::int64_t alpha = 0;  // extra transparency in percent
  int layer = 0;
  bool play_gif = false;
  int gif_delay = 0;
  int gif_auto_destroy = 0;
};

// What set_object_picture did.
enum class ObjectPictureResult {
  kSet,          // the object shows the new picture
  kNoSuchObject, // no object has that id; nothing changed
  kNotDecoded,   // the bytes did not decode: the object has no picture now
  kOutOfMemory,  // the picture could not be kept: the object has no picture now
};

// The layered display area: a background of the area's size built from
// picture file bytes, with picture objects composed over it pixel by
// pixel, later objects of a layer above earlier ones.
class DisplayModel {
 public:
  // hit_test's answer when no object is under the point.
  static constexpr int kNoObject = -1;

  // Called with every rectangle of the area (clipped to it, never empty)
  // that a change makes stale, at once, in client pixels. The handler must
  // not throw.
  using DamageHandler = std::function<void(const AreaRect&)>;
  void set_damage_handler(DamageHandler handler) noexcept { on_damage_ = std::move(handler); }

  // The client size. A new size makes the whole area stale.
  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  void set_size(int width, int height) noexcept;

  // BackColor: the fill colour, or kNoColour for the default fill.
  ColourValue back_color() const noexcept { return back_color_; }
  void set_back_color(ColourValue colour) noexcept;
  // The fill while BackColor is kNoColour: the desktop's button-face
  // colour, which only the toolkit knows (light grey until told).
  void set_default_fill(Pixel fill) noexcept;
  // The fill as a pixel: BackColor, or the default fill.
  Pixel fill_pixel() const noexcept;

  // pic: the background picture's file bytes. Written, they are kept
  // unchanged (bytes that do not decode are kept too, and show the fill)
  // and decoded once, when the background is next needed. Read, they are
  // what was written, or for a picture given with set_background whose
  // bytes the general loader does not show as they are (a PNG, a WebP, a
  // card brought to 100 %), the 24-bit BMP of its pixels, made when first
  // read.
  const ByteBuffer& pic() const noexcept;
  void set_pic(ByteBuffer bytes) noexcept;
  // The background picture already decoded: `pixels` are `arrival`'s
  // pixels as they are shown (opaque). Nothing is decoded again, now or
  // when the picture moves.
  void set_background(std::shared_ptr<const ArrivedPicture> arrival, SharedPixels pixels) noexcept;
  // The picture shown, as it came in (null without one).
  const std::shared_ptr<const ArrivedPicture>& arrival() const noexcept { return arrival_; }
  // Its pixels as shown; empty without a picture or when it did not decode.
  const SharedPixels& picture_pixels() noexcept;
  // Where the picture's top-left corner lies in the area in the top-left
  // placement: (0, 0) unless it was moved. The other placements ignore it.
  AreaPoint pic_origin() const noexcept { return pic_origin_; }
  void set_pic_origin(AreaPoint origin) noexcept;
  // Where the picture belongs when it is put back (the Home key): where it
  // was placed when it came in. Only kept here; it moves nothing.
  AreaPoint pic_home() const noexcept { return pic_home_; }
  void set_pic_home(AreaPoint home) noexcept { pic_home_ = home; }
  // PicDrawMode, 0-3 (see PicDrawMode); other values are clamped.
  int pic_draw_mode() const noexcept { return pic_draw_mode_; }
  void set_pic_draw_mode(int mode) noexcept;
  // Whether a stretched background is averaged (true, the default) or
  // picked pixel by pixel, as on a screen of 16 bits or fewer.
  void set_smooth_stretch(bool smooth) noexcept;

  // Adds an object without a picture at (x, y); ids count 1, 2, 3, ... and
  // are never reused. It goes after every object of its layer or below.
  // kNoObject when memory ran out.
  int create_object(int x, int y, bool visible = true, std::string name = {}) noexcept;
  // Gives the object a picture decoded from `bytes`: `transparent` is a
  // colour value, -1 for none, or -2 for each frame's top-left pixel.
  ObjectPictureResult set_object_picture(int id, const ByteBuffer& bytes,
                                         std::int64_t transparent = -1) noexcept;
  // The same with the picture already decoded (its frames' transparent
  // colours as they are): the program's built-in overlay, whose pixels
  // the build made.
  ObjectPictureResult set_object_picture(int id, Picture picture) noexcept;
  // The object with that id, or null.
  const CartoonObject* object(int id) const noexcept;
  // Every object, lowest first.
  const std::vector<CartoonObject>& objects() const noexcept { return objects_; }
  // Whether an object plays its frames (and so needs the area's tick).
  bool has_playing_objects() const noexcept;
  const PictureStore& picture_store() const noexcept { return store_; }

  // The topmost visible object whose picture is not transparent at client
  // point (x, y), or kNoObject. A pixel of the frame's transparent colour
  // is a miss only when it matches in all 32 bits.
  int hit_test(int x, int y) const noexcept;

  // The background for the current size, rebuilt first if stale; empty
  // for a zero-sized area or when memory ran out.
  const Background& background() noexcept;

  // The rectangle, clipped to the area, composed with every transparency
  // byte 0: exactly what the area shows there. Empty when nothing of it
  // lies in the area or memory ran out.
  PixelRaster compose(const AreaRect& rect) noexcept;
  // The whole area composed: what a capture of the area shows when nothing
  // lies over it.
  PixelRaster compose_area() noexcept { return compose({0, 0, width_, height_}); }
  // The same into `out` (reused between calls), every transparency byte
  // replaced by `opaque_top` (0xFF000000 for the toolkit's opaque 32-bit
  // images). Gives the rectangle composed, empty when nothing was.
  AreaRect compose_into(const AreaRect& rect, Pixel opaque_top, std::vector<Pixel>& out) noexcept;
  // The same into rows `stride` pixels apart, pixel (x, y) of `rect` at
  // out[(y - rect.y) * stride + x - rect.x]: only the part it gives is
  // written.
  AreaRect compose_into(const AreaRect& rect, Pixel opaque_top, Pixel* out,
                        std::ptrdiff_t stride) noexcept;

 private:
  // The background must be rebuilt, and the whole area is stale.
  void background_changed() noexcept;
  // A new picture: the background and the BMP that pic gives are stale.
  void picture_changed() noexcept;
  void damage(const AreaRect& rect) noexcept;
  void damage_object(const CartoonObject& o) noexcept;
  std::vector<ComposedObject> composed_objects() const;

  int width_ = 0;
  int height_ = 0;
  ColourValue back_color_ = kNoColour;
  Pixel default_fill_ = make_pixel(240, 240, 240);
  std::shared_ptr<const ArrivedPicture> arrival_;
  SharedPixels pixels_;
  bool pixels_decoded_ = true;  // false from set_pic until the first decode
  mutable std::shared_ptr<const ByteBuffer> pic_bmp_;  // pic when made from the pixels
  AreaPoint pic_origin_;
  AreaPoint pic_home_;
  int pic_draw_mode_ = 0;
  bool smooth_ = true;

  Background background_;
  bool background_stale_ = true;
  PictureStore store_;
  std::vector<CartoonObject> objects_;
  int next_id_ = 1;
  DamageHandler on_damage_;
};

}  // namespace sorvane
