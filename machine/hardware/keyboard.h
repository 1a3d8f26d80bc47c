#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace machine {

// The BIOS keyboard buffer: 16 words of (scan code << 8 | character), a ring
// that holds at most 15 keys. Keys arrive from the host thread, the show reads
// them, so every access is locked.
class Keyboard {
 public:
  // Returns false (the BIOS would beep) when the buffer is full.
  bool Push(std::uint16_t key);
  bool HasKey() const;
  std::optional<std::uint16_t> Pop();
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::array<std::uint16_t, 16> ring_{};
  int head_ = 0, tail_ = 0;
};

}  // namespace machine
