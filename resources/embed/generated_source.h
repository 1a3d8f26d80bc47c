#pragma once

#include <string>

#include "resources/show_items.h"

namespace resources {

// The C++ source that defines the constants declared in resources.h.
std::string GeneratedSource(const ShowItems& items);

}  // namespace resources
