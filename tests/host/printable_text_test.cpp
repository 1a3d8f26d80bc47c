#include "host/printable_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, EscapesWhatWouldGarbleTheTerminalAndKeepsText) {
  const std::pair<std::string, std::string> cases[] = {
      {"unknown key 'space'", "unknown key 'space'"},
      {"caf\xC3\xA9 \xE2\x96\xA0 \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x96\xA0 \xF0\x9F\x8E\xB5"},
      {"\x1B[2J\x07", "\\x1B[2J\\x07"},
      {"a\tb\rc\x7F", "a\\x09b\\x0Dc\\x7F"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"\xFF\xFE", "\\xFF\\xFE"},
      {"\xC3", "\\xC3"},                    // cut short
      {"\xC3(", "\\xC3("},                  // not followed by a continuation
      {"\xC0\xAF", "\\xC0\\xAF"},           // overlong /
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xC2\x9B"
       "1m",
       "\\xC2\\x9B1m"},                              // the C1 escape that starts a sequence
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond Unicode
  };
  for (const auto& [text, printable] : cases) EXPECT_EQ(host::PrintableText(text), printable);
}

}  // namespace
