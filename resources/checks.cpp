#include "resources/checks.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "machine/dos/hsc_module.h"

namespace resources {
namespace {

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// Positions in messages are reported from 1, while the picture check reports rows and columns from
// 0.
std::string Character(std::size_t index) {
  return "character " + std::to_string(index + 1);
}

// The credits lines follow a two-character bullet; from the 78th character on
// a line would reach column 80, and the console's wrap would push the next
// line one row down.
constexpr std::size_t kCreditsLineLimit = 77;

}  // namespace

std::string Describe(const Problem& problem) {
  std::string line;
  for (const std::string* part : {&problem.item, &problem.position}) {
    if (!part->empty()) line += *part + ": ";
  }
  return line + problem.rule;
}

std::vector<Problem> CheckScrollMessage(std::string_view item, Bytes text) {
  std::vector<Problem> problems;
  if (text.empty() || text.size() > 255) {
    problems.push_back({std::string(item), "length " + std::to_string(text.size()),
                        "a message holds 1 to 255 characters"});
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < 0x20 || text[i] > 0x7E) {
      problems.push_back({std::string(item), Character(i),
                          "byte " + Hex(text[i]) + " is outside the scroller's 0x20..0x7E"});
    }
  }
  return problems;
}

std::vector<Problem> CheckCreditsLine(std::string_view item, Bytes text) {
  std::vector<Problem> problems;
  if (text.size() > kCreditsLineLimit) {
    problems.push_back({std::string(item), "length " + std::to_string(text.size()),
                        "more than 77 characters after the bullet would wrap the line"});
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] < 0x20) {
      problems.push_back({std::string(item), Character(i),
                          "control byte " + Hex(text[i]) + " would move the cursor or beep"});
    }
  }
  return problems;
}

namespace {

constexpr int kFirstPictureIndex = 11;
constexpr int kLastPictureIndex = 164;

bool IsPictureIndex(int index) {
  return index >= kFirstPictureIndex && index <= kLastPictureIndex;
}

std::string Record(std::size_t k, const PaletteRecord& record) {
  return "record " + std::to_string(k + 1) + " (index " + std::to_string(record.index) + ")";
}

}  // namespace

std::vector<Problem> CheckScenePaletteTable(std::span<const PaletteRecord> records) {
  std::vector<Problem> problems;
  const std::string item = "ScenePaletteTable";
  bool recorded[256] = {};
  for (std::size_t k = 0; k < records.size(); ++k) {
    const PaletteRecord& record = records[k];
    if (!IsPictureIndex(record.index)) {
      problems.push_back({item, Record(k, record),
                          "only DAC entries 11..164 are the picture's; the others belong to the "
                          "bars, scroller and wipes"});
    }
    // The first record for an entry passes and each later one is reported. The flag is set even
    // for an index outside the picture's range, so a repeated stray index yields both problems.
    if (recorded[record.index]) {
      problems.push_back(
          {item, Record(k, record), "a second record for the same entry; which colour is meant?"});
    }
    recorded[record.index] = true;
    for (std::uint8_t component : {record.r, record.g, record.b}) {
      if (component > 63) {
        problems.push_back(
            {item, Record(k, record), "component " + std::to_string(component) + " is above 63"});
      }
    }
  }
  return problems;
}

std::vector<Problem> CheckScenePicture(std::size_t width, std::size_t height, Bytes pixels,
                                       std::span<const PaletteRecord> palette) {
  std::vector<Problem> problems;
  const std::string item = "ScenePicture";
  if (width != kPictureColumns || height != kPictureRows) {
    problems.push_back({item, std::to_string(width) + " x " + std::to_string(height) + " pixels",
                        "must be 136 x 91 pixels"});
    // The clear rows and columns tested below are fixed for a 136 x 91 picture, so they mean
    // nothing for another size.
    return problems;
  }
  if (pixels.size() != width * height) {
    problems.push_back(
        {item, std::to_string(pixels.size()) + " bytes", "must hold 136 x 91 bytes"});
    // The loop below indexes pixels by row and column; with too few bytes it would read past the
    // end.
    return problems;
  }
  bool recorded[256] = {};
  for (const PaletteRecord& record : palette) recorded[record.index] = true;

  // These rows and columns keep the lettering clear of the band edges the
  // wobble moves and of the seam between the two bands.
  auto must_be_clear = [](std::size_t row, std::size_t column) {
    // Picture row 45 is drawn at screen row 50 + 45 = 95, the first row of the lower band.
    return row <= 2 || row == 45 || row == 90 || column <= 1 || column >= 134;
  };
  for (std::size_t row = 0; row < height; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      const std::uint8_t value = pixels[row * width + column];
      if (value == 0) continue;
      // Made only for a problem: a picture has twelve thousand pixels.
      const auto where = [&] {
        return "row " + std::to_string(row) + ", column " + std::to_string(column);
      };
      if (must_be_clear(row, column)) {
        problems.push_back(
            {item, where(), "rows 0-2, 45, 90 and columns 0, 1, 134, 135 must be transparent"});
      }
      if (!IsPictureIndex(value)) {
        problems.push_back(
            {item, where(), "DAC index " + std::to_string(value) + " is not one of 11..164"});
      } else if (!recorded[value]) {
        // The scene blacks out the whole DAC before loading the palette table, so a pixel without
        // a record would show as black.
        problems.push_back(
            {item, where(), "DAC index " + std::to_string(value) + " has no palette record"});
      }
    }
  }
  return problems;
}

namespace {

constexpr std::uint8_t kCr = 0x0D, kLf = 0x0A, kCode = 0x40, kEnd = 0xFF;
constexpr std::uint8_t kBell = 0x07, kBackspace = 0x08;
constexpr int kColumns = 80, kRows = 25;
constexpr std::size_t kLongestText = 65535;
// The pattern cell that ends the channel's note.
constexpr std::uint8_t kKeyOff = 0x7F;

// Follows the colour-code writer through a text on a cleared window and
// records every place where the text is not well-formed, would make the
// console wrap or scroll, or hands the console a byte it does not draw.
class LogoWalk {
 public:
  // Keeps views of the item name and text and a reference to the list, so all three must outlive
  // the walk.
  LogoWalk(std::string_view item, Bytes text, std::vector<Problem>& problems)
      : item_(item), text_(text), problems_(problems) {}

  // Returns the 0-based offset of the terminator, or text.size() if none.
  std::size_t Run() {
    if (text_.empty()) {
      Report(0, "the text is empty; it needs at least one byte and the terminator 0xFF");
      return text_.size();
    }
    if (text_[0] == kEnd) {
      Report(0, "the first byte must not be the terminator 0xFF");
      return 0;
    }
    std::size_t at = 0;
    do {
      const std::uint8_t byte = text_[at];
      if (byte == kCr) {
        ++line_;
        if (line_ > kRows) {
          Report(at, "line break to line " + std::to_string(line_) +
                         ", below the 25 rows of the window");
        } else {
          column_ = 1;
          row_ = line_;
          wrapped_ = false;
        }
        ++at;
        continue;
      }
      if (byte == kCode) {
        if (at + 3 >= text_.size() || text_[at + 1] == kEnd || text_[at + 2] == kEnd ||
            text_[at + 3] == kEnd) {
          Report(at, "a colour code needs two digits and a character before the terminator");
          return text_.size();
        }
        at += 3;
      }
      Put(at, text_[at]);
      ++at;
    } while (at < text_.size() && text_[at] != kEnd);
    if (at >= text_.size()) Report(text_.size() - 1, "the text has no terminator 0xFF");
    return at;
  }

 private:
  // What the console does with a byte the writer hands it.
  void Put(std::size_t at, std::uint8_t byte) {
    if (byte == kLf) return;  // the writer never hands it over
    if (byte == kCr) {
      column_ = 1;
      return;
    }
    if (byte == kBell || byte == kBackspace) {
      Report(at, "byte " + Hex(byte) + " is the console's " +
                     (byte == kBell ? "bell" : "backspace") + ", not a character");
      return;
    }
    if (wrapped_) {
      Report(at, "the line runs past column 80: this character would stand on the next row");
    }
    if (column_ == kColumns) {
      // The console wraps to the next row, where the next line break puts
      // the cursor anyway; on row 25 the wrap scrolls the window.
      if (row_ == kRows) {
        Report(at, "a character in column 80 of row 25 would scroll the window");
      } else {
        ++row_;
      }
      column_ = 1;
      wrapped_ = true;
      return;
    }
    ++column_;
  }

  void Report(std::size_t at, std::string rule) {
    problems_.push_back({std::string(item_),
                         "byte " + std::to_string(at + 1) + " (line " + std::to_string(row_) +
                             ", column " + std::to_string(column_) + ")",
                         std::move(rule)});
  }

  std::string_view item_;
  Bytes text_;
  std::vector<Problem>& problems_;
  int line_ = 1, column_ = 1, row_ = 1;
  bool wrapped_ = false;  // since the last line break
};

}  // namespace

std::vector<Problem> CheckLogoScreen(std::string_view item, Bytes screen) {
  std::vector<Problem> problems;
  LogoWalk walk(item, screen, problems);
  const std::size_t end = walk.Run();
  // An end equal to the size means that no usable terminator was found, which Run has already
  // reported. Otherwise the length with terminator is end + 1: a terminator at offset 65534
  // passes, one at 65535 does not.
  if (end < screen.size() && end + 1 > kLongestText) {
    problems.push_back({std::string(item), "byte " + std::to_string(end + 1),
                        "a text is at most 65,535 bytes with its terminator"});
  }
  return problems;
}

std::vector<Problem> CheckSong(std::string_view item, Bytes module) {
  const auto read = machine::ReadHscModule(module.data(), module.size());
  if (const auto* fault = std::get_if<machine::HscFault>(&read)) {
    return {{std::string(item), "offset " + std::to_string(fault->offset), fault->rule}};
  }
  // A module the player reads may still be silent, and the scene with it.
  if (std::all_of(module.begin(), module.begin() + machine::kHscOrderOffset,
                  [](std::uint8_t b) { return b == 0; })) {
    return {{std::string(item), "instruments", "every instrument is empty: no note would sound"}};
  }
  const auto order = module.subspan(machine::kHscOrderOffset, machine::kHscOrderBytes);
  for (std::size_t k = 0; k < order.size() && order[k] != machine::kHscOrderEnd; ++k) {
    const auto pattern =
        module.subspan(machine::kHscPatternOffset + order[k] * machine::kHscPatternBytes,
                       machine::kHscPatternBytes);
    for (std::size_t cell = 0; cell < pattern.size(); cell += 2) {
      // 0 holds nothing, 0x7F lets the note go, and with bit 7 the cell sets an instrument.
      const std::uint8_t note = pattern[cell];
      if (note != 0 && note != kKeyOff && !(note & machine::kHscInstrumentCell)) return {};
    }
  }
  return {
      {std::string(item), "order list", "the patterns it plays hold no note: the song is silent"}};
}

}  // namespace resources
