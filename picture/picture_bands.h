#pragma once

// The picture scene's per-frame moves, done on the bytes the frame buffer
// holds: nothing is redrawn.
namespace picture {

// Both text bands one step left: the lower by one pixel, the upper by two.
void ShiftTextBands();
// The two picture halves sideways by WobbleOffset, in WobbleMode's directions.
void ShiftPictureBands();

}  // namespace picture
