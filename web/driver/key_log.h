#pragma once

#include <cstdint>
#include <string>

#include "machine/hardware/clock.h"

namespace web {

// The keys pressed on the page as items of a headless key script, each
// pressing its key at the moment of the show it was pressed at: a link to a
// moment replays them.
class KeyLog {
 public:
  // A key word at `at`; a word the key script has no name for is left out.
  void Key(machine::Nanos at, std::uint16_t word);
  void CtrlBreak(machine::Nanos at);
  // The items, each after a comma.
  const std::string& Items() const { return items_; }
  void Clear() { items_.clear(); }

 private:
  void Add(machine::Nanos at, const std::string& name);

  std::string items_;
};

}  // namespace web
