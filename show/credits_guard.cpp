/*
 * Compares a fresh digest of both credit lines with the stored one. UseItems renews that digest
 * along with the lines, so replaced credits pass too.
 */
#include "show/credits_guard.h"

#include <cstdio>

#include "machine/dos/console.h"
#include "resources/resources.h"

namespace show {

bool CreditsIntact(const machine::ShortString<81>& credit, const machine::ShortString<81>& title) {
  return resources::DigestOfCredits(credit, title) == resources::CreditsDigest;
}

void CheckCredits() {
  if (!CreditsIntact(resources::CreditLine, resources::TitleLine)) {
    std::fputs("bbsintro: the built-in credits were altered\n", stderr);
    machine::EndProgram(1);
  }
}

}  // namespace show
