#include "resources/embed/generated_source.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "machine/dos/short_string.h"

namespace resources {
namespace {

constexpr std::size_t kBytesPerLine = 16;

std::string ByteList(std::span<const std::uint8_t> bytes, const char* indent) {
  std::string text;
  char number[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % kBytesPerLine != 0) {
      text += ", ";
    } else {
      if (i != 0) text += ",\n";
      text += indent;
    }
    std::snprintf(number, sizeof number, "0x%02X", bytes[i]);
    text += number;
  }
  return text;
}

std::string Span(const std::string& name, std::span<const std::uint8_t> bytes) {
  return "namespace {\nconst std::uint8_t k" + name + "[] = {\n" + ByteList(bytes, "    ") +
         "};\n}  // namespace\nstd::span<const std::uint8_t> " + name + "(k" + name + ");\n\n";
}

std::string ShortStringValue(std::span<const std::uint8_t> text) {
  return std::string("{").append(std::to_string(text.size())) + ", {\n" +
         ByteList(text, "        ") + "}}";
}

machine::ShortString<81> Line(std::span<const std::uint8_t> text) {
  machine::ShortString<81> line{};
  line.length = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), line.chars.begin());
  return line;
}

}  // namespace

std::string GeneratedSource(const ShowItems& items) {
  std::string source =
      "// Made by embed_resources from the content files after their checks\n"
      "// passed. Do not edit; edit those files. What the show starts with:\n"
      "// UseItems may put a content pack's items in their place.\n"
      "#include \"resources/resources.h\"\n\n"
      "namespace resources {\n\n";

  source += "machine::ShortString<255> ScrollMessages[3] = {\n";
  for (const auto& message : items.messages) source += "    " + ShortStringValue(message) + ",\n";
  source += "};\n\n";
  source +=
      "machine::ShortString<81> CreditLine = " + ShortStringValue(items.credit_line) + ";\n\n";
  source += "machine::ShortString<81> TitleLine = " + ShortStringValue(items.title_line) + ";\n\n";

  source += "std::uint8_t ScenePicture[kPictureRows][kPictureColumns] = {\n";
  for (std::size_t row = 0; row < kPictureRows; ++row) {
    const std::span<const std::uint8_t> pixels(&items.picture[row * kPictureColumns],
                                               kPictureColumns);
    source += "    {\n" + ByteList(pixels, "        ") + "},\n";
  }
  source += "};\n\n";

  if (items.palette.empty()) {
    source += "std::span<const PaletteRecord> ScenePaletteTable;\n\n";
  } else {
    source += "namespace {\nconst PaletteRecord kScenePaletteRecords[] = {\n";
    for (const PaletteRecord& record : items.palette) {
      source += "    {" + std::to_string(record.index) + ", " + std::to_string(record.r) + ", " +
                std::to_string(record.g) + ", " + std::to_string(record.b) + "},\n";
    }
    source += "};\n}  // namespace\n\n";
    source += "std::span<const PaletteRecord> ScenePaletteTable(kScenePaletteRecords);\n\n";
  }

  source += Span("SongOne", items.song_one);
  source += Span("SongTwo", items.song_two);
  source += Span("LogoScreenA", items.logo_a);
  source += Span("LogoScreenB", items.logo_b);

  char digest[32];
  std::snprintf(digest, sizeof digest, "0x%016llXull",
                static_cast<unsigned long long>(
                    DigestOfCredits(Line(items.credit_line), Line(items.title_line))));
  source += "std::uint64_t CreditsDigest = " + std::string(digest) + ";\n\n";
  source += "}  // namespace resources\n";
  return source;
}

}  // namespace resources
