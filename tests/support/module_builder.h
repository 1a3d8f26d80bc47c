#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "machine/dos/hsc_module.h"

namespace music_test {

// An HSC-Tracker module in the player's layout, built cell by cell.
class ModuleBuilder {
 public:
  ModuleBuilder(std::initializer_list<std::uint8_t> order, std::size_t patterns)
      : bytes_(machine::kHscPatternOffset + patterns * machine::kHscPatternBytes + 1) {
    std::fill_n(bytes_.begin() + machine::kHscOrderOffset, machine::kHscOrderBytes, 0xFF);
    std::copy(order.begin(), order.end(), bytes_.begin() + machine::kHscOrderOffset);
  }

  // Record layout: carrier and modulator characteristic, carrier and
  // modulator level, attack/decay, sustain/release (carrier, modulator),
  // feedback/connection, waveforms (carrier, modulator), fine tune.
  ModuleBuilder& Instrument(int n, const std::array<std::uint8_t, 12>& record) {
    std::copy(record.begin(), record.end(), bytes_.begin() + n * machine::kHscInstrumentBytes);
    return *this;
  }
  // note 1..96 strikes a note, 0 leaves the channel alone.
  ModuleBuilder& Cell(int pattern, int row, int channel, std::uint8_t note, std::uint8_t effect) {
    std::uint8_t* cell = CellAt(pattern, row, channel);
    cell[0] = note;
    cell[1] = effect;
    return *this;
  }
  ModuleBuilder& SelectInstrument(int pattern, int row, int channel, std::uint8_t instrument) {
    return Cell(pattern, row, channel, 0x80, instrument);
  }
  std::uint8_t* OrderList() { return bytes_.data() + machine::kHscOrderOffset; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::uint8_t* CellAt(int pattern, int row, int channel) {
    return bytes_.data() + machine::kHscPatternOffset + pattern * machine::kHscPatternBytes +
           (row * machine::kHscChannels + channel) * 2;
  }
  std::vector<std::uint8_t> bytes_;
};

// An instrument that sounds: quick attack, full sustain, a slow release.
inline std::array<std::uint8_t, 12> Voice(std::uint8_t carrier_level, std::uint8_t modulator_level,
                                          bool additive) {
  return {0x21,
          0x21,
          carrier_level,
          modulator_level,
          0xF0,
          0xF0,
          0x05,
          0x05,
          static_cast<std::uint8_t>(additive ? 0x01 : 0x00),
          0x00,
          0x00,
          0x00};
}

}  // namespace music_test
