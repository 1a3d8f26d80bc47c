#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/shared/result.h"
#include "machine/hardware/clock.h"
#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"

namespace host {

// One write to an OPL2 register, at a moment of machine time.
struct RegisterWrite {
  machine::Nanos time;
  std::uint8_t reg, value;
};

// A DOSBox Raw OPL file, version 2.0, for an OPL2: the writes in order, with
// millisecond delays between them, `length` long in all. Fails if the
// writes use more registers than the format's table holds.
Result<std::vector<std::uint8_t>> EncodeDro(const std::vector<RegisterWrite>& writes,
                                            machine::Nanos length);

// Stands between the machine and its AdLib card and keeps every register
// write the card receives, timed by the machine's clock. Without a card
// (nothing wants the sound) it answers the ports as the card would.
class DroRecorder final : public machine::SoundCard {
 public:
  DroRecorder(const machine::Clock& clock, machine::SoundCard* card) : clock_(clock), card_(card) {}

  void Out(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t In(std::uint16_t port) override {
    return card_ ? card_->In(port) : machine::OplSoundCard::PortValue(port);
  }
  void RenderUntil(machine::Nanos t) override {
    if (card_) card_->RenderUntil(t);
  }

  const std::vector<RegisterWrite>& writes() const { return writes_; }
  // Writes the capture, `length` long, as a DRO file that appears under its
  // name only once complete.
  Result<> Save(const std::string& path, machine::Nanos length) const;

 private:
  const machine::Clock& clock_;
  machine::SoundCard* card_;
  std::uint8_t index_ = 0;
  std::vector<RegisterWrite> writes_;
};

}  // namespace host
