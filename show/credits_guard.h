#pragma once

namespace show {

// The start-up check that the built-in credits are the ones the program was
// built with; ends the program with code 1 if they were altered.
void CheckCredits();

}  // namespace show
