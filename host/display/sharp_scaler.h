#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/display/area_sampling.h"
#include "host/display/indexed_picture.h"
#include "host/display/sharp_scaler_kernels.h"
#include "host/display/target_pixels.h"

namespace host {

// The fast path of area sampling (see area_sampling.h): the same pixels as
// ScaleByArea, written only where they change from one picture to the next.
class SharpScaler {
 public:
  // Which instructions it may use: the widest the processor has, or plain
  // C++ alone, as on the page, which gives the same pixels.
  enum class Instructions { kWidest, kPlain };
  explicit SharpScaler(PixelLayout layout = {}, Instructions instructions = Instructions::kWidest);

  using Band = PixelBand;

  // Fills width x height pixels at target, `pitch` bytes from row to row.
  // Scaling the picture after the last one into the same target, at the same
  // size, it writes only the parts of target rows that show a change (and
  // up to seven pixels beside them again, as they are, where that costs
  // less), and returns what changed. A row the picture says it took from the
  // one before is scaled again only where its colours changed.
  std::vector<Band> Scale(const IndexedPicture& picture, void* target, int width, int height,
                          std::ptrdiff_t pitch);
  // The target's pixels were changed by someone else: write all of them next time.
  void Forget() { target_ = nullptr; }

 private:
  using Block = scaler_kernels::Block;
  static constexpr int kBlock = scaler_kernels::kBlock;
  // Which colour numbers a row uses, or which changed, modulo 64: a change
  // of number n + 64 also scales again a row that uses n, which costs a
  // little but shows the same.
  using ColourSet = std::uint64_t;
  ColourSet ColoursIn(const std::uint8_t* dots, int count) const;

  using Columns = IndexedPicture::Columns;
  Columns RecolouredColumns(const std::uint8_t* dots, int count) const;
  void Prepare(const IndexedPicture& picture, void* target, int width, int height,
               std::ptrdiff_t pitch);
  void PlanBlocks();
  void ScaleRow(const std::uint8_t* dots, std::uint32_t* entries);
  void ScaleDots(const std::uint8_t* dots, int first, int end, std::uint32_t* entries);
  void MixEntries(int y, int from, int end);
  void Pick(const std::uint32_t* entries, int left, int right, std::uint32_t* out) const;
  std::uint32_t* Row(int y) { return &pool_[static_cast<std::size_t>(slot_[y]) * 2 * half_]; }

  PixelLayout layout_;
  bool avx2_;
  int source_width_ = 0, source_height_ = 0, width_ = 0, height_ = 0;
  Taps across_, down_;
  // A scaled row is kept as entries, which its target pixels pick from.
  enum class Entries {
    kPerPixel,        // scaled down: each target pixel's colour
    kPerDot,          // scaled up without seams across: each dot's colour
    kPerDotAndSeams,  // and, in a second half, each dot mixed with the next
    // Each dot's colour followed by its seam, where eight target pixels
    // still reach no more than eight entries so (4.5 times across): one
    // shuffle a block, not two and a blend.
    kInterleaved,
  };
  Entries entries_ = Entries::kPerPixel;
  // Entries from one half to the next: a row's, and room for a block's
  // reads past the last; interleaved, a row runs on through both halves.
  int half_ = 0;
  // Per phase: the blocks of a target row whose pixel 0 is that many pixels
  // past a 32-byte boundary; block b holds pixels from b * 8 - phase on.
  std::array<std::vector<Block>, kBlock> blocks_;
  static int PhaseOf(const std::uint32_t* row) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(row) / 4 % kBlock);
  }
  // Per source dot, its weight in the seam after it, twice: in both 16-bit halves.
  std::vector<std::uint32_t> seam_weights_;
  std::vector<std::uint32_t> mixed_;  // the entries of a row mixed from several
  std::vector<const std::uint32_t*> rows_to_mix_;

  std::array<std::uint32_t, 256> colours_{};  // the colour numbers as target pixels
  // The colour numbers this call changed, by a number's low four bits, a
  // byte of bits for its high four: 0 to 7, then 8 to 15.
  std::array<std::uint8_t, 32> recoloured_{};
  static constexpr int ByteOf(int number) { return number / 128 * 16 + number % 16; }
  static constexpr int BitOf(int number) { return number / 16 % 8; }
  bool Recoloured(std::uint8_t number) const {
    return recoloured_[ByteOf(number)] >> BitOf(number) & 1;
  }
  // Source rows scaled across: row y in slot slot_[y] of the pool, with
  // the colours used_[y].
  std::vector<std::uint32_t> pool_;
  std::vector<int> slot_;
  std::vector<ColourSet> used_;
  std::vector<int> to_scale_;                // rows this call scales
  std::vector<int> to_recolour_;             // and rows it takes whose colours changed
  std::vector<Columns> recoloured_columns_;  // per row, {-1, -1} until found
  std::vector<Columns> changed_;             // per source row, what its target rows need written
  // Per source column, the target columns [begin, end) it has a part in.
  std::vector<int> column_begin_, column_end_;
  // The picture last scaled, and where to.
  std::int64_t number_ = 0;
  void* target_ = nullptr;
  std::ptrdiff_t pitch_ = 0;
};

}  // namespace host
