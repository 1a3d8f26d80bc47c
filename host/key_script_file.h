#pragma once

#include <string>

#include "host/shared/result.h"

namespace host {

// The script a --keys value stands for: the value itself, or with "@FILE" the
// file's text. Fails if the file cannot be read.
Result<std::string> ReadKeyScript(const std::string& value);

}  // namespace host
