// The manual page and the README list the options the parser takes, each
// under the heading of where it applies, and no other.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "host/option_table.h"

namespace {

std::string Read(const std::string& name) {
  std::ifstream in(std::string(BBSINTRO_SOURCE_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The --options named in `text`, as the reader sees them.
std::set<std::string> Named(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  std::set<std::string> names;
  const std::regex option("--[a-z0-9-]+");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
    names.insert(it->str());
  }
  return names;
}

// Each option a document lists, and whether under its headless heading.
using Listed = std::map<std::string, bool>;

// The tags of the manual page's option lists (the line after each .TP in a
// section whose title ends in OPTIONS).
Listed ManPageOptions(const std::string& page) {
  Listed listed;
  std::istringstream lines(page);
  std::string line, section;
  bool tag = false;
  while (std::getline(lines, line)) {
    if (line.starts_with(".SH ")) section = line.substr(4);
    if (tag && section.ends_with("OPTIONS")) {
      for (const std::string& name : Named(line)) listed[name] = section == "HEADLESS OPTIONS";
    }
    tag = line == ".TP";
  }
  return listed;
}

// The first cells of the README's option tables, under "Running it".
Listed ReadmeOptions(const std::string& readme) {
  Listed listed;
  std::istringstream lines(readme);
  std::string line, section;
  bool headless = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("## ")) section = line;
    if (line.starts_with("#")) headless = line == "### Headless";
    if (section != "## Running it" || !line.starts_with("| `-")) continue;
    for (const std::string& name : Named(line.substr(0, line.find('|', 1)))) {
      listed[name] = headless;
    }
  }
  return listed;
}

TEST(OptionDocs, EachDocumentListsEveryOptionWhereItApplies) {
  const std::pair<const char*, Listed> documents[] = {
      {"data/bbsintro.6", ManPageOptions(Read("data/bbsintro.6"))},
      {"README.md", ReadmeOptions(Read("README.md"))},
  };
  for (const auto& [document, listed] : documents) {
    ASSERT_FALSE(listed.empty()) << document;
    for (const host::OptionRow& row : host::OptionTable()) {
      auto it = listed.find(row.name);
      if (it == listed.end()) {
        ADD_FAILURE() << document << " does not list " << row.name;
        continue;
      }
      // --headless itself heads the headless list.
      const bool headless = row.mode == host::OptionMode::kHeadless;
      EXPECT_EQ(it->second, headless)
          << document << " lists " << row.name << (headless ? " outside" : " under")
          << " its headless options";
    }
    for (const auto& [name, headless] : listed) {
      EXPECT_NE(host::FindOption(name), nullptr)
          << document << " lists " << name << ", which the program does not take";
    }
  }
}

TEST(OptionDocs, HelpShowsEveryOptionOnceWithinEightyColumns) {
  const std::string usage = host::Usage();
  for (const host::OptionRow& row : host::OptionTable()) {
    const std::string entry = std::string("\n  ") + row.name + (row.value ? " " : "");
    const std::size_t at = usage.find(entry + (row.value ? row.value : ""));
    EXPECT_NE(at, std::string::npos) << row.name;
    EXPECT_EQ(usage.find(entry, at + 1), std::string::npos) << row.name;
  }
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
