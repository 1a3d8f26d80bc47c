#include "host/outputs/dro_recorder.h"

#include <array>
#include <memory>

#include "host/outputs/atomic_file.h"
#include "host/outputs/little_endian.h"

namespace host {
namespace {

// Codes 0x80 and up address a second chip, and two codes are the delays.
constexpr std::size_t kMaxRegisters = 0x80 - 2;
// A short delay is 1 to 256 ms, a long one 256 ms times 1 to 256.
constexpr std::int64_t kShortDelayMax = 256;

}  // namespace

Result<std::vector<std::uint8_t>> EncodeDro(const std::vector<RegisterWrite>& writes,
                                            machine::Nanos length) {
  // The table of registers, in the order of their first write.
  std::array<int, 256> code;
  code.fill(-1);
  std::vector<std::uint8_t> table;
  for (const RegisterWrite& w : writes) {
    if (code[w.reg] >= 0) continue;
    if (table.size() == kMaxRegisters) {
      return Failure{"the sound card was sent more distinct registers than a DRO file can name"};
    }
    code[w.reg] = static_cast<int>(table.size());
    table.push_back(w.reg);
  }
  const auto short_delay = static_cast<std::uint8_t>(table.size());
  const auto long_delay = static_cast<std::uint8_t>(table.size() + 1);

  // Delays run on whole milliseconds of the absolute time, so they never drift.
  std::vector<std::uint8_t> data;
  std::int64_t now_ms = 0;
  auto wait_until = [&](machine::Nanos t) {
    std::int64_t ms = t / machine::kNanosPerMs - now_ms;
    now_ms += ms;
    while (ms > kShortDelayMax) {
      const std::int64_t units = std::min<std::int64_t>(ms / 256, 256);
      data.push_back(long_delay);
      data.push_back(static_cast<std::uint8_t>(units - 1));
      ms -= units * 256;
    }
    if (ms > 0) {
      data.push_back(short_delay);
      data.push_back(static_cast<std::uint8_t>(ms - 1));
    }
  };
  for (const RegisterWrite& w : writes) {
    wait_until(w.time);
    data.push_back(static_cast<std::uint8_t>(code[w.reg]));
    data.push_back(w.value);
  }
  wait_until(std::max(length, now_ms * machine::kNanosPerMs));

  std::vector<std::uint8_t> file;
  for (char c : std::string_view("DBRAWOPL")) file.push_back(static_cast<std::uint8_t>(c));
  AppendLe16(file, 2);  // version 2.0
  AppendLe16(file, 0);
  AppendLe32(file, static_cast<std::uint32_t>(data.size() / 2));  // pairs
  AppendLe32(file, static_cast<std::uint32_t>(now_ms));
  file.push_back(0);  // an OPL2
  file.push_back(0);  // commands and data interleaved
  file.push_back(0);  // not compressed
  file.push_back(short_delay);
  file.push_back(long_delay);
  file.push_back(static_cast<std::uint8_t>(table.size()));
  file.insert(file.end(), table.begin(), table.end());
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

void DroRecorder::Out(std::uint16_t port, std::uint8_t value) {
  if (port == machine::kOplIndex) {
    index_ = value;
  } else if (port == machine::kOplData) {
    writes_.push_back({clock_.Now(), index_, value});
  }
  if (card_) card_->Out(port, value);
}

Result<> DroRecorder::Save(const std::string& path, machine::Nanos length) const {
  const Result<std::vector<std::uint8_t>> bytes = EncodeDro(writes_, length);
  if (!bytes) return Failure{path + ": " + bytes.error()};
  Result<std::unique_ptr<AtomicFile>> file = AtomicFile::Create(path);
  if (!file) return file.failure();
  (*file)->Write(*bytes);
  return (*file)->Commit();
}

}  // namespace host
