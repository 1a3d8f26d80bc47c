#include "resources/pack/browser_png.h"

#include <algorithm>
#include <optional>

#include "resources/resources.h"

namespace resources {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Header {
  std::size_t width = 0, height = 0;
};

std::size_t BigEndian(Bytes at) {
  return std::size_t{at[0]} << 24 | std::size_t{at[1]} << 16 | std::size_t{at[2]} << 8 | at[3];
}

bool IsPng(Bytes file) {
  return file.size() >= 8 && std::equal(kSignature, kSignature + 8, file.begin());
}

// The zlib CRC-32 that ends each chunk.
std::uint32_t Crc32(Bytes bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// The header chunk, which comes first, as libpng judges it: whole, and its
// fields ones that a PNG may have.
std::optional<Header> ReadHeader(Bytes file) {
  if (!IsPng(file) || file.size() < 33) return std::nullopt;
  const Bytes chunk = file.subspan(12, 17);  // type and data
  if (BigEndian(file.subspan(8, 4)) != 13 || chunk[0] != 'I' || chunk[1] != 'H' ||
      chunk[2] != 'D' || chunk[3] != 'R' || Crc32(chunk) != BigEndian(file.subspan(29, 4))) {
    return std::nullopt;
  }
  const std::size_t width = BigEndian(chunk.subspan(4, 4)), height = BigEndian(chunk.subspan(8, 4));
  const int depth = chunk[12], colour = chunk[13];
  // libpng's own bound on either side, far below the format's.
  constexpr std::size_t kMostSide = 1000000;
  const bool depth_fits = colour == 0
                              ? depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16
                          : colour == 3 ? depth == 1 || depth == 2 || depth == 4 || depth == 8
                          : colour == 2 || colour == 4 || colour == 6 ? depth == 8 || depth == 16
                                                                      : false;
  if (width == 0 || height == 0 || width > kMostSide || height > kMostSide || !depth_fits ||
      chunk[14] != 0 || chunk[15] != 0 || chunk[16] > 1) {
    return std::nullopt;
  }
  return Header{width, height};
}

DecodedRgba Rgba(const PackFile& file, const RgbaImage* decoded) {
  DecodedRgba result;
  const auto refuse = [&](const char* rule) {
    result.problems.push_back({"ScenePicture", "PNG file", rule});
    return result;
  };
  if (!IsPng(file.bytes)) return refuse("not a PNG file");
  const std::optional<Header> header = ReadHeader(file.bytes);
  if (!header) return refuse("the PNG data is damaged");
  result.image.width = header->width;
  result.image.height = header->height;
  if (!BrowserShouldDecode(file.bytes)) return result;
  if (!decoded || decoded->width != header->width || decoded->height != header->height ||
      decoded->rgba.size() != header->width * header->height * 4) {
    return refuse("the PNG data is damaged");
  }
  result.image = *decoded;
  return result;
}

}  // namespace

bool BrowserShouldDecode(Bytes file) {
  const std::optional<Header> header = ReadHeader(file);
  return header && header->width == kPictureColumns && header->height == kPictureRows;
}

PngDecoding BrowserPngDecoding(std::function<const RgbaImage*(const PackFile&)> decoded) {
  return {[](const PackFile&) {
            // The browser gives colours, not the indices this form keeps.
            DecodedPicture picture;
            picture.problems.push_back(
                {"ScenePicture", "PNG file",
                 "on the page the picture is made from its colours: leave scene_palette.txt out"});
            return picture;
          },
          [decoded](const PackFile& file) { return Rgba(file, decoded(file)); }};
}

}  // namespace resources
