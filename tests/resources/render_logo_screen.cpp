// Draws a logo screen as the show's text mode shows it and writes the picture
// as a PNG: the colour-code writer on a window cleared in light grey on black,
// rendered as the monitor shows text, without the cursor. A screen given as
// ANSI art (.ans) or a .bin screen is converted first, as a content pack's
// is. The converters' tests hold it against what an independent ANSI
// renderer draws.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/display/frame_renderer.h"
#include "host/outputs/png_writer.h"
#include "logo/colour_code_writer.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/pc.h"
#include "resources/pack/ansi_art.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: render_logo_screen SCREEN.cct|ART.ans|ART.bin OUTPUT.png\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::vector<std::uint8_t> text((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
  if (!file.good() && !file.eof()) {
    std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
    return 1;
  }
  const std::string name = argv[1];
  if (name.ends_with(".ans") || name.ends_with(".bin")) {
    const resources::Art art = name.ends_with(".bin") ? resources::ReadBinArt("art", text)
                                                      : resources::ReadAnsiArt("art", text);
    const resources::ColourCoded coded = resources::ToColourCoded("art", art.rows);
    for (const auto* problems : {&art.problems, &coded.problems}) {
      for (const resources::Problem& problem : *problems) {
        std::fprintf(stderr, "%s: %s\n", argv[1], resources::Describe(problem).c_str());
      }
    }
    if (!art.problems.empty() || !coded.problems.empty()) return 1;
    text = coded.text;
  }
  machine::Pc pc{machine::Pc::TimeBase::kVirtual};
  machine::PcScope scope{pc};
  machine::SetVideoMode(3);
  machine::SetBackground(0);
  machine::SetForeground(7);
  logo::WriteColourCoded(text);

  machine::Frame frame;
  pc.vga().Capture(frame);
  frame.cursor_start = 0x20;  // the cursor is the console's, not the art's
  host::RgbImage image;
  host::RenderFrame(frame, image);
  const host::Result<> written = host::WritePng(argv[2], image);
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
