#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "machine/hardware/opl_sound_card.h"

namespace music_test {

// Keeps all of a card's output.
class SampleRecorder final : public machine::SampleSink {
 public:
  void OnSamples(std::span<const std::int16_t> s) override {
    samples.insert(samples.end(), s.begin(), s.end());
  }
  std::vector<std::int16_t> samples;
};

// The largest magnitude among samples [from, to).
inline int Peak(const std::vector<std::int16_t>& samples, std::int64_t from, std::int64_t to) {
  int peak = 0;
  for (std::int64_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int{samples.at(i)}));
  return peak;
}

}  // namespace music_test
