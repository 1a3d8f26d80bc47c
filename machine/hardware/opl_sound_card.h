#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "machine/hardware/clock.h"
#include "machine/hardware/pc.h"

struct _opl3_chip;

namespace machine {

// Takes the card's output, 16-bit mono samples at the card's rate.
class SampleSink {
 public:
  virtual ~SampleSink() = default;
  virtual void OnSamples(std::span<const std::int16_t> samples) = 0;
};

// An AdLib card: an OPL2 (the Nuked OPL3 emulator in its OPL2 mode) behind
// the index port 0x388 and the data port 0x389, sounding at 48 kHz. Once
// every envelope has died away the card is exactly silent.
//
// In real time the audio device pulls samples with Render. On the virtual
// clock the card renders by itself into a sink, up to the moment of each
// write and of each RenderUntil, so every write sounds at its exact sample.
class OplSoundCard final : public SoundCard {
 public:
  static constexpr int kSampleRate = 48'000;
  // The sample at which machine time t falls.
  static constexpr std::int64_t SampleAt(Nanos t) {
    return static_cast<std::int64_t>(static_cast<__int128>(t) * kSampleRate / kNanosPerSecond);
  }

  // What the card's ports read: no timers run, so the status register never
  // shows one expired; the data port reads as an open bus.
  static constexpr std::uint8_t PortValue(std::uint16_t port) {
    return port == kOplIndex ? 0x00 : 0xFF;
  }

  OplSoundCard();
  OplSoundCard(const Clock& clock, SampleSink& sink);
  ~OplSoundCard() override;

  void Out(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t In(std::uint16_t port) override;
  void RenderUntil(Nanos t) override;

  // Real time, any thread: the next samples of the card's output.
  void Render(std::span<std::int16_t> out);

 private:
  void Generate(std::span<std::int16_t> out);
  void CatchUp(std::int64_t sample);
  bool Quiet() const;

  std::mutex mutex_;
  std::unique_ptr<_opl3_chip> chip_;
  std::uint8_t index_ = 0;
  const Clock* clock_ = nullptr;
  SampleSink* sink_ = nullptr;
  std::int64_t rendered_ = 0;
  std::vector<std::int16_t> block_;
};

}  // namespace machine
