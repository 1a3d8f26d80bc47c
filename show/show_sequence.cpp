/*
 * Runs the whole show from start to end, each step waiting for the one before. Two songs carry two
 * scenes, each song started before its scene and ended by EndSong after the wipe. The credits come
 * last, and the program ends from here.
 */
#include "show/show_sequence.h"

#include <cstdint>

#include "logo/logo_scene.h"
#include "machine/dos/console.h"
#include "machine/dos/music_player.h"
#include "machine/hardware/display_adapter.h"
#include "palette/palette_fader.h"
#include "picture/picture_scene.h"
#include "picture/screen_wipes.h"
#include "resources/resources.h"
#include "show/credits_guard.h"

namespace show {
namespace {

// A small filled square and a blank, before each credits line.
constexpr machine::ShortString<2> CreditBullet{2, {0xFE, 0x20}};
constexpr std::uint8_t kBulletColour = 4;
constexpr std::uint8_t kLineColour = 9;
constexpr std::uint8_t kFinalColour = 15;

// The bullet and the line have different colours, so the foreground is set before each.
void WriteCredit(const machine::ShortString<81>& line) {
  machine::SetForeground(kBulletColour);
  machine::PutString(CreditBullet);
  machine::SetForeground(kLineColour);
  machine::PutString(line);
  machine::PutLineEnd();
}

}  // namespace

// The song is faded and given half a second before it is stopped, and released only after that.
void EndSong() {
  machine::FadeOutSong();
  machine::PauseMs(500);
  machine::StopSong();
  machine::ReleaseSong();
}

void ShowSequence() {
  machine::ConsoleStartup();
  palette::CaptureBasePalette();
  // Comes before anything is drawn or played, so altered credits end the program before the show
  // begins.
  CheckCredits();
  machine::ClearTextScreen();
  machine::StartSong(resources::SongOne.data());
  picture::PictureScene();
  picture::ClosingWipe();
  machine::SetVideoMode(3);
  machine::ClearTextScreen();
  EndSong();
  machine::StartSong(resources::SongTwo.data());
  palette::FadeOut(2);
  logo::LogoScene();
  picture::WhiteClosingWipe();
  machine::EnterColourText();
  EndSong();
  machine::ClearTextScreen();
  WriteCredit(resources::CreditLine);
  WriteCredit(resources::TitleLine);
  // Both credit lines are already written when the fade begins.
  palette::FadeIn(20);
  machine::SetForeground(kFinalColour);
  machine::PauseMs(450);
  machine::EndProgram(0);
}

}  // namespace show
