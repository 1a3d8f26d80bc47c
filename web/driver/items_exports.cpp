// The show's items from the page, which has a content pack read by the pack
// module (web/pack) and hands its items here.
#include <emscripten.h>

#include "resources/items_bytes.h"
#include "resources/resources.h"

extern "C" {

// Puts these items in place of the current ones for the shows from now on;
// 0 if the bytes are no items. Never while a show runs.
EMSCRIPTEN_KEEPALIVE int bbs_items_use(const std::uint8_t* bytes, int size) {
  resources::ShowItems items;
  if (!resources::ItemsFromBytes({bytes, static_cast<std::size_t>(size > 0 ? size : 0)}, items)) {
    return 0;
  }
  resources::UseItems(std::move(items));
  return 1;
}

}  // extern "C"
