#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace machine {

// What the console keeps between its calls. It belongs to the machine whose
// console it is, so a new machine starts with a console that knows nothing.
struct ConsoleState {
  std::uint8_t current_attribute = 0;
  std::uint8_t startup_attribute = 0;
  std::uint8_t pending_scan_code = 0;
  // Raised by the Ctrl-Break handler on the host's thread.
  std::atomic<bool> break_requested{false};
  // The Ctrl-Break handler the console took over at start-up.
  std::function<void()> previous_break_handler;
};

}  // namespace machine
