// Where the show in the window stands: what each end of the program leads
// to, the run's exit code, and a close that comes between two rounds.
#include <gtest/gtest.h>

#include <optional>

#include "host/window/show_state.h"

namespace {

using Stage = host::ShowState::Stage;
using Reason = machine::ProgramEnd::Reason;

// Whether the machine has been switched off: its next wait ends the program.
bool SwitchedOff(machine::Pc& pc) {
  // A machine that is switched off throws ProgramEnd out of its wait, so the wait has to be made
  // to find out. A wait that returns means that it is still on.
  try {
    pc.SleepFor(machine::kNanosPerMs);
  } catch (const machine::ProgramEnd& end) {
    return end.reason == Reason::kPowerOff;
  }
  return false;
}

// One round of the show: the options, how the program ended, what was asked of the window, and
// what must follow.
struct Case {
  const char* name;
  bool loop, exit_at_end;
  machine::ProgramEnd end;
  bool quit, click, close;  // asked of the window before the round ends
  Stage waits_in;
  std::optional<int> run_exits;  // none: the show starts again
};

// 255 is the exit code of a run cut short. With --loop, a break gives 255 even though the program
// itself ended with 0, while a close in the held credits keeps the 0.
const Case kCases[] = {
    {"an exit waits at the prompt", false, false, {0}, false, false, false, Stage::kAtPrompt, 0},
    {"its code stays", false, false, {3}, false, true, false, Stage::kAtPrompt, 3},
    {"--exit-at-end", false, true, {0}, false, false, false, Stage::kPlaying, 0},
    {"a break leaves no prompt", false, false, {0}, true, false, false, Stage::kPlaying, 0},
    {"a close during the show",
     false,
     false,
     {255, Reason::kPowerOff},
     false,
     false,
     true,
     Stage::kPlaying,
     255},
    {"--loop holds the credits",
     true,
     false,
     {0},
     false,
     false,
     false,
     Stage::kHoldingCredits,
     std::nullopt},
    {"--loop broken", true, false, {0}, true, false, false, Stage::kHoldingCredits, 255},
    {"--loop closed in the credits",
     true,
     false,
     {0},
     false,
     false,
     true,
     Stage::kHoldingCredits,
     0},
    {"--loop closed in the show",
     true,
     false,
     {255, Reason::kPowerOff},
     false,
     false,
     true,
     Stage::kPlaying,
     255},
};

// Takes each case through a whole round in the order ShowState is used: StartRound, a break if
// any, ProgramEnded, a click or close, RoundEnded, and then RunEnd for the result.
TEST(ShowState, EachEndLeadsToItsWaitAndExitCode) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host::Options options;
    options.loop = c.loop;
    options.exit_at_end = c.exit_at_end;
    host::ShowState state(options);
    machine::Pc pc(machine::Pc::TimeBase::kVirtual);
    state.StartRound(pc);
    EXPECT_EQ(state.stage(), Stage::kPlaying);
    if (c.quit) state.AskToQuit();
    EXPECT_EQ(state.ProgramEnded(c.end), c.waits_in);
    // A break before the credits ends their hold as soon as it starts.
    if (c.waits_in != Stage::kPlaying) {
      // At the start of a wait only an earlier break during a loop may already end it. The prompt
      // must still be holding, or the click below would prove nothing.
      EXPECT_EQ(state.Leaving(), c.quit && c.waits_in == Stage::kHoldingCredits);
    }
    if (c.click) {
      state.Click();
      EXPECT_TRUE(state.Leaving()) << "a click leaves the prompt";
    }
    if (c.close) state.Close();
    state.RoundEnded();
    EXPECT_EQ(state.stage(), Stage::kEnded);
    const std::optional<machine::ProgramEnd> end = state.RunEnd();
    // No value means that another round follows, so this has to match before the code is compared.
    ASSERT_EQ(end.has_value(), c.run_exits.has_value());
    if (end) {
      EXPECT_EQ(end->code, *c.run_exits);
    }
  }
}

TEST(ShowState, AClickBeforeThePromptOrABreakAtItDoesNotLeaveIt) {
  host::ShowState state{host::Options{}};
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  state.StartRound(pc);
  // A click during the show must not be remembered, or the prompt would be gone as soon as it
  // appeared.
  state.Click();
  ASSERT_EQ(state.ProgramEnded({0}), Stage::kAtPrompt);
  EXPECT_FALSE(state.Leaving());
  state.AskToQuit();
  EXPECT_FALSE(state.Leaving()) << "the break goes to the machine's keyboard";
}

TEST(ShowState, ABreakEndsTheHeldCredits) {
  host::Options options;
  options.loop = true;
  host::ShowState state(options);
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  state.StartRound(pc);
  ASSERT_EQ(state.ProgramEnded({0}), Stage::kHoldingCredits);
  // Checked before the break as well, so that the later true can only come from AskToQuit.
  EXPECT_FALSE(state.Leaving());
  state.AskToQuit();
  EXPECT_TRUE(state.Leaving());
}

TEST(ShowState, ACloseSwitchesOffTheRoundsMachineAndTheNextOne) {
  host::ShowState state{host::Options{}};
  machine::Pc first(machine::Pc::TimeBase::kVirtual);
  state.StartRound(first);
  state.Close();
  EXPECT_TRUE(SwitchedOff(first));
  // Tells the state that the first machine is done with before another takes its place. The close
  // itself must outlast this, as the next round shows.
  state.RoundGone();
  machine::Pc second(machine::Pc::TimeBase::kVirtual);
  // The new machine is still on here, which proves that it is StartRound, remembering the close,
  // that switches it off.
  EXPECT_FALSE(SwitchedOff(second));
  state.StartRound(second);
  EXPECT_TRUE(SwitchedOff(second)) << "a round started after the close";
}

}  // namespace
