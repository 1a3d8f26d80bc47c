// Ending a run by SIGINT, SIGTERM and SIGHUP.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "host/stop_signals.h"

namespace {

TEST(StopSignals, EachStopSignalCallsTheStopActionOnAThreadOfItsOwn) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    std::atomic<int> stops{0};
    {
      host::StopSignals stop_signals;
      stop_signals.OnStop([&] { ++stops; });
      kill(getpid(), signal);
      for (int i = 0; i < 500 && stops == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      EXPECT_TRUE(stop_signals.stopped());
      stop_signals.OnStop({});
    }
    EXPECT_EQ(stops, 1) << "signal " << signal;
  }
}

TEST(StopSignals, ASignalBeforeThereIsAStopActionIsActedOnOnceThereIs) {
  host::StopSignals stop_signals;
  kill(getpid(), SIGTERM);
  for (int i = 0; i < 500 && !stop_signals.stopped(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int stops = 0;
  stop_signals.OnStop([&] { ++stops; });
  EXPECT_EQ(stops, 1);
  stop_signals.OnStop({});
}

// As `timeout` does, which sends its signal to the program and to the
// process group: the second comes while the first is acted on, or, on a
// busy machine, only once the stop is over.
TEST(StopSignals, ASecondSignalDoesNotKillTheProcessAfterTheStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool during : {true, false}) {
    EXPECT_EXIT(
        {
          {
            std::atomic<bool> acting{false};
            host::StopSignals stop_signals;
            stop_signals.OnStop([&] {
              if (acting.exchange(true)) return;
              std::this_thread::sleep_for(std::chrono::milliseconds(200));
            });
            kill(getpid(), SIGTERM);
            while (!acting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (during) kill(getpid(), SIGTERM);
            stop_signals.OnStop({});
          }
          if (!during) kill(getpid(), SIGTERM);
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          std::exit(0);
        },
        testing::ExitedWithCode(0), "")
        << (during ? "during the stop" : "after it");
  }
}

}  // namespace
