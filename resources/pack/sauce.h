#pragma once

#include "resources/checks.h"

// ANSI and BIN art as editors save it: the art, then often the DOS end-of-file
// byte 0x1A, then a SAUCE record (128 bytes from "SAUCE00", with an optional
// block of comments before it) that describes the art and is not drawn.
namespace resources {

// The file without its SAUCE record and comments; the 0x1A before them is
// left for the format's reader to judge.
Bytes WithoutSauce(Bytes file);

}  // namespace resources
