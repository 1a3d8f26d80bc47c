#pragma once

#include <span>
#include <string>

#include "host/options.h"
#include "host/shared/result.h"

namespace host {

// Where an option applies; the parser refuses it elsewhere, and --help, the
// manual page and the README list it under that heading.
enum class OptionMode {
  kGeneral,   // --help, --version
  kWindow,    // refused with --headless
  kHeadless,  // needs --headless
  kEither,    // window and headless alike
};

// What the parser has gathered so far: the options, and the values that can
// be judged only once every option is known.
struct ParsedOptions {
  Options options;
  std::string key_script;     // judged on the run's frame clock
  std::string video_quality;  // judged against the video's encoder
};

struct OptionRow {
  const char* name;   // "--scale"
  const char* value;  // what --help shows for its value ("N"); nullptr for a switch
  const char* what;   // what a missing value is said to be ("a number")
  OptionMode mode;
  const char* needs;  // another option it goes only with, or nullptr
  int min, max;       // the range of a whole-number value
  const char* help;   // for --help, wrapped there
  // Takes the value (empty for a switch); fails naming what is wrong.
  Result<> (*set)(const OptionRow& row, const std::string& value, ParsedOptions& parsed);
};

// Every option, in the order --help lists them.
std::span<const OptionRow> OptionTable();
const OptionRow* FindOption(std::string_view name);

// --help's text, made from the table.
std::string Usage();

}  // namespace host
