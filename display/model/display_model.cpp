/*
 * Implements the display area's model: the background picture, kept as bytes or as decoded pixels,
 * is decoded lazily in picture_pixels and built into a Background of the area's size lazily in
 * background(). Setters that change what the background looks like call background_changed, which
 * marks it stale and reports the whole area to the damage handler; object changes report only the
 * object's rectangle. Objects are kept in a vector ordered by layer, so composing walks it
 * bottom-up and the hit test walks it top-down. Memory failures are caught and turned into empty
 * results, which later reads retry.
 */
#include "display/model/display_model.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "display/compose/background_builder.h"
#include "display/decode/bmp_encoder.h"
#include "display/decode/picture.h"
#include "common/startup_trace.h"

namespace sorvane {

namespace {

// Where the object's rendered picture lies in the area; empty without one.
AreaRect object_rect(const CartoonObject& o) {
  // Coordinates are truncated toward zero: x = 3.9 gives 3, and x = -2.7 gives -2.
  if (!o.rendered) return {};
  return {static_cast<int>(std::trunc(o.x)), static_cast<int>(std::trunc(o.y)),
          o.rendered->picture.width, o.rendered->picture.height};
}

bool shows(const CartoonObject& o) {
  // An object takes part in composing and hit testing only when it is visible and its rendered
  // picture has pixels.
  return o.visible && o.rendered && !o.rendered->picture.empty();
}

}  // namespace

// Worked example: a = {0, 0, 10, 10} and b = {5, 5, 10, 10} give x0 = y0 = 5 and x1 = y1 = 10, so
// the result is {5, 5, 5, 5}.
AreaRect intersect(const AreaRect& a, const AreaRect& b) {
  // 64 bits, so that rectangles reaching past the int range still meet
  // correctly.
  const std::int64_t x0 = std::max<std::int64_t>(a.x, b.x);
  const std::int64_t y0 = std::max<std::int64_t>(a.y, b.y);
  const std::int64_t x1 = std::min(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
  const std::int64_t y1 = std::min(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
  // An empty input gives an empty result even when its corner lies inside the other rectangle.
  if (a.empty() || b.empty() || x0 >= x1 || y0 >= y1) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
          static_cast<int>(y1 - y0)};
}

void DisplayModel::set_size(int width, int height) noexcept {
  // Negative sizes become 0, which gives an empty area that reports no damage.
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size keeps the built background and reports nothing.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  background_changed();
}

void DisplayModel::set_back_color(ColourValue colour) noexcept {
  back_color_ = colour;
  background_changed();
}

void DisplayModel::set_default_fill(Pixel fill) noexcept {
  if (fill == default_fill_) return;
  default_fill_ = fill;
  // The default fill shows only while BackColor is kNoColour, so otherwise nothing becomes stale.
  if (back_color_ == kNoColour) background_changed();
}

Pixel DisplayModel::fill_pixel() const noexcept {
  return back_color_ == kNoColour ? default_fill_ : colour_to_pixel(back_color_);
}

const ByteBuffer& DisplayModel::pic() const noexcept {
  static const ByteBuffer kNone;
  if (!arrival_) return kNone;
  if (arrival_->shown_as_is) return arrival_->bytes;
  // The BMP is cached through the mutable pic_bmp_ until picture_changed drops it.
  if (!pic_bmp_) {
    try {
      ByteBuffer bmp = encode_bmp24(pixels_);
      // An empty encoding is not cached, so the next read encodes again.
      if (bmp.empty()) return kNone;
      pic_bmp_ = std::make_shared<const ByteBuffer>(std::move(bmp));
    } catch (const std::bad_alloc&) {
      return kNone;  // tried again at the next read
    }
  }
  return *pic_bmp_;
}

void DisplayModel::set_pic(ByteBuffer bytes) noexcept {
  // The old record is dropped first, so a failed allocation leaves no picture rather than the old
  // one.
  arrival_.reset();
  if (!bytes.empty()) {
    try {
      auto arrival = std::make_shared<ArrivedPicture>();
      arrival->bytes = std::move(bytes);
      arrival_ = std::move(arrival);
    } catch (const std::bad_alloc&) {
      // Without the record there is no picture, which shows the fill.
    }
  }
  pixels_ = SharedPixels{};
  // The flag is false only when there are bytes to decode, so picture_pixels dereferences arrival_
  // only when it is non-null.
  pixels_decoded_ = arrival_ == nullptr;
  picture_changed();
}

void DisplayModel::set_background(std::shared_ptr<const ArrivedPicture> arrival,
                                  SharedPixels pixels) noexcept {
  arrival_ = std::move(arrival);
  // Without an arrival, any pixels passed in are dropped.
  pixels_ = arrival_ ? std::move(pixels) : SharedPixels{};
  pixels_decoded_ = true;
  picture_changed();
}

const SharedPixels& DisplayModel::picture_pixels() noexcept {
  if (!pixels_decoded_) {
    // The general loader, once for every written pic.
    std::optional<PixelRaster> decoded = load_picture(arrival_->bytes);
    startup_trace::step("display area: background decoded");
    pixels_ = decoded ? SharedPixels::own(std::move(*decoded)) : SharedPixels{};
    pixels_decoded_ = true;
  }
  return pixels_;
}

void DisplayModel::picture_changed() noexcept {
  pic_bmp_.reset();
  background_changed();
}

void DisplayModel::set_pic_origin(AreaPoint origin) noexcept {
  if (origin == pic_origin_) return;
  pic_origin_ = origin;
  // The origin matters only in the top-left placement, so other modes skip the rebuild.
  if (pic_draw_mode_ == static_cast<int>(PicDrawMode::kTopLeft)) background_changed();
}

void DisplayModel::set_pic_draw_mode(int mode) noexcept {
  // Out-of-range modes are pinned, for example 7 to 3 and -1 to 0.
  pic_draw_mode_ = std::clamp(mode, 0, 3);
  background_changed();
}

void DisplayModel::set_smooth_stretch(bool smooth) noexcept {
  if (smooth == smooth_) return;
  smooth_ = smooth;
  background_changed();
}

void DisplayModel::background_changed() noexcept {
  // The raster is rebuilt before it is next read (painting and composing;
  // the hit test never reads it), so several changes in a row, as at
  // creation, decode the picture once.
  background_stale_ = true;
  // Only the flag is set here; background() rebuilds on its next read.
  damage({0, 0, width_, height_});
}

const Background& DisplayModel::background() noexcept {
  // A size mismatch also forces a rebuild, even when the stale flag is clear.
  if (background_stale_ || background_.width() != width_ || background_.height() != height_) {
    try {
      background_ = build_background(picture_pixels(), width_, height_, fill_pixel(),
                                     static_cast<PicDrawMode>(pic_draw_mode_), smooth_,
                                     pic_origin_.x, pic_origin_.y);
      // The flag is cleared only after a successful build.
      background_stale_ = false;
      startup_trace::step("display area: background built");
    } catch (const std::bad_alloc&) {
      // Nothing to show; the next read tries again.
      background_ = Background{};
    }
  }
  return background_;
}

int DisplayModel::create_object(int x, int y, bool visible, std::string name) noexcept {
  CartoonObject o;
  o.id = next_id_;
  o.x = x;
  o.y = y;
  o.visible = visible;
  o.name = std::move(name);
  // The insertion point is the first object of a higher layer: with layers [0, 0, 1], a new
  // layer-0 object goes in at index 2.
  const auto after = std::find_if(objects_.begin(), objects_.end(),
                                  [&o](const CartoonObject& e) { return e.layer > o.layer; });
  try {
    objects_.insert(after, std::move(o));
  } catch (const std::bad_alloc&) {
    return kNoObject;
  }
  // A new object has no picture yet, so nothing is stale.
  return next_id_++;
}

const CartoonObject* DisplayModel::object(int id) const noexcept {
  const auto it = std::find_if(objects_.begin(), objects_.end(),
                               [id](const CartoonObject& o) { return o.id == id; });
  return it == objects_.end() ? nullptr : &*it;
}

ObjectPictureResult DisplayModel::set_object_picture(int id, const ByteBuffer& bytes,
                                                     std::int64_t transparent) noexcept {
  if (object(id) == nullptr) return ObjectPictureResult::kNoSuchObject;
  // -2 selects the automatic key, and any other negative value means no key.
  const bool automatic = transparent == -2;
  const ColourValue key = transparent < 0 ? kNoColour : static_cast<ColourValue>(transparent);
  return set_object_picture(id, decode_object_picture(bytes, key, automatic));
}

ObjectPictureResult DisplayModel::set_object_picture(int id, Picture picture) noexcept {
  const auto it = std::find_if(objects_.begin(), objects_.end(),
                               [id](const CartoonObject& o) { return o.id == id; });
  if (it == objects_.end()) return ObjectPictureResult::kNoSuchObject;
  CartoonObject& o = *it;
  // The old rectangle is damaged before the picture is dropped, so the place it covered is
  // repainted even if the new picture fails.
  damage_object(o);
  o.picture.reset();
  o.rendered.reset();
  o.frame_index = 0;
  o.play_gif = false;
  o.gif_delay = 0;
  o.gif_auto_destroy = 0;

  startup_trace::step("display area: object picture set");
  // On failure the object stays without a picture and with its frame and playback settings reset.
  if (picture.empty()) return ObjectPictureResult::kNotDecoded;
  try {
    o.picture = store_.store(std::move(picture));
  } catch (const std::bad_alloc&) {
    return ObjectPictureResult::kOutOfMemory;
  }
  // With every setting at its default the rendered picture is the picture.
  o.rendered = o.picture;
  // The new picture's rectangle is damaged too, because it can differ from the old one.
  damage_object(o);
  return ObjectPictureResult::kSet;
}

bool DisplayModel::has_playing_objects() const noexcept {
  // Automatic movement, rotation and expiry are not modelled; only frames
  // that play would need ticks.
  return std::any_of(objects_.begin(), objects_.end(),
                     [](const CartoonObject& o) { return o.play_gif; });
}

void DisplayModel::damage(const AreaRect& rect) noexcept {
  const AreaRect r = intersect(rect, {0, 0, width_, height_});
  if (!r.empty() && on_damage_) on_damage_(r);
}

void DisplayModel::damage_object(const CartoonObject& o) noexcept {
  if (o.visible && o.rendered) damage(object_rect(o));
}

int DisplayModel::hit_test(int x, int y) const noexcept {
  // The walk runs from the last object to the first, so the topmost object that is hit wins.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    const CartoonObject& o = *it;
    if (!shows(o)) continue;
    const AreaRect r = object_rect(o);
    if (!r.contains(x, y)) continue;
    const PictureFrame& f = o.rendered->picture.frames[static_cast<std::size_t>(o.frame_index)];
    // Pixels are row-major at the rendered picture's width; contains keeps both offsets within
    // range.
    const Pixel p = f.pixels[static_cast<std::size_t>(y - r.y) * r.width + (x - r.x)];
    // A pixel whose transparency byte is 255 is a miss.
    if (pixel_transparency(p) == 255) continue;
    if (f.transparent_colour != kNoColour && p == colour_to_pixel(f.transparent_colour)) continue;
    return o.id;
  }
  return kNoObject;
}

std::vector<ComposedObject> DisplayModel::composed_objects() const {
  std::vector<ComposedObject> out;
  out.reserve(objects_.size());
  for (const CartoonObject& o : objects_) {
    if (!shows(o)) continue;
    const AreaRect r = object_rect(o);
    // The raw pointer stays valid while the object holds its rendered picture, which the returned
    // list is not meant to outlive.
    out.push_back({o.rendered.get(), o.frame_index, r.x, r.y, o.alpha});
  }
  return out;
}

AreaRect DisplayModel::compose_into(const AreaRect& rect, Pixel opaque_top,
                                    std::vector<Pixel>& out) noexcept {
  // Reading the background can rebuild it, so the clip below uses the current size, or nothing
  // when the build failed.
  const Background& background = this->background();
  const AreaRect r = intersect(rect, {0, 0, background.width(), background.height()});
  if (r.empty()) return {};
  try {
    compose_rect(background, composed_objects(), r.x, r.y, r.width, r.height, opaque_top, out);
  } catch (const std::bad_alloc&) {
    return {};
  }
  return r;
}

AreaRect DisplayModel::compose_into(const AreaRect& rect, Pixel opaque_top, Pixel* out,
                                    std::ptrdiff_t stride) noexcept {
  const Background& background = this->background();
  const AreaRect r = intersect(rect, {0, 0, background.width(), background.height()});
  if (r.empty()) return {};
  try {
    // The output pointer is moved to the clipped corner: with rect at (-5, -5) and r at (0, 0),
    // writing starts 5 rows and 5 pixels in.
    compose_rect(background, composed_objects(), r.x, r.y, r.width, r.height, opaque_top,
                 out + (r.y - rect.y) * stride + (r.x - rect.x), stride);
  } catch (const std::bad_alloc&) {
    return {};
  }
  return r;
}

PixelRaster DisplayModel::compose(const AreaRect& rect) noexcept {
  PixelRaster out;
  // Passing 0 for opaque_top leaves every transparency byte 0.
  const AreaRect r = compose_into(rect, 0, out.pixels);
  // Nothing was composed, so an empty raster with zero size is returned.
  if (r.empty()) return {};
  out.width = r.width;
  out.height = r.height;
  return out;
}

}  // namespace sorvane
