// Writes the program's icon, as the window shows it, for the desktop.
// Usage: make_icon SIZE OUT.png
#include <charconv>
#include <cstdio>
#include <cstring>

#include "host/outputs/png_writer.h"
#include "host/window/app_icon.h"

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 3 ||
      std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), size).ec != std::errc() ||
      size < 16 || size > 1024) {
    std::fputs("usage: make_icon SIZE OUT.png (SIZE from 16 to 1024)\n", stderr);
    return 2;
  }
  const host::Result<> written = host::WritePng(argv[2], host::AppIcon(size));
  if (!written) {
    std::fprintf(stderr, "make_icon: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
