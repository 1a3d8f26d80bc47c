#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/host/display/scaler_differential.h"

// Any bytes as a run of pictures scaled one after another: the sizes, where
// the target's rows start, and each picture's change from the one before,
// whether the target was drawn over, and the dots and colours drawn. Each
// scaling on every instruction set must give the reference's pixels, write
// nothing beside the rows and tell every pixel it changed.
constexpr int kPictures = 12;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scaler_differential::Bytes bytes(data, size);
  // Small sizes have the ratios of large ones, at a cost a fuzzer can run.
  const int source_width = 1 + bytes.Below(80), source_height = 1 + bytes.Below(50);
  const int width = 1 + bytes.Below(200), height = 1 + bytes.Below(150);
  scaler_differential::AgainstReference scalers(width, height, bytes.Below(8));
  auto picture = scaler_differential::FirstPicture(bytes, source_width, source_height, 1);
  for (int shown = 1, forget = false;; ++shown, forget = bytes.Next() % 8 == 0) {
    const std::string fault = scalers.Scale(picture, forget);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s\n", fault.c_str());
      std::abort();
    }
    if (bytes.empty() || shown == kPictures) return 0;
    picture =
        scaler_differential::NextPicture(bytes, picture, bytes.Below(scaler_differential::kKinds));
  }
}
