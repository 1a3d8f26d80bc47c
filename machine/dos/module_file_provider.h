#pragma once

#include <adplug/fprovide.h>

#include <string>

#include "machine/dos/hsc_module.h"

namespace machine {

// Lets AdPlug's loader read a built-in module in place: every name opens a
// stream over the module's own bytes, nothing touches the disk.
class ModuleFileProvider final : public CFileProvider {
 public:
  explicit ModuleFileProvider(const HscModule& module) : module_(module) {}

  binistream* open(std::string name) const override;
  void close(binistream* stream) const override;

  // The loader checks the extension of what it opens.
  static constexpr const char* kName = "song.hsc";

 private:
  HscModule module_;
};

}  // namespace machine
