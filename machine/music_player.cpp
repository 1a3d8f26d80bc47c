#include "machine/music_player.h"

#include "machine/pc.h"

namespace machine {

void MusicPlayer::StartSong(const std::uint8_t* module) {
  StopSong();
  std::lock_guard lock(pc_.timer().InterruptLock());
  song_ = module;
  fading_ = false;
  previous_tick_ = pc_.timer().Exchange([this] { OnTick(); });
}

void MusicPlayer::FadeOutSong() {
  std::lock_guard lock(pc_.timer().InterruptLock());
  fading_ = true;
}

void MusicPlayer::StopSong() {
  std::lock_guard lock(pc_.timer().InterruptLock());
  if (song_ == nullptr) return;
  pc_.timer().Exchange(std::move(previous_tick_));
  song_ = nullptr;
  fading_ = false;
}

// Built-in songs live in the program image; there is nothing to give back.
void MusicPlayer::ReleaseSong() {}

// Silent until the sound card plays modules.
void MusicPlayer::OnTick() {}

void StartSong(const std::uint8_t* module) {
  ThePc().music().StartSong(module);
}
void FadeOutSong() {
  ThePc().music().FadeOutSong();
}
void StopSong() {
  ThePc().music().StopSong();
}
void ReleaseSong() {
  ThePc().music().ReleaseSong();
}

}  // namespace machine
