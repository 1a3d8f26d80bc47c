#pragma once

namespace logo {

// The text-mode scene: two logo screens, faded in, gliding between them until
// a key is waiting; fades out and leaves the key waiting.
void LogoScene();

}  // namespace logo
