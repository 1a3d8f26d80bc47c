#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/pc.h"
#include "resources/checks.h"
#include "resources/pack/text_source.h"

// Any bytes as a text item's source file, and any bytes as the text itself.
// The decoder must give back exactly what the format's own escapes make of
// any bytes, and a credits line the checks let through must stay on its row
// when the console writes it after the bullet.
namespace {

using resources::Bytes;

// The escapes the format defines, alternating upper- and lower-case digits.
std::string Encode(Bytes bytes) {
  std::string source;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    if (b == '\\') {
      source += "\\\\";
    } else if (b >= 0x20 && b < 0x7F) {
      source += static_cast<char>(b);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, i % 2 ? "\\x%02x" : "\\x%02X", b);
      source += escape;
    }
  }
  return source;
}

void ExpectRoundTrip(Bytes bytes) {
  static const char* const kEndings[] = {"", "\n", "\r\n"};
  const std::string source = Encode(bytes) + kEndings[bytes.size() % 3];
  const resources::DecodedText decoded = resources::DecodeTextSource("T", source);
  if (!decoded.problems.empty()) std::abort();
  if (!std::equal(decoded.bytes.begin(), decoded.bytes.end(), bytes.begin(), bytes.end())) {
    std::abort();
  }
}

// Writes the line after the bullet on row 1 of a cleared screen, as the
// credits do, and requires it to stand there whole with nothing else drawn.
void ExpectOneRow(Bytes line) {
  static const std::uint8_t kBullet[] = {0xFE, 0x20};
  machine::SetVideoMode(3);
  machine::ClearTextScreen();
  machine::PutBytes(kBullet);
  machine::PutBytes(line);
  if (machine::CursorRow() != 1 || machine::CursorColumn() != 3 + line.size()) std::abort();
  machine::PutLineEnd();
  if (machine::CursorRow() != 2 || machine::CursorColumn() != 1) std::abort();
  const std::uint8_t* text = machine::TextMemory();
  for (std::size_t cell = 0; cell < 80 * 25; ++cell) {
    const std::uint8_t expected =
        cell < 2 ? kBullet[cell] : (cell < 2 + line.size() ? line[cell - 2] : 0x20);
    if (text[2 * cell] != expected) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static machine::Pc pc{machine::Pc::TimeBase::kVirtual};
  static machine::PcScope scope{pc};
  const Bytes input(data, size);
  ExpectRoundTrip(input);

  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const resources::DecodedText decoded = resources::DecodeTextSource("T", source);
  if (!decoded.problems.empty()) return 0;
  const Bytes text(decoded.bytes);
  resources::CheckScrollMessage("ScrollMessage", text);
  if (resources::CheckCreditsLine("L", text).empty()) {
    ExpectOneRow(text);
  }
  return 0;
}
