#pragma once

#include <cstdint>

// The text-mode scene: both logo screens lie one above the other in text
// memory and the display glides between them by the CRTC's start address and
// preset row scan, scan line by scan line.
namespace logo {

// Scan lines from the top of text-memory row 0 to the top of the display:
// 0 shows LogoScreenB, 496 the copy of LogoScreenA 31 rows further down.
extern std::uint16_t ScrollPosition;
// Added to ScrollPosition once a frame: +4 or -4.
extern std::int16_t ScrollStep;

// LogoScreenA drawn and copied 31 rows down, LogoScreenB drawn over the
// window, the cursor left at column 10, row 15.
void DrawLogoScreens();

// Draws, fades in, glides down and back with a second's rest at each end
// until a key is waiting, then fades out. The key stays in the buffer.
void LogoScene();

}  // namespace logo
