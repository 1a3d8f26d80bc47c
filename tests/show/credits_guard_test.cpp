/*
 * Checks that the credits guard accepts the built-in lines and rejects altered or exchanged ones,
 * and that the full check returns normally on a virtual machine.
 */
#include "show/credits_guard.h"

#include <gtest/gtest.h>

#include "resources/resources.h"
#include "tests/support/virtual_pc.h"

namespace {

TEST(CreditsGuard, AcceptsTheBuiltInCreditsOnly) {
  EXPECT_TRUE(show::CreditsIntact(resources::CreditLine, resources::TitleLine));

  machine::ShortString<81> credit = resources::CreditLine;
  credit.chars[5] ^= 0x01;
  EXPECT_FALSE(show::CreditsIntact(credit, resources::TitleLine)) << "one character changed";

  machine::ShortString<81> title = resources::TitleLine;
  // The characters stay as they were; only the length tells this title apart.
  title.length = static_cast<std::uint8_t>(title.length - 1);
  EXPECT_FALSE(show::CreditsIntact(resources::CreditLine, title)) << "shortened";

  EXPECT_FALSE(show::CreditsIntact(resources::TitleLine, resources::CreditLine)) << "swapped";
}

class CreditsCheck : public testing_support::VirtualPcTest {};

TEST_F(CreditsCheck, LetsTheBuiltInCreditsPass) {
  // A ProgramEnd thrown here would escape the body and fail the test.
  show::CheckCredits();  // does not end the program
}

}  // namespace
