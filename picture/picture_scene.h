#pragma once

#include <cstdint>

#include "machine/dos/console.h"
#include "machine/dos/short_string.h"

// The 320 x 200 scene: bars, the wobbling picture and the big scroller, until
// a key is waiting; takes that key.
namespace picture {

// The scene's state, kept for the whole scene.
extern std::uint8_t MessageNumber;  // 1..3: which of the scroll messages runs
extern std::uint8_t WobbleMode;     // 1: upper half goes right first; 2: left
extern machine::Real6 WobblePhase;  // radians, 0 .. 6.12 in steps of 0.09
extern std::int16_t WobbleOffset;   // -4..4: this frame's move of the halves
extern std::int16_t ScrollColumn;   // next column of CurrentMessage, from 1
extern machine::ShortString<255> CurrentMessage;

void PictureScene();

// The scene in its two parts: the opening wipe and the still composition,
// then one frame (a retrace wait and the frame's moves) without the key test.
void SetUpPictureScene();
void RunPictureFrame();

}  // namespace picture
