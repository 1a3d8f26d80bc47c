/*
 * Reports a failure on stderr and returns its exit code together.
 */
#include "host/failure.h"

#include <cstdio>

namespace host {

int Fail(const std::string& message) {
  std::fprintf(stderr, "bbsintro: %s\n", message.c_str());
  return kFailed;
}

}  // namespace host
