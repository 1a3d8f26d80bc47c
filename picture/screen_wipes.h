#pragma once

// The show's three transitions in the 320 x 200 x 256 mode, like a picture
// tube switching on and off.
namespace picture {

void OpeningWipe();
void ClosingWipe();
void WhiteClosingWipe();

}  // namespace picture
