#include "machine/hardware/opl_sound_card.h"

extern "C" {
#include <adplug/nukedopl.h>
}

#include <algorithm>

namespace machine {
namespace {
constexpr std::int64_t kBlockSamples = 1024;
constexpr Bit16s kEnvelopeFloor = 0x1FF;
}  // namespace

OplSoundCard::OplSoundCard() : chip_(std::make_unique<opl3_chip>()) {
  OPL3_Reset(chip_.get(), kSampleRate);
}

OplSoundCard::OplSoundCard(const Clock& clock, SampleSink& sink) : OplSoundCard() {
  clock_ = &clock;
  sink_ = &sink;
  block_.resize(kBlockSamples);
}

OplSoundCard::~OplSoundCard() = default;

void OplSoundCard::Out(std::uint16_t port, std::uint8_t value) {
  std::lock_guard lock(mutex_);
  if (port == kOplIndex) {
    index_ = value;
    return;
  }
  if (clock_) CatchUp(SampleAt(clock_->Now()));
  OPL3_WriteRegBuffered(chip_.get(), index_, value);
}

std::uint8_t OplSoundCard::In(std::uint16_t port) {
  return PortValue(port);
}

void OplSoundCard::RenderUntil(Nanos t) {
  if (!clock_) return;
  std::lock_guard lock(mutex_);
  CatchUp(SampleAt(t));
}

void OplSoundCard::Render(std::span<std::int16_t> out) {
  std::lock_guard lock(mutex_);
  Generate(out);
}

void OplSoundCard::CatchUp(std::int64_t sample) {
  while (rendered_ < sample) {
    const std::int64_t n = std::min(sample - rendered_, kBlockSamples);
    std::span<std::int16_t> block(block_.data(), static_cast<std::size_t>(n));
    Generate(block);
    sink_->OnSamples(block);
    rendered_ += n;
  }
}

// An operator whose envelope is at the floor has no amplitude left, but the
// emulator's one's-complement sign still gives it -1 in the negative half
// of its wave.
bool OplSoundCard::Quiet() const {
  return std::all_of(std::begin(chip_->slot), std::end(chip_->slot),
                     [](const opl3_slot& slot) { return slot.eg_rout == kEnvelopeFloor; });
}

// In its OPL2 mode the chip sounds every voice on both outputs, mixed at
// different points of its cycle and so not quite equal; the first is the card.
void OplSoundCard::Generate(std::span<std::int16_t> out) {
  for (std::int16_t& sample : out) {
    Bit16s stereo[2];
    OPL3_GenerateResampled(chip_.get(), stereo);
    sample = Quiet() ? 0 : stereo[0];
  }
}

}  // namespace machine
