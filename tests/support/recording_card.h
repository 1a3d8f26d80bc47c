#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "machine/hardware/pc.h"

namespace music_test {

// A card that keeps every register write, with its moment, and passes it on
// to a real card if given one.
class RecordingCard final : public machine::SoundCard {
 public:
  struct Write {
    machine::Nanos time;
    std::uint8_t reg, value;
  };

  explicit RecordingCard(const machine::Clock& clock, machine::SoundCard* inner = nullptr)
      : clock_(clock), inner_(inner) {}

  void Out(std::uint16_t port, std::uint8_t value) override {
    if (inner_) inner_->Out(port, value);
    if (port == machine::kOplIndex) {
      index_ = value;
      return;
    }
    writes.push_back({clock_.Now(), index_, value});
    if (on_write) on_write(writes.back());
  }
  std::uint8_t In(std::uint16_t port) override { return inner_ ? inner_->In(port) : 0; }
  void RenderUntil(machine::Nanos t) override {
    if (inner_) inner_->RenderUntil(t);
  }

  // The value last written to a register, if any.
  std::optional<std::uint8_t> Last(std::uint8_t reg) const {
    for (auto w = writes.rbegin(); w != writes.rend(); ++w) {
      if (w->reg == reg) return w->value;
    }
    return std::nullopt;
  }

  std::vector<Write> writes;
  std::function<void(const Write&)> on_write;

 private:
  const machine::Clock& clock_;
  machine::SoundCard* inner_;
  std::uint8_t index_ = 0;
};

}  // namespace music_test
