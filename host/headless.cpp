/*
 * Runs the show on the virtual clock with optional PNG and WAV outputs attached, then completes
 * them and picks the exit code. Outputs are opened and attached before RunShow and finished after
 * it; a failed one returns 1 in place of the program's own code.
 */
#include "host/headless.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "host/png_sequence.h"
#include "host/show_runner.h"
#include "host/text_screen_dump.h"
#include "host/wav_writer.h"
#include "machine/opl_sound_card.h"

namespace host {

int RunHeadless(const Options& options) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  pc.ScheduleKeys(options.keys);
  pc.SetTimeLimit(static_cast<machine::Nanos>(options.max_seconds * 1e9));
  // Past a file-size limit a write then fails with EFBIG, which the writers
  // report and clean up after; the signal would end the run mid-file.
  std::signal(SIGXFSZ, SIG_IGN);

  std::unique_ptr<PngSequence> pngs;
  if (!options.png_dir.empty()) {
    std::string error;
    pngs = PngSequence::Open(options.png_dir, error);
    if (!pngs) {
      std::fprintf(stderr, "bbsintro: %s\n", error.c_str());
      return 1;
    }
    pc.AddFrameSink(pngs.get());
  }

  std::unique_ptr<WavWriter> wav;
  std::unique_ptr<machine::OplSoundCard> card;
  if (!options.wav_path.empty()) {
    std::string error;
    wav = WavWriter::Open(options.wav_path, machine::OplSoundCard::kSampleRate, error);
    if (!wav) {
      std::fprintf(stderr, "bbsintro: %s\n", error.c_str());
      return 1;
    }
    // Locals are destroyed in reverse order, so the card goes before the WAV writer and the
    // machine whose clock it was given.
    card = std::make_unique<machine::OplSoundCard>(pc.clock(), *wav);
    pc.SetSoundCard(card.get());
  }

  machine::ProgramEnd end = RunShow(pc);
  if (pngs && !pngs->Finish()) {
    std::fprintf(stderr, "bbsintro: %s\n", pngs->error().c_str());
    return 1;
  }
  if (wav) {
    // Sound is rendered up to the clock's final time before Finish, so the file also covers a
    // stretch after the card's last activity.
    card->RenderUntil(pc.clock().Now());
    if (!wav->Finish()) {
      std::fprintf(stderr, "bbsintro: %s\n", wav->error().c_str());
      return 1;
    }
  }
  // Tested after the outputs are finished, so a run that times out still leaves complete files.
  if (end.reason == machine::ProgramEnd::Reason::kTimeLimit) {
    std::fprintf(stderr,
                 "bbsintro: still waiting for a key after %g emulated seconds; giving up "
                 "(see --keys and --max-seconds)\n",
                 options.max_seconds);
    return end.code;
  }
  if (pc.vga().Mode() != 0x13) {
    std::fputs(DumpTextScreen(pc.vga(), isatty(STDOUT_FILENO)).c_str(), stdout);
    // Standard output is buffered, so a failed write may show only at the flush.
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "bbsintro: cannot write the last screen to standard output: %s\n",
                   std::strerror(errno));
      return 1;
    }
  }
  return end.code;
}

}  // namespace host
