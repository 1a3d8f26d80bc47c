#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "machine/opl_sound_card.h"

namespace host {

// Writes the sound card's output as a 16-bit PCM mono WAV file. The file
// appears under its name only once complete; until then it is written beside
// it under a temporary name.
class WavWriter final : public machine::SampleSink {
 public:
  static std::unique_ptr<WavWriter> Open(const std::string& path, int sample_rate,
                                         std::string& error);
  ~WavWriter() override;

  void OnSamples(std::span<const std::int16_t> samples) override;
  // Completes the header and puts the file in place; false on any error.
  bool Finish();
  const std::string& error() const { return error_; }

 private:
  WavWriter(std::string path, std::string temporary, std::FILE* file, int sample_rate);
  void Fail(const std::string& what);

  std::string path_, temporary_;
  std::FILE* file_;
  int sample_rate_;
  std::uint64_t data_bytes_ = 0;
  std::string error_;
};

}  // namespace host
