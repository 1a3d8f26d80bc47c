/*
 * Push advances the tail and Pop the head, each wrapping at the ring's size. Equal indices mean
 * empty, so one slot stays unused.
 */
#include "machine/hardware/keyboard.h"

namespace machine {

bool Keyboard::Push(std::uint16_t key) {
  std::lock_guard lock(mutex_);
  int next = (tail_ + 1) % static_cast<int>(ring_.size());
  // With head 0 and tail 15, next wraps to 0 and the key is refused.
  if (next == head_) return false;
  ring_[tail_] = key;
  tail_ = next;
  return true;
}

bool Keyboard::HasKey() const {
  std::lock_guard lock(mutex_);
  return head_ != tail_;
}

std::optional<std::uint16_t> Keyboard::Pop() {
  std::lock_guard lock(mutex_);
  if (head_ == tail_) return std::nullopt;
  std::uint16_t key = ring_[head_];
  head_ = (head_ + 1) % static_cast<int>(ring_.size());
  return key;
}

void Keyboard::Clear() {
  std::lock_guard lock(mutex_);
  head_ = tail_;
}

}  // namespace machine
