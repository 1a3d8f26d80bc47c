#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "machine/dos/hsc_module.h"
#include "resources/checks.h"

// Any bytes as a song file: the check reads nothing outside them, and a file
// it lets through is a module the player reads within the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!resources::CheckSong("S", {data, size}).empty()) return 0;
  const auto read = machine::ReadHscModule(data);
  const auto* module = std::get_if<machine::HscModule>(&read);
  if (module == nullptr || module->size > size) std::abort();
  return 0;
}
