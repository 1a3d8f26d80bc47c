#pragma once

#include <cstddef>
#include <vector>

#include "machine/hardware/pc.h"

namespace host {

// A key script played on a machine that runs on the real clock: each key is
// pressed with the first frame the machine shows at or after its time, on
// the machine's own clock (which stands still while it is paused).
class ScriptedKeys : public machine::FrameSink {
 public:
  ScriptedKeys(machine::Pc& pc, std::vector<machine::ScheduledKey> keys);
  void OnFrame(const machine::Frame& frame) override;

 private:
  machine::Pc& pc_;
  std::vector<machine::ScheduledKey> keys_;  // in time order
  std::size_t next_ = 0;
};

}  // namespace host
