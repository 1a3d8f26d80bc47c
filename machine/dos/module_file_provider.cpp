#include "machine/dos/module_file_provider.h"

#include <binstr.h>

namespace machine {

binistream* ModuleFileProvider::open(std::string) const {
  // The stream type only reads, whatever its constructor's pointer says.
  return new binisstream(const_cast<std::uint8_t*>(module_.bytes), module_.size);
}

void ModuleFileProvider::close(binistream* stream) const {
  delete stream;
}

}  // namespace machine
