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

// The width and height of the header chunk, which comes first.
std::optional<Header> ReadHeader(Bytes file) {
  if (!IsPng(file) || file.size() < 24) return std::nullopt;
  const Bytes type = file.subspan(12, 4);
  if (BigEndian(file.subspan(8, 4)) != 13 || type[0] != 'I' || type[1] != 'H' || type[2] != 'D' ||
      type[3] != 'R') {
    return std::nullopt;
  }
  return Header{BigEndian(file.subspan(16, 4)), BigEndian(file.subspan(20, 4))};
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
