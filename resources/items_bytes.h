#pragma once

#include <cstdint>
#include <vector>

#include "resources/checks.h"
#include "resources/show_items.h"

// The show's items as one run of bytes, to hand them from one module to
// another on the page: each item its length in bytes (four, little-endian)
// and its bytes, in ShowItems' order; a palette record is four bytes.
namespace resources {

std::vector<std::uint8_t> ItemsToBytes(const ShowItems& items);

// False when the bytes are not what ItemsToBytes makes.
bool ItemsFromBytes(Bytes bytes, ShowItems& items);

}  // namespace resources
