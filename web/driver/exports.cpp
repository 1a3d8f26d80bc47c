// The module's face to the page: a few C functions the page calls, and the
// page's functions the module calls. One show runs at a time, live (real time,
// with sound), emulated (a key script on the emulated clock) or from a moment
// (a key script on the emulated clock, silent up to the moment, then at the
// page's pace with sound).
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/display/frame_renderer.h"
#include "host/shared/key_script.h"
#include "machine/hardware/vga.h"
#include "web/driver/emulated_show.h"
#include "web/driver/key_log.h"
#include "web/driver/live_show.h"
#include "web/driver/moment_show.h"
#include "web/driver/page_keys.h"
#include "web/driver/start_screen.h"

// Suspends the show until the page calls Module.bbsResume.
EM_JS(void, bbs_suspend, (),
      { Asyncify.handleSleep(function(wakeUp) { Module.bbsResume = wakeUp; }); });
// Hands an emulated frame to the page, which resumes the show once it has it.
EM_JS(void, bbs_take_frame, (const void* picture),
      { Asyncify.handleSleep(function(wakeUp) { Module.bbsOnFrame(picture, wakeUp); }); });
EM_JS(void, bbs_show_ended, (int code, int text_mode), { Module.bbsOnEnd(code, text_mode); });

namespace {

std::unique_ptr<web::LiveShow> live;
std::unique_ptr<web::EmulatedShow> emulated;
std::unique_ptr<web::MomentShow> moment;
web::KeyLog pressed;
std::unique_ptr<web::FramePixels> prompt;
std::string error;

// The key script, or none for an empty one (as without --keys).
host::Result<std::vector<machine::ScheduledKey>> KeysOf(const char* script) {
  if (!*script) return std::vector<machine::ScheduledKey>();
  return host::ParseKeyScript(script);
}

machine::Nanos FromMs(double ms) {
  return static_cast<machine::Nanos>(ms * 1e6);
}

web::FramePixels* CurrentFrames() {
  if (live) return &live->frames();
  if (emulated) return &emulated->frames();
  if (moment) return &moment->frames();
  return prompt.get();
}

machine::Pc* CurrentPc() {
  if (live) return &live->pc();
  if (emulated) return &emulated->pc();
  if (moment) return &moment->pc();
  return nullptr;
}

// Where in the show a key pressed now takes effect: the moment the show
// waits for, as the page holds it there.
machine::Nanos KeyMoment() {
  web::PageClock* clock = live ? &live->clock() : moment ? &moment->clock() : nullptr;
  return clock ? clock->WaitingFor() : -1;
}

void Ended(const machine::ProgramEnd& end, machine::Pc& pc) {
  bbs_show_ended(end.code, pc.vga().Mode() != 0x13);
}

}  // namespace

extern "C" {

// Starts the show in real time; the page resumes it as the clock gets on.
EMSCRIPTEN_KEEPALIVE void bbs_live_start() {
  emulated.reset();
  moment.reset();
  pressed.Clear();
  live = std::make_unique<web::LiveShow>(bbs_suspend);
  Ended(live->Run(), live->pc());
}

// The wall clock in ms since the show started; 1 if the show is to be resumed.
EMSCRIPTEN_KEEPALIVE int bbs_live_advance(double wall_ms) {
  return live && live->Advance(FromMs(wall_ms)) ? 1 : 0;
}

// The next `count` samples of the card, 16-bit at 48 kHz.
EMSCRIPTEN_KEEPALIVE const std::int16_t* bbs_live_sound(int count) {
  if (!live || count <= 0) return nullptr;
  return live->Sound(static_cast<std::size_t>(count)).data();
}

// The display refreshed at `refresh_ms` and does every `period_ms`: one
// retrace between each two refreshes.
EMSCRIPTEN_KEEPALIVE void bbs_live_follow_display(double refresh_ms, double period_ms) {
  if (live) live->pc().retraces().FollowDisplay(FromMs(refresh_ms), FromMs(period_ms));
}

// The latest frame's picture if it is new, else null.
EMSCRIPTEN_KEEPALIVE const web::FramePicture* bbs_live_frame() {
  return live ? live->frames().TakeNew() : nullptr;
}

// A prompt screen with `text`'s lines, before a show or after one has ended
// (which it puts away); `number` counts the display's frames for the
// cursor's blinking. Gives the number of the frame at which it next looks
// otherwise.
EMSCRIPTEN_KEEPALIVE double bbs_prompt(const char* text, double number) {
  live.reset();
  emulated.reset();
  std::vector<std::string_view> lines;
  for (std::string_view rest = text;;) {
    const std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (!prompt) prompt = std::make_unique<web::FramePixels>();
  const auto frame = static_cast<std::int64_t>(number);
  prompt->OnFrame(web::PromptScreen(lines, frame));
  return static_cast<double>(host::NextTextBlink(frame));
}

// The latest frame, live, emulated or the prompt, scaled to the canvas's width x height.
EMSCRIPTEN_KEEPALIVE const web::ScaledPicture* bbs_scaled(int width, int height, int whole) {
  web::FramePixels* frames = CurrentFrames();
  if (!frames || width <= 0 || height <= 0) return nullptr;
  return &frames->Scaled(width, height, whole != 0);
}

EMSCRIPTEN_KEEPALIVE void bbs_key(int word) {
  if (machine::Pc* pc = CurrentPc()) {
    pc->PressKey(static_cast<std::uint16_t>(word));
    pressed.Key(KeyMoment(), static_cast<std::uint16_t>(word));
  }
}

// A key pressed on the page (see PageKeyWord); 1 if the show has a word for it.
EMSCRIPTEN_KEEPALIVE int bbs_page_key(const char* code, const char* key, int shift, int ctrl) {
  const auto word = web::PageKeyWord(code, key, shift != 0, ctrl != 0);
  if (!word) return 0;
  bbs_key(*word);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void bbs_ctrl_break() {
  if (machine::Pc* pc = CurrentPc()) {
    pc->PressCtrlBreak();
    pressed.CtrlBreak(KeyMoment());
  }
}

// Runs the show on the emulated clock with a headless key script; each frame
// goes to the page. Returns 0, or an error message for a bad script.
EMSCRIPTEN_KEEPALIVE const char* bbs_emulated_start(const char* script, double max_seconds) {
  auto parsed = KeysOf(script);
  if (!parsed) {
    error = parsed.error();
    return error.c_str();
  }
  live.reset();
  moment.reset();
  emulated = std::make_unique<web::EmulatedShow>(
      *std::move(parsed), FromMs(max_seconds * 1e3),
      [](const web::FramePicture& picture) { bbs_take_frame(&picture); });
  Ended(emulated->Run(), emulated->pc());
  return nullptr;
}

// The emulated run's samples: their count, and where they are.
EMSCRIPTEN_KEEPALIVE int bbs_emulated_sample_count() {
  return emulated ? static_cast<int>(emulated->samples().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const std::int16_t* bbs_emulated_samples() {
  return emulated ? emulated->samples().data() : nullptr;
}

// Runs the show with a headless key script on the emulated clock, silently
// up to `ms` after power-on, suspending now and then on the way; from there on
// the page moves its clock. Returns 0, or an error message for a bad script.
EMSCRIPTEN_KEEPALIVE const char* bbs_moment_start(const char* script, double ms) {
  auto parsed = KeysOf(script);
  if (!parsed) {
    error = parsed.error();
    return error.c_str();
  }
  live.reset();
  emulated.reset();
  pressed.Clear();
  moment = std::make_unique<web::MomentShow>(*std::move(parsed), FromMs(ms), bbs_suspend);
  Ended(moment->Run(), moment->pc());
  return nullptr;
}

// 1 once the show has reached its moment and waits for the page's clock.
EMSCRIPTEN_KEEPALIVE int bbs_moment_caught_up() {
  return moment && moment->CaughtUp() ? 1 : 0;
}

// The show's clock may run to `ms` since power-on; 1 if it is to be resumed.
EMSCRIPTEN_KEEPALIVE int bbs_moment_advance(double ms) {
  return moment && moment->Advance(FromMs(ms)) ? 1 : 0;
}

// The sound made from the moment on and not yet taken: its count, where it
// is, and how much of it the page took.
EMSCRIPTEN_KEEPALIVE int bbs_moment_sound_count() {
  return moment ? static_cast<int>(moment->Sound().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const std::int16_t* bbs_moment_sound() {
  return moment ? moment->Sound().data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE void bbs_moment_sound_taken(int count) {
  if (moment && count > 0) moment->TakeSound(static_cast<std::size_t>(count));
}

// The frame shown `heard_ms` after power-on if the page has not had it,
// with its pixels if `pixels`, else null.
EMSCRIPTEN_KEEPALIVE const web::FramePicture* bbs_moment_frame(double heard_ms, int pixels) {
  return moment ? moment->FrameAt(FromMs(heard_ms), pixels != 0) : nullptr;
}

// The keys pressed on the page in this show, live or from a moment, as key
// script items, each after a comma.
EMSCRIPTEN_KEEPALIVE const char* bbs_keys_pressed() {
  return pressed.Items().c_str();
}

}  // extern "C"
