#pragma once

#include <string>

namespace host {

// The exit code of a run that failed at start-up or on an output.
constexpr int kFailed = 1;

// Tells the user on stderr what went wrong, as one line; returns kFailed.
int Fail(const std::string& message);

}  // namespace host
