#include "machine/dos/music_player.h"

#include <adplug/hsc.h>

#include <cstdio>
#include <variant>

#include "machine/dos/fading_opl.h"
#include "machine/dos/hsc_module.h"
#include "machine/dos/module_file_provider.h"
#include "machine/dos/runtime_state.h"
#include "machine/hardware/pc.h"

namespace machine {

MusicPlayer::MusicPlayer(Pc& pc)
    : pc_(pc),
      opl_(std::make_unique<FadingOpl>(pc)),
      hsc_(std::make_unique<ChscPlayer>(opl_.get())) {}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::StartSong(const std::uint8_t* module) {
  StopSong();
  auto read = ReadHscModule(module);
  if (auto* fault = std::get_if<HscFault>(&read)) {
    std::fprintf(stderr, "music player: not an HSC-Tracker module: %s\n", Describe(*fault).c_str());
    return;
  }
  std::lock_guard lock(pc_.timer().InterruptLock());
  // Loading resets the card and sets up the song from its first order entry.
  if (!hsc_->load(ModuleFileProvider::kName, ModuleFileProvider(std::get<HscModule>(read)))) {
    std::fputs("music player: the HSC player refused the module\n", stderr);
    return;
  }
  song_ = module;
  fading_ = false;
  previous_tick_ = pc_.timer().Exchange([this] { OnTick(); });
}

void MusicPlayer::FadeOutSong() {
  std::lock_guard lock(pc_.timer().InterruptLock());
  fading_ = true;
}

void MusicPlayer::StopSong() {
  {
    std::lock_guard lock(pc_.timer().InterruptLock());
    if (song_ == nullptr) return;
    pc_.timer().Exchange(std::move(previous_tick_));
  }
  // The tick is no longer ours, so nothing else touches the song's state.
  opl_->Silence();
  song_ = nullptr;
  fading_ = false;
}

// Built-in songs live in the program image; there is nothing to give back.
void MusicPlayer::ReleaseSong() {}

void MusicPlayer::OnTick() {
  if (fading_ && opl_->fade_step() < FadingOpl::kFadeSteps) {
    opl_->SetFadeStep(opl_->fade_step() + 1);
  }
  hsc_->update();
}

void StartSong(const std::uint8_t* module) {
  RuntimeOf(ThePc()).music.StartSong(module);
}
void FadeOutSong() {
  RuntimeOf(ThePc()).music.FadeOutSong();
}
void StopSong() {
  RuntimeOf(ThePc()).music.StopSong();
}
void ReleaseSong() {
  RuntimeOf(ThePc()).music.ReleaseSong();
}

}  // namespace machine
