/*
 * Judges a scene picture's PNG on its own bytes and turns what the browser decoded or inflated of
 * it into pixels. BrowserShouldDecode and IndexedImageData tell a caller whether, and on which
 * bytes, the browser has work to do; its results come back through the two callbacks of
 * BrowserPngDecoding. Rgba and Indexed measure those results against the file's header before they
 * use them. Both stages rest on ReadHeader, so they agree on what the file is.
 */
#include "resources/pack/browser_png.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "resources/resources.h"

namespace resources {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Header {
  std::size_t width = 0, height = 0;
  int depth = 0, colour = 0;
  bool interlaced = false;
};

// Most significant byte first: 00 00 01 40 gives 320. `at` must hold four bytes.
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
  // 33 bytes are the signature (8), the chunk's length (4), its type (4), its data (13) and its
  // CRC (4), so the fixed offsets below all lie inside the file.
  if (!IsPng(file) || file.size() < 33) return std::nullopt;
  // The data starts at chunk[4]: width at 4, height at 8, then depth, colour type, compression,
  // filter method and interlacing at 12 to 16. The CRC covers type and data but not the length.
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
  return Header{width, height, depth, colour, chunk[16] == 1};
}

// A picture of another size than the scene's comes back with its width and height, no pixels and
// no problem: the browser was never asked to decode it, and a null `decoded` is no damage there.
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
  // The browser's result must have the header's size and four bytes for each pixel, as later code
  // takes the pixel count from width and height.
  if (!decoded || decoded->width != header->width || decoded->height != header->height ||
      decoded->rgba.size() != header->width * header->height * 4) {
    return refuse("the PNG data is damaged");
  }
  result.image = *decoded;
  return result;
}

// The rows of an 8-bit indexed picture, each a filter byte and its pixels,
// unfiltered; false when a filter byte is none of the five.
bool Unfilter(Bytes rows, std::size_t width, std::size_t height, std::vector<std::uint8_t>& out) {
  // `rows` must hold height * (width + 1) bytes, which Indexed checks first; nothing here tests
  // the bounds. Row 2 of a picture 320 wide has its filter byte at 642 and its pixels from 643.
  out.assign(width * height, 0);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t filter = rows[y * (width + 1)];
    const std::uint8_t* in = &rows[y * (width + 1) + 1];
    std::uint8_t* row = &out[y * width];
    const std::uint8_t* above = y ? &out[(y - 1) * width] : nullptr;
    for (std::size_t x = 0; x < width; ++x) {
      // Left, above and above left, each 0 outside the picture. They are read from the output,
      // since a filter predicts from bytes already restored; at one byte a pixel, the left
      // neighbour is x - 1.
      const int a = x ? row[x - 1] : 0, b = above ? above[x] : 0, c = x && above ? above[x - 1] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4: {
          // The Paeth predictor takes the neighbour nearest to a + b - c, ties going to a, then b.
          // With a = 10, b = 20, c = 15, p is 15 and the distances are 5, 5 and 0, so c is taken.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default:
          return false;
      }
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      row[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
  return true;
}

DecodedPicture Indexed(const PackFile& file, const std::vector<std::uint8_t>* inflated) {
  DecodedPicture picture;
  const auto refuse = [&](const char* rule) {
    picture.problems.push_back({"ScenePicture", "PNG file", rule});
    return picture;
  };
  if (!IsPng(file.bytes)) return refuse("not a PNG file");
  const std::optional<Header> header = ReadHeader(file.bytes);
  if (!header) return refuse("the PNG data is damaged");
  if (header->colour != 3 || header->depth != 8 || header->interlaced) {
    return refuse("must be an 8-bit indexed (palette) PNG without interlacing");
  }
  // IndexedImageData has the same bound, but its refusal would be told here as damage.
  if (header->width > 4096 || header->height > 4096) return refuse("far too large for the picture");
  const std::optional<IndexedData> data = IndexedImageData(file.bytes);
  // The size test has to come before Unfilter, which may also fail halfway; the rows it has
  // written by then are cleared below.
  if (!data || !inflated || inflated->size() != data->inflated ||
      !Unfilter(*inflated, header->width, header->height, picture.pixels)) {
    picture.pixels.clear();
    return refuse("the PNG data is damaged");
  }
  picture.width = header->width;
  picture.height = header->height;
  return picture;
}

}  // namespace

bool BrowserShouldDecode(Bytes file) {
  const std::optional<Header> header = ReadHeader(file);
  return header && header->width == kPictureColumns && header->height == kPictureRows;
}

std::optional<IndexedData> IndexedImageData(Bytes file) {
  const std::optional<Header> header = ReadHeader(file);
  if (!header || header->colour != 3 || header->depth != 8 || header->interlaced ||
      header->width > 4096 || header->height > 4096) {
    return std::nullopt;
  }
  IndexedData data;
  // A picture of 320 by 200 inflates to 200 * 321 = 64200 bytes.
  data.inflated = header->height * (header->width + 1);
  bool palette = false, image = false, after_image = false;
  for (std::size_t at = 8;;) {
    if (file.size() - at < 12) return std::nullopt;
    const std::size_t length = BigEndian(file.subspan(at, 4));
    // Compared by subtraction, so that a huge length cannot overflow a sum. It also keeps `at`
    // from passing the file's end, on which the subtraction above relies.
    if (length > file.size() - at - 12) return std::nullopt;
    const Bytes chunk = file.subspan(at + 4, length + 4);  // type and data
    const std::string type(chunk.begin(), chunk.begin() + 4);
    // A capital first letter marks a critical chunk.
    const bool critical = type[0] >= 'A' && type[0] <= 'Z';
    // libpng refuses a critical chunk that is damaged or unknown, and image
    // data broken by another chunk; an ancillary one it may skip.
    if (critical && Crc32(chunk) != BigEndian(file.subspan(at + 8 + length, 4)))
      return std::nullopt;
    if (type == "IDAT") {
      if (!palette || after_image) return std::nullopt;
      image = true;
      data.deflated.insert(data.deflated.end(), chunk.begin() + 4, chunk.end());
    } else {
      // Any other chunk after the first IDAT ends the run of image data, so IDAT, tEXt, IDAT is
      // refused.
      after_image = image;
      if (type == "PLTE") {
        if (image) return std::nullopt;
        palette = true;
      } else if (type == "IEND") {
        if (!image) return std::nullopt;
        return data;
      } else if (critical && type != "IHDR") {
        return std::nullopt;
      }
    }
    at += 12 + length;
  }
}

// The callbacks are copied into the returned functions. What they point to is needed only until
// the decoding returns, as the pixels are copied out.
PngDecoding BrowserPngDecoding(
    std::function<const RgbaImage*(const PackFile&)> decoded,
    std::function<const std::vector<std::uint8_t>*(const PackFile&)> inflated) {
  return {[inflated](const PackFile& file) { return Indexed(file, inflated(file)); },
          [decoded](const PackFile& file) { return Rgba(file, decoded(file)); }};
}

}  // namespace resources
