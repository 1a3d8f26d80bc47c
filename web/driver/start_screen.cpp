/*
 * Draws lines of text into a temporary VGA's text memory, places the cursor and captures the
 * result as a frame.
 */
#include "web/driver/start_screen.h"

#include <memory>

namespace web {

machine::Frame PromptScreen(std::span<const std::string_view> lines, std::int64_t number) {
  constexpr int kColumns = 80, kRows = 25;
  auto vga = std::make_unique<machine::Vga>();
  vga->SetMode(3);
  std::uint8_t* cells = vga->TextMemory();
  int row = 0, column = 0;
  for (std::string_view line : lines) {
    if (row == kRows) break;
    column = 0;
    // Each cell takes two bytes; only the even one, the character, is written, so the attribute
    // stays as the mode set it.
    for (char c : line.substr(0, kColumns)) cells[2 * (row * kColumns + column++)] = c;
    ++row;
  }
  const int cursor = row == 0 ? 0 : (row - 1) * kColumns + column;
  // The low byte picks the register, the high byte carries its value.
  vga->OutWord(machine::kCrtcIndex,
               static_cast<std::uint16_t>((cursor >> 8) << 8 | machine::kCrtcCursorLocationHigh));
  vga->OutWord(machine::kCrtcIndex,
               static_cast<std::uint16_t>((cursor & 0xFF) << 8 | machine::kCrtcCursorLocationLow));
  machine::Frame frame;
  vga->Capture(frame);
  frame.number = number;
  return frame;
}

}  // namespace web
