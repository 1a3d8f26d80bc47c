#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/display/frame_renderer.h"

namespace host {

// Target pixels are 32-bit words with red, green and blue at these bit
// shifts; the remaining byte is set to `fill`.
struct PixelLayout {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  std::uint32_t fill = 0xFF000000;
};

// Scales a picture to any size by area sampling: a target pixel is the mean
// of the source pixels it covers. Pixels keep hard edges at every scale; only
// the one target row or column on a seam mixes two source pixels, so a
// 4.8-fold height shows no uneven rows.
class SharpScaler {
 public:
  explicit SharpScaler(PixelLayout layout = {}) : layout_(layout) {}

  // Target rows [first, end) that a call wrote.
  struct Band {
    int first, end;
    bool operator==(const Band&) const = default;
  };

  // Fills width x height pixels at target, `pitch` bytes from row to row.
  // Scaling into the same target as the call before, at the same size, it
  // writes only the rows whose source rows changed, and returns what it wrote.
  std::vector<Band> Scale(const RgbImage& source, void* target, int width, int height,
                          std::ptrdiff_t pitch);
  // The target's pixels were changed by someone else: write all of them next time.
  void Forget() { target_ = nullptr; }

  // One axis: which source pixels each target pixel takes, with weights in
  // 1/256 that add up to 256.
  struct Taps {
    std::vector<int> first;             // per target pixel
    std::vector<std::uint16_t> count;   // per target pixel
    std::vector<std::uint16_t> weight;  // count of them per target pixel, in order
    std::vector<std::size_t> offset;    // where a target pixel's weights start
  };
  static Taps AreaTaps(int source_size, int target_size);

 private:
  // A run of target pixels across: `repeat` copies of one source pixel, or
  // (repeat 0) one pixel mixed from `count` source pixels.
  struct Span {
    int first;
    std::uint16_t count, repeat;
    std::size_t offset;
  };
  void Prepare(const RgbImage& source, void* target, int width, int height, std::ptrdiff_t pitch);
  void ScaleRow(const std::uint8_t* rgb, std::uint32_t* out);

  PixelLayout layout_;
  int source_width_ = 0, source_height_ = 0, width_ = 0, height_ = 0;
  Taps across_, down_;
  std::vector<Span> spans_;
  std::uint32_t* Row(int y) { return &pool_[static_cast<std::size_t>(slot_[y]) * width_]; }

  std::vector<std::uint32_t> packed_;  // one source row as target pixels
  // Source rows scaled across: row y in slot slot_[y] of the pool.
  std::vector<std::uint32_t> pool_;
  std::vector<int> slot_;
  std::vector<int> to_scale_;  // rows this call scales
  std::vector<const std::uint32_t*> mixed_;
  // The source last scaled, and where to.
  std::vector<std::uint8_t> shown_;
  void* target_ = nullptr;
  std::ptrdiff_t pitch_ = 0;
  std::vector<bool> changed_;  // source rows whose target rows need writing
  // The hash of each row of shown_, and its rows by their hashes.
  std::vector<std::uint64_t> shown_hashes_;
  std::unordered_map<std::uint64_t, int> last_rows_;
};

}  // namespace host
