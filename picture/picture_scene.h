#pragma once

namespace picture {

// The 320 x 200 scene: bars, the wobbling picture and the big scroller, until
// a key is waiting; takes that key.
void PictureScene();

}  // namespace picture
