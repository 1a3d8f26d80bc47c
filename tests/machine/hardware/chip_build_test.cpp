// The chip this build compiles from AdPlug's source package sounds exactly as
// the copy inside the packaged library: both are fed the register writes of
// the show's songs, tick by tick, and every sample of both channels compared.
#include <dlfcn.h>
#include <gtest/gtest.h>

extern "C" {
#include <adplug/nukedopl.h>
}

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/dos/music_player.h"
#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"
#include "resources/resources.h"
#include "tests/support/recording_card.h"

namespace {

using machine::OplSoundCard;
using machine::Timer;

// The three chip entry points as pointers, so that one loop can drive either copy. The types are
// taken from the header's declarations, which holds both copies to the same signatures.
struct Chip {
  decltype(&OPL3_Reset) reset;
  decltype(&OPL3_WriteRegBuffered) write;
  decltype(&OPL3_GenerateResampled) generate;
};

// dlsym on the library's handle finds its own definitions, not this build's.
Chip LibraryChip(void* library) {
  // dlsym yields null for a missing name; the caller checks all three pointers before using them.
  return {
      reinterpret_cast<decltype(&OPL3_Reset)>(dlsym(library, "OPL3_Reset")),
      reinterpret_cast<decltype(&OPL3_WriteRegBuffered)>(dlsym(library, "OPL3_WriteRegBuffered")),
      reinterpret_cast<decltype(&OPL3_GenerateResampled)>(
          dlsym(library, "OPL3_GenerateResampled"))};
}

// The register writes of a song's first seconds, by timer tick.
std::vector<std::vector<music_test::RecordingCard::Write>> SongWrites(const std::uint8_t* song,
                                                                      int seconds) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  music_test::RecordingCard card(pc.clock());
  pc.SetSoundCard(&card);
  machine::PcScope scope(pc);
  machine::StartSong(song);
  std::vector<std::vector<music_test::RecordingCard::Write>> ticks;
  for (std::int64_t k = 1; Timer::TickTime(k) <= seconds * machine::kNanosPerSecond; ++k) {
    pc.clock().SleepUntil(Timer::TickTime(k));
    // Emptied just before the tick, so that each entry holds one tick's writes alone and whatever
    // StartSong wrote beforehand is left out.
    card.writes.clear();
    pc.timer().Tick();
    ticks.push_back(card.writes);
  }
  machine::StopSong();
  return ticks;
}

TEST(ChipBuild, SoundsAsTheLibrarysOwnCopy) {
  // dlclose runs when the test ends, and not at all if dlopen returned null, since unique_ptr
  // skips its deleter then.
  const std::unique_ptr<void, int (*)(void*)> handle(dlopen(ADPLUG_LIBRARY, RTLD_NOW | RTLD_LOCAL),
                                                     &dlclose);
  ASSERT_NE(handle, nullptr) << dlerror();
  const Chip library = LibraryChip(handle.get());
  ASSERT_TRUE(library.reset && library.write && library.generate);
  // Equal addresses would mean that the build's chip was being compared with itself, and the test
  // would pass without proving anything.
  ASSERT_NE(reinterpret_cast<void*>(library.generate),
            reinterpret_cast<void*>(&OPL3_GenerateResampled));
  const Chip own{&OPL3_Reset, &OPL3_WriteRegBuffered, &OPL3_GenerateResampled};

  for (const std::uint8_t* song : {resources::SongOne.data(), resources::SongTwo.data()}) {
    // New chips for each song, with the counters below started from zero as well.
    auto library_chip = std::make_unique<opl3_chip>();
    auto own_chip = std::make_unique<opl3_chip>();
    library.reset(library_chip.get(), OplSoundCard::kSampleRate);
    own.reset(own_chip.get(), OplSoundCard::kSampleRate);
    std::int64_t sample = 0, heard = 0;
    const auto ticks = SongWrites(song, 15);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      for (const auto& w : ticks[k]) {
        library.write(library_chip.get(), w.reg, w.value);
        own.write(own_chip.get(), w.reg, w.value);
      }
      // Entry k holds the writes of tick k + 1, so they sound until tick k + 2. For k = 0 that is
      // every sample from 0 up to tick 2, including those before tick 1; the next entry carries on
      // from the sample reached.
      for (const std::int64_t end = OplSoundCard::SampleAt(Timer::TickTime(k + 2)); sample < end;
           ++sample) {
        Bit16s library_out[2], own_out[2];
        library.generate(library_chip.get(), library_out);
        own.generate(own_chip.get(), own_out);
        ASSERT_TRUE(library_out[0] == own_out[0] && library_out[1] == own_out[1])
            << "song " << (song == resources::SongOne.data() ? "one" : "two") << ", sample "
            << sample << ": " << own_out[0] << " " << own_out[1] << " where the library's gives "
            << library_out[0] << " " << library_out[1];
        heard += own_out[0] != 0;
      }
    }
    // Two silent chips would agree too, so more than half the samples must be non-zero in the
    // first channel.
    EXPECT_GT(heard, sample / 2);
  }
}

}  // namespace
