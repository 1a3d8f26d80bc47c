#pragma once

// Pictures that change one after another as the renderer's do, made from any
// bytes, and the fast scaler on every instruction set checked against
// ScaleByArea on each of them. The differential test feeds it pseudo-random
// bytes; the fuzz target feeds it the fuzzer's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/display/area_sampling.h"
#include "host/display/indexed_picture.h"
#include "host/display/sharp_scaler.h"

namespace scaler_differential {

using host::IndexedPicture;

// Numbers read from bytes; 0 once they run out.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return size_ == 0; }
  std::uint8_t Next() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  // A number in [0, n).
  int Below(int n) {
    const int high = Next();
    return (high << 8 | Next()) % n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Dots [x, end) of a row: noise or runs of one number, as text has, in any
// of the 256 numbers, so that every bit of the scaler's colour sets is used.
inline void Draw(Bytes& bytes, std::uint8_t* dots, int x, int end) {
  const int run = 1 + bytes.Below(6);
  const std::uint8_t base = bytes.Next(), spread = bytes.Next();
  std::uint8_t number = base;
  for (int i = x; i < end; ++i) {
    if ((i - x) % run == 0) number = static_cast<std::uint8_t>(base + bytes.Next() % (spread | 1));
    dots[i] = number;
  }
}

inline IndexedPicture FirstPicture(Bytes& bytes, int width, int height, std::int64_t number) {
  IndexedPicture picture{width,
                         height,
                         std::vector<std::uint8_t>(std::size_t(width) * height),
                         {},
                         number,
                         std::vector<int>(height, IndexedPicture::kDrawn),
                         std::vector<IndexedPicture::Columns>(height, {0, width})};
  for (std::uint8_t& channel : picture.colours) channel = bytes.Next();
  for (int y = 0; y < height; ++y) Draw(bytes, &picture.dots[std::size_t(y) * width], 0, width);
  return picture;
}

// The picture after `last`, telling truly which rows it took from it and
// which columns changed, by kind: 0 the same picture shown again, 1 a new
// one, perhaps of another size, 2 a scroll, 3 a scroll and 4 a band of rows
// drawn again in some columns, 5 to 7 colours changed as in a fade, or any.
constexpr int kKinds = 8;
inline IndexedPicture NextPicture(Bytes& bytes, const IndexedPicture& last, int kind) {
  const int width = last.width, height = last.height;
  const auto row = [&](const IndexedPicture& picture, int y) {
    return &picture.dots[std::size_t(y) * width];
  };
  if (kind == 0) return last;  // shown again
  IndexedPicture next = last;
  ++next.number;
  for (int y = 0; y < height; ++y) next.origin[y] = y;
  if (kind == 1) {
    const bool resized = bytes.Next() % 2;
    return FirstPicture(bytes, resized ? 1 + bytes.Below(60) : width,
                        resized ? 1 + bytes.Below(40) : height, next.number);
  }
  if (kind == 2 || kind == 3) {
    // The rows it brings in are drawn.
    const int by = bytes.Below(2 * height + 1) - height;
    for (int y = 0; y < height; ++y) {
      const int from = y + by;
      if (from >= 0 && from < height) {
        std::copy_n(row(last, from), width, &next.dots[std::size_t(y) * width]);
        next.origin[y] = from;
      } else {
        Draw(bytes, &next.dots[std::size_t(y) * width], 0, width);
        next.origin[y] = IndexedPicture::kDrawn;
      }
    }
  }
  if (kind == 3 || kind == 4) {
    const int first = bytes.Below(height), end = first + 1 + bytes.Below(height - first);
    const int left = bytes.Below(width), right = left + 1 + bytes.Below(width - left);
    for (int y = first; y < end; ++y) {
      Draw(bytes, &next.dots[std::size_t(y) * width], left, right);
      next.origin[y] = IndexedPicture::kDrawn;
    }
  }
  if (kind >= 5 || bytes.Next() % 4 == 0) {
    const int count = 1 + bytes.Below(kind == 7 ? 256 : 8);
    for (int i = 0; i < count; ++i) {
      const int number = bytes.Next();
      for (int c = 0; c < 3; ++c) {
        std::uint8_t& channel = next.colours[3 * number + c];
        channel = static_cast<std::uint8_t>(kind == 6 ? bytes.Next() : channel ^ bytes.Next() % 4);
      }
    }
  }
  next.changed.resize(height);
  for (int y = 0; y < height; ++y) {
    next.changed[y] = host::DifferingColumns(row(last, y), row(next, y), width);
  }
  // The renderer may say a row changed in more columns than it did, or not
  // say at all.
  const int told = bytes.Below(8);
  if (told == 0) next.changed.clear();
  if (told == 1) {
    for (IndexedPicture::Columns& columns : next.changed) {
      if (bytes.Next() % 2) columns = {0, width};
    }
  }
  return next;
}

// The scaler on each instruction set, each into a target of its own that it
// keeps from one picture to the next, rows starting `shift` pixels past a
// 32-byte boundary with 3 pixels between them that it must not touch.
class AgainstReference {
 public:
  AgainstReference(int width, int height, int shift)
      : width_(width), height_(height), shift_(shift), pitch_(width + shift + 3) {
    for (auto instructions : {Instructions::kWidest, Instructions::kPlain}) {
      paths_.push_back({host::SharpScaler({16, 8, 0, 0xFF000000}, instructions),
                        std::vector<std::uint32_t>(std::size_t(pitch_) * height + 8, kUntouched),
                        instructions == Instructions::kWidest ? "widest" : "plain"});
    }
  }

  // Scales the picture on each path, `forget`ting the target first if so;
  // returns what a path got wrong, or nothing.
  std::string Scale(const IndexedPicture& picture, bool forget) {
    std::vector<std::uint32_t> want(std::size_t(width_) * height_);
    host::ScaleByArea(picture, {16, 8, 0, 0xFF000000}, want.data(), width_, height_, width_ * 4);
    for (Path& path : paths_) {
      if (forget) path.scaler.Forget();
      const std::vector<std::uint32_t> before = path.target;
      const auto bands = path.scaler.Scale(picture, &path.target[shift_], width_, height_,
                                           std::ptrdiff_t{pitch_} * 4);
      // What the window system is told of, by row: it must be every pixel
      // that changed.
      std::vector<host::PixelBand> told(height_, {0, 0, 0, 0});
      for (const host::PixelBand& band : bands) {
        for (int y = std::max(band.first, 0); y < std::min(band.end, height_); ++y) told[y] = band;
      }
      for (int y = 0; y < height_; ++y) {
        for (int x = -shift_; x < width_ + 3; ++x) {
          const std::size_t at = std::size_t(y) * pitch_ + shift_ + x;
          const bool inside = x >= 0 && x < width_;
          const std::uint32_t got = path.target[at];
          if (got != (inside ? want[std::size_t(y) * width_ + x] : kUntouched)) {
            return Where(path, picture, x, y) +
                   (inside ? " differs from the reference" : " written, beside the row");
          }
          if (got != before[at] && !(x >= told[y].left && x < told[y].right))
            return Where(path, picture, x, y) + " changed unsaid";
        }
      }
    }
    return {};
  }

 private:
  using Instructions = host::SharpScaler::Instructions;
  static constexpr std::uint32_t kUntouched = 0xDEADBEEF;
  struct Path {
    host::SharpScaler scaler;
    std::vector<std::uint32_t> target;
    const char* name;
  };

  std::string Where(const Path& path, const IndexedPicture& picture, int x, int y) const {
    return std::string(path.name) + " path, " + std::to_string(picture.width) + " x " +
           std::to_string(picture.height) + " to " + std::to_string(width_) + " x " +
           std::to_string(height_) + " with rows " + std::to_string(shift_) +
           " pixels on, picture " + std::to_string(picture.number) + ": pixel " +
           std::to_string(x) + ", " + std::to_string(y);
  }

  int width_, height_, shift_, pitch_;
  std::vector<Path> paths_;
};

}  // namespace scaler_differential
