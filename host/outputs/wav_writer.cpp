/*
 * Streams samples to disk as they arrive, behind a header that at first gives a length of zero,
 * since the total is not yet known. A running byte count supplies the real sizes at the end, when
 * the header is written again over the first one and the file committed. Finish therefore comes
 * after the last block.
 */
#include "host/outputs/wav_writer.h"

#include <cstring>

#include "host/outputs/little_endian.h"

namespace host {
namespace {

constexpr std::size_t kHeaderBytes = 44;
// The RIFF sizes are 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

// The fifth char is the literal's terminating NUL, which stays out of the file.
void AppendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> Header(int sample_rate, std::uint32_t data_bytes) {
  std::vector<std::uint8_t> h;
  AppendTag(h, "RIFF");
  // Leaves out the tag and this size field, 8 bytes: 1000 samples give 2000 + 44 - 8 = 2036.
  AppendLe32(h, static_cast<std::uint32_t>(data_bytes + kHeaderBytes - 8));
  AppendTag(h, "WAVE");
  AppendTag(h, "fmt ");
  AppendLe32(h, 16);  // format chunk size
  AppendLe16(h, 1);   // PCM
  AppendLe16(h, 1);   // mono
  AppendLe32(h, sample_rate);
  AppendLe32(h, sample_rate * 2);  // bytes a second
  AppendLe16(h, 2);                // bytes a frame
  AppendLe16(h, 16);               // bits a sample
  AppendTag(h, "data");
  AppendLe32(h, data_bytes);
  return h;
}

}  // namespace

Result<std::unique_ptr<WavWriter>> WavWriter::Open(const std::string& path, int sample_rate) {
  Result<std::unique_ptr<AtomicFile>> file = AtomicFile::Create(path);
  if (!file) return file.failure();
  (*file)->Write(Header(sample_rate, 0));
  return std::unique_ptr<WavWriter>(new WavWriter(*std::move(file), sample_rate));
}

WavWriter::WavWriter(std::unique_ptr<AtomicFile> file, int sample_rate)
    : file_(std::move(file)), sample_rate_(sample_rate) {}

void WavWriter::OnSamples(std::span<const std::int16_t> samples) {
  if (file_->failed()) return;
  // Checked before writing, so a block is refused whole and the count still fits the 32-bit cast
  // in Finish.
  if (data_bytes_ + samples.size() * 2 > kMaxDataBytes) {
    file_->Fail("the run is too long for a WAV file");
    return;
  }
  bytes_.clear();
  for (std::int16_t sample : samples) AppendLe16(bytes_, static_cast<std::uint16_t>(sample));
  file_->Write(bytes_);
  data_bytes_ += samples.size() * 2;
}

Result<> WavWriter::Finish() {
  file_->WriteAt(0, Header(sample_rate_, static_cast<std::uint32_t>(data_bytes_)));
  return file_->Commit();
}

}  // namespace host
