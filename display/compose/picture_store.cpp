/*
 * Splits each frame of a decoded picture into per-row runs of pixels to copy or blend, and keeps a
 * store that hands out one shared StoredPicture for equal pictures. store first drops entries
 * whose holders are gone, then checks the new picture against each live entry, by digest first and
 * in full only when the digests match. A match returns the held picture and discards the new one.
 * Otherwise runs are found for every frame and a new entry is appended. Entries hold only
 * weak_ptrs, so the store never keeps a picture alive.
 */
#include "display/compose/picture_store.h"

#include <algorithm>
#include <cstring>

namespace sorvane {

// row_at[y] is the index of row y's first run, and the final push makes row_at[height] equal
// runs.size(), so row y's runs are runs[row_at[y], row_at[y+1]). For example, a 5-pixel row with
// transparencies 255, 0, 0, 128, 255 gives {1, 2, copy} and {3, 1, blend}.
FrameRuns find_frame_runs(const PictureFrame& frame, int width, int height) {
  FrameRuns result;
  result.row_at.reserve(static_cast<std::size_t>(height) + 1);
  const bool keyed = frame.transparent_colour != kNoColour;
  const Pixel key = colour_to_pixel(frame.transparent_colour);
  for (int y = 0; y < height; ++y) {
    result.row_at.push_back(static_cast<std::uint32_t>(result.runs.size()));
    const Pixel* row = frame.pixels.data() + static_cast<std::size_t>(y) * width;
    int x = 0;
    while (x < width) {
      // The scan-ahead runs only without a key, because a key-coloured pixel can have any
      // transparency; with a key, skipped pixels are found one at a time below.
      if (!keyed) {
        // Fully transparent pixels (most of an overlay) are passed over
        // eight at a time: their transparency bytes, ANDed, stay 255.
        while (x + 8 <= width && ((row[x] & row[x + 1] & row[x + 2] & row[x + 3] & row[x + 4] &
                                   row[x + 5] & row[x + 6] & row[x + 7]) >> 24) == 0xFFu)
          x += 8;
        while (x < width && pixel_transparency(row[x]) == 255) ++x;
        // A row that ends in fully transparent pixels adds no run for them.
        if (x == width) break;
      }
      const Pixel p = row[x];
      const bool skipped = (keyed && (p & 0xFFFFFFu) == key) || pixel_transparency(p) == 255;
      if (skipped) {
        ++x;
        continue;
      }
      // The run's kind comes from its first pixel: transparency 0 copies, 1 to 254 blends.
      const FrameRuns::Kind kind =
          pixel_transparency(p) == 0 ? FrameRuns::kCopy : FrameRuns::kBlend;
      const int start = x;
      // Runs of opaque pixels (the rest of an overlay) are passed over
      // eight at a time too: their transparency bytes, ORed, stay 0.
      if (!keyed && kind == FrameRuns::kCopy) {
        while (x + 8 <= width && ((row[x] | row[x + 1] | row[x + 2] | row[x + 3] | row[x + 4] |
                                   row[x + 5] | row[x + 6] | row[x + 7]) >> 24) == 0)
          x += 8;
      }
      while (x < width) {
        const Pixel q = row[x];
        if (keyed && (q & 0xFFFFFFu) == key) break;
        const std::uint8_t t = pixel_transparency(q);
        // The run ends at a key-coloured or fully transparent pixel, or where opaque and partly
        // transparent pixels change over, so one run never mixes copies and blends.
        if (t == 255 || (t == 0) != (kind == FrameRuns::kCopy)) break;
        ++x;
      }
      result.runs.push_back({start, x - start, kind});
    }
  }
  result.row_at.push_back(static_cast<std::uint32_t>(result.runs.size()));
  return result;
}

bool same_picture(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height || a.frames.size() != b.frames.size())
    return false;
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    const PictureFrame& fa = a.frames[i];
    const PictureFrame& fb = b.frames[i];
    if (fa.transparent_colour != fb.transparent_colour || fa.delay_ms != fb.delay_ms ||
        fa.pixels != fb.pixels)
      return false;
  }
  return true;
}

namespace {

// FNV-1a over everything same_picture compares, so that unequal pictures
// are told apart without comparing their pixels.
std::uint64_t digest_of(const Picture& p) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  mix(&p.width, sizeof p.width);
  mix(&p.height, sizeof p.height);
  for (const PictureFrame& f : p.frames) {
    mix(&f.transparent_colour, sizeof f.transparent_colour);
    mix(&f.delay_ms, sizeof f.delay_ms);
    // Sampling every 61st pixel keeps the digest cheap for large pictures;
    // equality is always confirmed in full.
    for (std::size_t i = 0; i < f.pixels.size(); i += 61) mix(&f.pixels[i], sizeof(Pixel));
  }
  return h;
}

}  // namespace

// The new picture's digest is made only once a live entry exists to compare with.
std::shared_ptr<const StoredPicture> PictureStore::store(Picture picture) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.picture.expired(); }),
                 entries_.end());
  std::optional<std::uint64_t> digest;
  for (Entry& e : entries_) {
    auto held = e.picture.lock();
    if (!held) continue;
    if (!digest) digest = digest_of(picture);
    if (!e.digest) e.digest = digest_of(held->picture);
    // Equal pictures always have equal digests, so differing digests prove the pictures differ,
    // and a matching digest is confirmed by same_picture.
    if (*e.digest == *digest && same_picture(held->picture, picture)) return held;
  }
  auto stored = std::make_shared<StoredPicture>();
  stored->runs.reserve(picture.frames.size());
  for (const PictureFrame& f : picture.frames)
    stored->runs.push_back(find_frame_runs(f, picture.width, picture.height));
  stored->picture = std::move(picture);
  entries_.push_back({digest, stored});
  return stored;
}

std::size_t PictureStore::size() const {
  // Expired entries are removed only by the next store, so they are left out of the count here.
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const Entry& e) { return !e.picture.expired(); }));
}

}  // namespace sorvane
