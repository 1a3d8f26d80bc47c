// The program's pack reading, its PNGs decoded by libpng; apart from
// png_source so that a reader of PNGs alone does not need the whole pack.
#include "resources/pack/pack.h"
#include "resources/pack/png_source.h"

namespace resources {

PackItems ReadPackItems(const PackFiles& pack, const ShowItems* ours) {
  const PngDecoding libpng{[](const PackFile& file) { return DecodeIndexedPng(file.bytes); },
                           [](const PackFile& file) { return DecodeRgbaPng(file.bytes); }};
  return ReadPackItems(pack, ours, libpng);
}

}  // namespace resources
