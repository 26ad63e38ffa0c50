#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "common/colour.h"

namespace sorvane {

// The pixels of one decoded frame, read-only once made: either its own, or
// pixels that live as long as the program and that it only refers to (the
// built-in pictures' prepared pixels), so that such a picture is never
// copied.
class FramePixels {
 public:
  using value_type = Pixel;
  using const_iterator = const Pixel*;
  using iterator = const Pixel*;

  FramePixels() = default;
  // Takes the decoder's pixels over.
  FramePixels(std::vector<Pixel> own) noexcept : own_(std::move(own)) {}  // NOLINT: implicit

  // Refers to `count` pixels at `pixels`, which must outlive every frame
  // that refers to them.
  static FramePixels borrowed(const Pixel* pixels, std::size_t count) noexcept {
    FramePixels f;
    f.borrowed_ = pixels;
    f.borrowed_count_ = count;
    return f;
  }

  const Pixel* data() const noexcept { return borrowed_ ? borrowed_ : own_.data(); }
  std::size_t size() const noexcept { return borrowed_ ? borrowed_count_ : own_.size(); }
  bool empty() const noexcept { return size() == 0; }
  const Pixel& operator[](std::size_t i) const noexcept { return data()[i]; }
  const Pixel* begin() const noexcept { return data(); }
  const Pixel* end() const noexcept { return data() + size(); }

  // The pixels as a vector of their own: moved out when the frame owns
  // them, else copied.
  std::vector<Pixel> to_vector() const& { return std::vector<Pixel>(begin(), end()); }
  std::vector<Pixel> to_vector() && {
    return borrowed_ ? std::vector<Pixel>(begin(), end()) : std::move(own_);
  }

  friend bool operator==(const FramePixels& a, const FramePixels& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const FramePixels& a, const FramePixels& b) noexcept { return !(a == b); }
  friend bool operator==(const FramePixels& a, const std::vector<Pixel>& b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator==(const std::vector<Pixel>& a, const FramePixels& b) noexcept { return b == a; }
  friend bool operator!=(const FramePixels& a, const std::vector<Pixel>& b) noexcept { return !(a == b); }
  friend bool operator!=(const std::vector<Pixel>& a, const FramePixels& b) noexcept { return !(b == a); }

 private:
  std::vector<Pixel> own_;
  const Pixel* borrowed_ = nullptr;
  std::size_t borrowed_count_ = 0;
};

}  // namespace sorvane
