#pragma once

namespace show {

// The program's main routine, from start-up to the credits; ends the program
// through EndProgram and never returns.
[[noreturn]] void ShowSequence();

// FadeOutSong, half a second of the dip, then silence.
void EndSong();

}  // namespace show
