/*
 * Sorts a script of keys by time once, then presses those that are due with each frame; next_
 * marks the first key not yet pressed.
 */
#include "host/window/scripted_keys.h"

#include <algorithm>

namespace host {

ScriptedKeys::ScriptedKeys(machine::Pc& pc, std::vector<machine::ScheduledKey> keys)
    : pc_(pc), keys_(std::move(keys)) {
  // Stable, so keys given for the same time are pressed in the script's order.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const machine::ScheduledKey& a, const machine::ScheduledKey& b) {
                     return a.time < b.time;
                   });
}

void ScriptedKeys::OnFrame(const machine::Frame& frame) {
  while (next_ < keys_.size() && keys_[next_].time <= frame.time) {
    const machine::ScheduledKey& key = keys_[next_++];
    if (key.ctrl_break) {
      pc_.PressCtrlBreak();
    } else {
      pc_.PressKey(key.word);
    }
  }
}

}  // namespace host
