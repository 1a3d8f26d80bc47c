#pragma once

#include <string>

// A content pack for the show, from --content and --check-content.
namespace host {

// Lists where each item comes from with the pack and every problem in it, on
// stdout; 0 when it has none, 2 when it has any.
int CheckContent(const std::string& pack);

// Puts the pack's items in place of ours before the show starts; 0, or 2
// after telling every problem on stderr.
int UseContent(const std::string& pack);

}  // namespace host
