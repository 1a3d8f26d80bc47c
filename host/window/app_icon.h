#pragma once

#include "host/display/indexed_picture.h"

namespace host {

// The program's icon, size x size: the board's initials in bright letters
// between two of the show's bars, on a dark blue screen; drawn on a small
// grid of dots and sharply scaled, so it stays legible from 16 pixels up.
RgbImage AppIcon(int size);

}  // namespace host
