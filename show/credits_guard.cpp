#include "show/credits_guard.h"

#include <cstdio>

#include "machine/console.h"
#include "resources/resources.h"

namespace show {

void CheckCredits() {
  if (resources::DigestOfCredits(resources::CreditLine, resources::TitleLine) !=
      resources::CreditsDigest) {
    std::fputs("bbsintro: the built-in credits were altered\n", stderr);
    machine::EndProgram(1);
  }
}

}  // namespace show
