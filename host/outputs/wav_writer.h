#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/outputs/atomic_file.h"
#include "host/shared/result.h"
#include "machine/hardware/opl_sound_card.h"

namespace host {

// Writes the sound card's output as a 16-bit PCM mono WAV file, which appears
// under its name only once complete.
class WavWriter final : public machine::SampleSink {
 public:
  static Result<std::unique_ptr<WavWriter>> Open(const std::string& path, int sample_rate);

  void OnSamples(std::span<const std::int16_t> samples) override;
  // Completes the header and puts the file in place.
  Result<> Finish();

 private:
  WavWriter(std::unique_ptr<AtomicFile> file, int sample_rate);

  std::unique_ptr<AtomicFile> file_;
  int sample_rate_;
  std::uint64_t data_bytes_ = 0;
  std::vector<std::uint8_t> bytes_;  // the samples as the file has them
};

}  // namespace host
