// bbsintro: a bulletin-board intro on an emulated PC, in a window or headless.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/content_pack.h"
#include "host/headless/headless.h"
#include "host/option_table.h"
#include "host/options.h"
#include "host/printable_text.h"
#include "host/window/window.h"

namespace {

// --help and --version: the text on stdout, and a word if it could not go.
int Print(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "bbsintro: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe on standard output, or an encoder that has gone, makes a
  // write fail, which is told and ends the run with exit code 1; the signal
  // would end it at once, with outputs unfinished.
  std::signal(SIGPIPE, SIG_IGN);
  auto parsed = host::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed) {
    std::fprintf(stderr, "bbsintro: %s\n", host::PrintableText(parsed.error()).c_str());
    return 2;
  }
  const host::Options& options = *parsed;
  if (options.help) return Print(host::Usage());
  if (options.version) return Print("bbsintro " BBSINTRO_VERSION "\n");
  if (!options.check_content.empty()) return host::CheckContent(options.check_content);
  if (!options.content.empty()) {
    if (const int refused = host::UseContent(options.content)) return refused;
  }
  return options.headless ? host::RunHeadless(options) : host::RunWindow(options);
}
