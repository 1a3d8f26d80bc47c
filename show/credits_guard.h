#pragma once

#include "machine/dos/short_string.h"

namespace show {

// Whether the credits lines are the ones the program was built with.
bool CreditsIntact(const machine::ShortString<81>& credit, const machine::ShortString<81>& title);

// The start-up check of the built-in credits; ends the program with code 1
// if they were altered.
void CheckCredits();

}  // namespace show
