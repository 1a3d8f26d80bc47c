#include "resources/pack/ansi_art.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "resources/pack/cp437.h"
#include "resources/pack/sauce.h"

namespace resources {
namespace {

constexpr std::uint8_t kEsc = 0x1B, kCr = 0x0D, kLf = 0x0A, kEof = 0x1A, kTab = 0x09;
constexpr std::uint8_t kCode = 0x40, kEnd = 0xFF;
// ANSI colour numbers run red, green, blue from bit 0; the text mode's run blue, green, red.
constexpr std::uint8_t kAnsiToVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr char kHexDigits[] = "0123456789ABCDEF";
// More parameters than any colour escape needs; a longer list is no art.
constexpr std::size_t kMostParameters = 16;

bool DrawsNothing(std::uint8_t c) {
  return c == 0x00 || c == 0x20 || c == 0xFF;
}

// A cell that looks like nothing on a black background.
bool IsPlainBlank(const Cell& cell) {
  return DrawsNothing(cell.character) && (cell.attribute >> 4) == 0;
}

std::string Place(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// Art saved as UTF-8 (its glyphs as Unicode characters) back in code page
// 437; nothing when the bytes are not UTF-8, or are plain ASCII. A glyph the
// code page lacks is a problem, since the art cannot be drawn as it was made.
std::optional<std::vector<std::uint8_t>> FromUtf8(std::string_view item, Bytes art,
                                                  std::vector<Problem>& problems) {
  const std::string_view text(reinterpret_cast<const char*>(art.data()), art.size());
  std::vector<std::uint8_t> out;
  bool multibyte = false;
  std::optional<Problem> missing;
  int line = 1;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = DecodeUtf8(text.substr(at));
    if (c.length == 0) return std::nullopt;
    multibyte = multibyte || c.length > 1;
    if (c.value == '\n') ++line;
    const std::optional<std::uint8_t> byte =
        c.value < 0x80 ? std::optional<std::uint8_t>(c.value) : UnicodeToCp437(c.value);
    if (!byte && !missing) {
      missing = Problem{std::string(item), "line " + std::to_string(line),
                        "the art is saved as UTF-8, and its character " + NameOfCharacter(c.value) +
                            " is not in code page 437; save it as code page 437"};
    }
    out.push_back(byte.value_or(0x20));
    at += c.length;
  }
  if (!multibyte) return std::nullopt;
  if (missing) problems.push_back(*missing);
  return out;
}

// The SGR state of an ANSI drawing.
class Pen {
 public:
  void Reset() { *this = Pen(); }

  // Returns the rule broken, or empty.
  std::string Select(const std::vector<int>& parameters) {
    std::vector<int> list = parameters.empty() ? std::vector<int>{0} : parameters;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const int p = list[i];
      if (p == 0) {
        Reset();
      } else if (p == 1) {
        bold_ = true;
      } else if (p == 2 || p == 21 || p == 22) {
        bold_ = false;
      } else if (p == 5 || p == 6) {
        blink_ = true;
      } else if (p == 25) {
        blink_ = false;
      } else if (p == 7) {
        inverse_ = true;
      } else if (p == 27) {
        inverse_ = false;
      } else if (p >= 30 && p <= 37) {
        fg_ = kAnsiToVga[p - 30];
      } else if (p == 39) {
        fg_ = 7;
      } else if (p >= 40 && p <= 47) {
        bg_ = kAnsiToVga[p - 40];
      } else if (p == 49) {
        bg_ = 0;
      } else if (p >= 90 && p <= 97) {
        fg_ = kAnsiToVga[p - 90] | 8;
      } else if (p >= 100 && p <= 107) {
        bg_ = kAnsiToVga[p - 100] | 8;
      } else if (p == 38 || p == 48) {
        const bool rgb = i + 1 < list.size() && list[i + 1] == 2;
        return std::string(rgb ? "24-bit colour" : "a 256-colour palette entry") +
               " cannot be shown; the text mode has 16 colours";
      }
    }
    return {};
  }

  // The attribute a character is drawn in, or the rule that keeps it off.
  std::optional<std::uint8_t> Attribute(std::string& rule) const {
    // Bold brightens the foreground; a bright colour is bright already.
    int fg = fg_ | (bold_ ? 8 : 0), bg = bg_;
    if (inverse_) std::swap(fg, bg);
    if (blink_) {
      rule =
          "blinking (or iCE colours' bright background) cannot be shown: the logo screens' "
          "colour codes never set the blink bit";
      return std::nullopt;
    }
    if (bg > 7) {
      rule = "bright background " + std::to_string(bg) + " cannot be shown; backgrounds are 0 to 7";
      return std::nullopt;
    }
    return static_cast<std::uint8_t>(bg << 4 | fg);
  }

  int background() const { return bg_; }

 private:
  int fg_ = 7, bg_ = 0;
  bool bold_ = false, blink_ = false, inverse_ = false;
};

class AnsiReader {
 public:
  AnsiReader(std::string_view item, Bytes data) : item_(item), data_(data) {}

  Art Run() {
    std::size_t at = 0;
    while (at < data_.size() && art_.problems.empty()) {
      const std::uint8_t byte = data_[at++];
      if (byte == kEsc && at < data_.size() && data_[at] == '[') {
        at = Escape(at + 1);
      } else if (byte == kCr) {
        x_ = 0;
      } else if (byte == kLf) {
        x_ = 0;
        Down(1);
      } else if (byte == kTab) {
        x_ = std::min((x_ / 8 + 1) * 8, kArtColumns - 1);
      } else {
        Put(byte);
      }
    }
    if (art_.problems.empty()) art_.rows.resize(drawn_rows_);
    return std::move(art_);
  }

 private:
  void Fail(std::string rule) {
    if (art_.problems.empty())
      art_.problems.push_back({std::string(item_), Place(y_ + 1, x_ + 1), std::move(rule)});
  }

  void Down(int count) { y_ = std::min(y_ + count, kTooFar); }

  // The cursor's row; art far below the screen is no screen, and not worth rows.
  ArtRow& Row() {
    if (y_ >= kTooFar) {
      Fail("the art runs far below the 25 lines of the screen");
      y_ = 0;
    }
    while (static_cast<int>(art_.rows.size()) <= y_) {
      art_.rows.emplace_back();
    }
    return art_.rows[y_];
  }

  void Put(std::uint8_t character) {
    std::string rule;
    const std::optional<std::uint8_t> attribute = pen_.Attribute(rule);
    if (!attribute) return Fail(rule);
    Cell& cell = Row()[x_];
    cell = {character, *attribute};
    if (!IsPlainBlank(cell)) drawn_rows_ = std::max(drawn_rows_, y_ + 1);
    // A write in column 80 takes the cursor to the next line at once, as on
    // the DOS console the art was drawn for.
    if (++x_ == kArtColumns) {
      x_ = 0;
      Down(1);
    }
  }

  // The escape whose parameters start at `at`; returns where the next byte is.
  std::size_t Escape(std::size_t at) {
    std::size_t end = at;
    while (end < data_.size() && !(data_[end] >= 0x40 && data_[end] <= 0x7E)) ++end;
    if (end >= data_.size()) {
      Fail("an escape sequence runs to the end of the file");
      return end;
    }
    const std::string body(data_.begin() + at, data_.begin() + end);
    const char command = static_cast<char>(data_[end]);
    const bool is_private = !body.empty() && body[0] == '?';
    std::vector<int> parameters;
    std::string digits = is_private ? body.substr(1) : body;
    if (!digits.empty()) {
      int value = 0;
      for (std::size_t k = 0; k <= digits.size(); ++k) {
        if (k == digits.size() || digits[k] == ';') {
          parameters.push_back(value);
          value = 0;
        } else if (digits[k] >= '0' && digits[k] <= '9' && value < 10000) {
          value = value * 10 + (digits[k] - '0');
        } else {
          Fail("escape sequence ESC[" + body + command + " is not understood");
          return end + 1;
        }
      }
      if (parameters.size() > kMostParameters) {
        Fail("escape sequence ESC[" + body + command + " has too many parameters");
        return end + 1;
      }
    }
    const int first = parameters.empty() ? 0 : parameters[0];
    const int count = first > 0 ? first : 1;
    switch (command) {
      case 'm': {
        const std::string rule = pen_.Select(parameters);
        if (!rule.empty()) Fail(rule);
        break;
      }
      case 'C':
        x_ = std::min(x_ + count, kArtColumns - 1);
        break;
      case 'D':
        x_ = std::max(x_ - count, 0);
        break;
      case 'A':
        y_ = std::max(y_ - count, 0);
        break;
      case 'B':
        Down(count);
        break;
      case 'H':
      case 'f':
        y_ = 0;
        Down(first > 0 ? first - 1 : 0);
        x_ = parameters.size() > 1 && parameters[1] > 0
                 ? std::min(parameters[1] - 1, kArtColumns - 1)
                 : 0;
        break;
      case 's':
        saved_x_ = x_;
        saved_y_ = y_;
        break;
      case 'u':
        x_ = saved_x_;
        y_ = saved_y_;
        break;
      case 'J':
        if (first == 2) {
          art_.rows.clear();
          drawn_rows_ = 0;
          x_ = y_ = 0;
        } else {
          Fail("escape sequence ESC[" + body + command + " is not understood");
        }
        break;
      case 'K': {
        // Erases to the line's end (1: from its start, 2: all of it) in the current colours.
        std::string rule;
        const std::optional<std::uint8_t> attribute = pen_.Attribute(rule);
        if (!attribute) {
          Fail(rule);
          break;
        }
        ArtRow& row = Row();
        const int from = first == 0 ? x_ : 0;
        const int to = first == 1 ? x_ + 1 : kArtColumns;
        for (int c = from; c < to; ++c) row[c] = {0x20, *attribute};
        if (pen_.background() != 0) drawn_rows_ = std::max(drawn_rows_, y_ + 1);
        break;
      }
      case 't':
        Fail("24-bit colour cannot be shown; the text mode has 16 colours");
        break;
      default:
        // Line wrap and cursor modes draw nothing.
        if (!is_private && command != 'h' && command != 'l')
          Fail("escape sequence ESC[" + body + command + " is not understood");
    }
    return end + 1;
  }

  static constexpr int kTooFar = 1000;

  std::string_view item_;
  Bytes data_;
  Art art_;
  Pen pen_;
  int x_ = 0, y_ = 0, saved_x_ = 0, saved_y_ = 0;
  int drawn_rows_ = 0;
};

}  // namespace

Art ReadAnsiArt(std::string_view item, Bytes file) {
  Bytes art = WithoutSauce(file);
  // DOS's end-of-file byte ends the drawing; editors write it before the record.
  art = art.first(std::find(art.begin(), art.end(), kEof) - art.begin());
  Art result;
  const std::optional<std::vector<std::uint8_t>> mapped = FromUtf8(item, art, result.problems);
  if (!result.problems.empty()) return result;
  return mapped ? AnsiReader(item, *mapped).Run() : AnsiReader(item, art).Run();
}

Art ReadBinArt(std::string_view item, Bytes file) {
  Bytes data = WithoutSauce(file);
  constexpr std::size_t kRowBytes = 2 * kArtColumns;
  Art art;
  // Here 0x1A is a character or a colour like any other byte; only the one an
  // editor writes before the SAUCE record, past the last whole row, goes.
  if (data.size() != file.size() && data.size() % kRowBytes == 1 && data.back() == kEof) {
    data = data.first(data.size() - 1);
  }
  if (data.size() % kRowBytes != 0 || data.empty()) {
    art.problems.push_back({std::string(item), std::to_string(data.size()) + " bytes",
                            "a .BIN screen is rows of 80 character and attribute pairs"});
    return art;
  }
  const std::size_t rows = data.size() / kRowBytes;
  if (rows > static_cast<std::size_t>(kArtRows)) {
    art.problems.push_back({std::string(item), std::to_string(rows) + " lines",
                            "the art is more lines than the text screen's 25"});
    return art;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    ArtRow& row = art.rows.emplace_back();
    for (int c = 0; c < kArtColumns; ++c) {
      const std::uint8_t character = data[r * kRowBytes + 2 * c];
      const std::uint8_t attribute = data[r * kRowBytes + 2 * c + 1];
      if (attribute & 0x80) {
        art.problems.push_back(
            {std::string(item), Place(static_cast<int>(r) + 1, c + 1),
             "attribute " + Hex(attribute) +
                 " blinks (or has iCE colours' bright background), which cannot be shown"});
        return art;
      }
      row[c] = {character, attribute};
    }
  }
  while (!art.rows.empty() && std::all_of(art.rows.back().begin(), art.rows.back().end(),
                                          [](const Cell& cell) { return IsPlainBlank(cell); })) {
    art.rows.pop_back();
  }
  return art;
}

ColourCoded ToColourCoded(std::string_view item, const std::vector<ArtRow>& rows) {
  ColourCoded result;
  auto fail = [&](std::string position, std::string rule) {
    result.problems.push_back({std::string(item), std::move(position), std::move(rule)});
    result.text.clear();
    return result;
  };
  if (rows.size() > static_cast<std::size_t>(kArtRows)) {
    return fail(std::to_string(rows.size()) + " lines", "the text screen shows 25 lines");
  }
  std::vector<std::uint8_t>& out = result.text;
  std::optional<std::uint8_t> current;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int line = static_cast<int>(r) + 1;
    if (r != 0) {
      out.push_back(kCr);
      out.push_back(kLf);
    }
    const ArtRow& row = rows[r];
    int width = kArtColumns;
    while (width > 0 && IsPlainBlank(row[width - 1])) --width;
    // Above the last line a character in column 80 wraps the cursor to the
    // next line, where the line break puts it anyway; on line 25 the wrap
    // would scroll the screen.
    if (width == kArtColumns && line == kArtRows) {
      return fail(Place(line, kArtColumns),
                  "a character in column 80 of line 25 would scroll the screen");
    }
    for (int c = 0; c < width; ++c) {
      std::uint8_t character = row[c].character;
      const std::uint8_t attribute = row[c].attribute;
      if (DrawsNothing(character)) character = 0x20;
      if (character == 0x07 || character == 0x08 || character == kCr || character == kLf) {
        return fail(Place(line, c + 1), "character " + Hex(character) +
                                            " cannot be shown; the console takes it as a command");
      }
      // A blank shows its background alone, so its foreground may be any.
      const bool same = current && (*current == attribute ||
                                    (character == 0x20 && (*current >> 4) == (attribute >> 4)));
      if (!same || character == kCode) {
        const std::uint8_t code = same ? *current : attribute;
        out.insert(out.end(), {kCode, static_cast<std::uint8_t>(kHexDigits[code >> 4 & 7]),
                               static_cast<std::uint8_t>(kHexDigits[code & 15])});
        current = code;
      }
      out.push_back(character);
    }
  }
  // The next screen's clear takes the attribute this one leaves: keep it black.
  if (current && (*current >> 4) != 0) out.insert(out.end(), {kCode, '0', '7', kLf});
  if (out.empty()) out.push_back(0x20);
  out.push_back(kEnd);
  return result;
}

}  // namespace resources
