/*
 * Forwards register writes to the OPL index and data ports while keeping in song_ the values the
 * song asked for. Levels sent to the card are always computed from that copy, so fade steps don't
 * compound their rounding.
 */
#include "machine/dos/fading_opl.h"

#include "machine/hardware/pc.h"

namespace machine {
namespace {

constexpr int kLevel = 0x40, kSustainRelease = 0x80, kBlock = 0xB0, kRhythm = 0xBD,
              kConnection = 0xC0;
constexpr int kKeyOn = 0x20, kRhythmKeys = 0x1F, kFastestRelease = 0x0F;
constexpr int kAdditive = 0x01;
constexpr int kKeyScale = 0xC0, kAttenuation = 0x3F;

// Operator slots are numbered by their register offset: 0-5, 8-13, 16-21.
// Each channel has its modulator at one slot and its carrier three further.
constexpr int ModulatorSlot(int channel) {
  // Channel 4 gives 1 * 8 + 1 = slot 9, and its carrier is slot 12.
  return channel / 3 * 8 + channel % 3;
}
constexpr int CarrierSlot(int channel) {
  return ModulatorSlot(channel) + 3;
}
constexpr bool IsSlot(int slot) {
  return slot >= 0 && slot < 22 && slot % 8 < 6;
}
constexpr int ChannelOf(int slot) {
  return slot / 8 * 3 + slot % 8 % 3;
}
constexpr bool IsCarrier(int slot) {
  return slot % 8 >= 3;
}

}  // namespace

void FadingOpl::Emit(int reg, int val) {
  pc_.Out(kOplIndex, static_cast<std::uint8_t>(reg));
  pc_.Out(kOplData, static_cast<std::uint8_t>(val));
}

bool FadingOpl::Heard(int slot) const {
  return IsCarrier(slot) || (song_[kConnection + ChannelOf(slot)] & kAdditive);
}

void FadingOpl::WriteLevel(int slot) {
  int value = song_[kLevel + slot];
  if (step_ > 0 && Heard(slot)) {
    // The register holds attenuation, so it is turned into loudness to scale. Value 0x4A at step
    // 21: 63 - 10 = 53, 53 * 42 / 63 = 35, sent as 0x40 | 28 = 0x5C.
    int loudness = kAttenuation - (value & kAttenuation);
    loudness = loudness * (kFadeSteps - step_) / kFadeSteps;
    value = (value & kKeyScale) | (kAttenuation - loudness);
  }
  Emit(kLevel + slot, value);
}

void FadingOpl::write(int reg, int val) {
  reg &= 0xFF;
  const std::uint8_t before = song_[reg];
  song_[reg] = static_cast<std::uint8_t>(val);
  if (IsSlot(reg - kLevel)) {
    WriteLevel(reg - kLevel);
    return;
  }
  Emit(reg, val);
  const int channel = reg - kConnection;
  // Only a changed additive bit matters, and only during a fade; at step 0 the level is sent
  // unscaled either way.
  if (channel >= 0 && channel < 9 && step_ > 0 && ((before ^ val) & kAdditive)) {
    // The modulator starts or stops being heard.
    WriteLevel(ModulatorSlot(channel));
  }
}

void FadingOpl::init() {
  // Silence builds its writes from song_, so it must run before the copy is cleared.
  Silence();
  song_ = {};
  step_ = 0;
}

void FadingOpl::SetFadeStep(int step) {
  step_ = step;
  for (int channel = 0; channel < 9; ++channel) {
    WriteLevel(CarrierSlot(channel));
    if (Heard(ModulatorSlot(channel))) WriteLevel(ModulatorSlot(channel));
  }
}

void FadingOpl::Silence() {
  for (int channel = 0; channel < 9; ++channel) {
    for (int slot : {ModulatorSlot(channel), CarrierSlot(channel)}) {
      // The release rate is raised before the key-off below, which starts the release. song_ keeps
      // the song's own values.
      Emit(kSustainRelease + slot, song_[kSustainRelease + slot] | kFastestRelease);
    }
    Emit(kBlock + channel, song_[kBlock + channel] & ~kKeyOn);
  }
  Emit(kRhythm, song_[kRhythm] & ~kRhythmKeys);
}

}  // namespace machine
