// bbsintro: a bulletin-board intro on an emulated PC, in a window or headless.
#include <csignal>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "host/headless/headless.h"
#include "host/options.h"
#include "host/window/window.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output, or an encoder that has gone, makes a
  // write fail, which is told and ends the run with exit code 1; the signal
  // would end it at once, with outputs unfinished.
  std::signal(SIGPIPE, SIG_IGN);
  auto parsed = host::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (auto* error = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "bbsintro: %s\n", error->c_str());
    return 2;
  }
  const host::Options& options = std::get<host::Options>(parsed);
  if (options.help) {
    std::fputs(host::kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::puts("bbsintro " BBSINTRO_VERSION);
    return 0;
  }
  return options.headless ? host::RunHeadless(options) : host::RunWindow(options);
}
