#include "host/outputs/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

constexpr std::size_t kHeaderBytes = 44;
// The RIFF sizes are 32 bits.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = v & 0xFF;
  at[1] = (v >> 8) & 0xFF;
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}

std::array<std::uint8_t, kHeaderBytes> Header(int sample_rate, std::uint32_t data_bytes) {
  std::array<std::uint8_t, kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  Put32(&h[4], data_bytes + kHeaderBytes - 8);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  Put32(&h[16], 16);  // format chunk size
  Put16(&h[20], 1);   // PCM
  Put16(&h[22], 1);   // mono
  Put32(&h[24], sample_rate);
  Put32(&h[28], sample_rate * 2);  // bytes a second
  Put16(&h[32], 2);                // bytes a frame
  Put16(&h[34], 16);               // bits a sample
  std::memcpy(&h[36], "data", 4);
  Put32(&h[40], data_bytes);
  return h;
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Open(const std::string& path, int sample_rate,
                                           std::string& error) {
  const std::string temporary = path + ".partial-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = path + ": cannot write there: " + std::strerror(errno);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    close(fd);
    std::remove(temporary.c_str());
    return nullptr;
  }
  std::unique_ptr<WavWriter> writer(new WavWriter(path, temporary, file, sample_rate));
  const auto header = Header(sample_rate, 0);
  if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
    writer->Fail("cannot write");
  }
  return writer;
}

WavWriter::WavWriter(std::string path, std::string temporary, std::FILE* file, int sample_rate)
    : path_(std::move(path)),
      temporary_(std::move(temporary)),
      file_(file),
      sample_rate_(sample_rate) {}

WavWriter::~WavWriter() {
  if (file_) std::fclose(file_);
  if (!temporary_.empty()) std::remove(temporary_.c_str());
}

void WavWriter::Fail(const std::string& what) {
  if (error_.empty()) error_ = path_ + ": " + what;
}

void WavWriter::OnSamples(std::span<const std::int16_t> samples) {
  if (!error_.empty()) return;
  if (data_bytes_ + samples.size() * 2 > kMaxDataBytes) {
    Fail("the run is too long for a WAV file");
    return;
  }
  std::uint8_t bytes[2048];
  for (std::size_t i = 0; i < samples.size();) {
    std::size_t n = 0;
    for (; n < sizeof bytes && i < samples.size(); n += 2, ++i) {
      Put16(&bytes[n], static_cast<std::uint16_t>(samples[i]));
    }
    if (std::fwrite(bytes, 1, n, file_) != n) {
      Fail(std::string("cannot write: ") + std::strerror(errno));
      return;
    }
  }
  data_bytes_ += samples.size() * 2;
}

bool WavWriter::Finish() {
  if (!file_) return error_.empty();
  if (error_.empty()) {
    const auto header = Header(sample_rate_, static_cast<std::uint32_t>(data_bytes_));
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file_) != header.size() ||
        std::fflush(file_) != 0 || fsync(fileno(file_)) != 0) {
      Fail(std::string("cannot write: ") + std::strerror(errno));
    }
  }
  if (std::fclose(file_) != 0) Fail(std::string("cannot write: ") + std::strerror(errno));
  file_ = nullptr;
  if (error_.empty() && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    Fail(std::string("cannot put the file in place: ") + std::strerror(errno));
  }
  if (error_.empty()) temporary_.clear();
  return error_.empty();
}

}  // namespace host
