#pragma once

#include <cstdint>
#include <memory>

#include "machine/hardware/timer.h"

class ChscPlayer;

namespace machine {

class Pc;
class FadingOpl;

// The HSC-Tracker player kit: plays a module from memory in the background,
// one step per system timer tick, on the AdLib card at the OPL ports.
class MusicPlayer {
 public:
  explicit MusicPlayer(Pc& pc);
  ~MusicPlayer();

  void StartSong(const std::uint8_t* module);
  void FadeOutSong();
  void StopSong();
  void ReleaseSong();

  bool Playing() const { return song_ != nullptr; }
  const std::uint8_t* Song() const { return song_; }

 private:
  void OnTick();

  Pc& pc_;
  std::unique_ptr<FadingOpl> opl_;
  std::unique_ptr<ChscPlayer> hsc_;
  const std::uint8_t* song_ = nullptr;
  bool fading_ = false;
  Timer::Handler previous_tick_;
};

// The kit's interface as the show calls it, on the machine the program runs on.
void StartSong(const std::uint8_t* module);
void FadeOutSong();
void StopSong();
void ReleaseSong();

}  // namespace machine
