#pragma once

#include <adplug/opl.h>

#include <array>
#include <cstdint>

namespace machine {

class Pc;

// The player's way to the AdLib ports. It remembers the registers as the
// song wrote them and lets the song's loudness down in steps: at step s every
// heard operator (each carrier, and the modulator where the channel adds the
// two) sounds at (63 - attenuation) * (63 - s) / 63, key-scale bits kept.
class FadingOpl final : public Copl {
 public:
  static constexpr int kFadeSteps = 63;

  explicit FadingOpl(Pc& pc) : pc_(pc) {}

  // The song's writes, register and value.
  void write(int reg, int val) override;
  // The player's reset before a song: the card silenced, the fade undone.
  void init() override;

  int fade_step() const { return step_; }
  // Rewrites every heard operator's level for the new step.
  void SetFadeStep(int step);
  // Keys off all nine channels (and the rhythm voices) with the fastest
  // release, so the card falls silent within milliseconds.
  void Silence();

 private:
  void Emit(int reg, int val);
  void WriteLevel(int slot);
  bool Heard(int slot) const;

  Pc& pc_;
  std::array<std::uint8_t, 256> song_{};
  int step_ = 0;
};

}  // namespace machine
