// The GPU presenter, drawn on SDL's software renderer: it uploads only what
// changed, which must show what uploading the whole picture shows.
#include "host/window/gpu_presenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace {

using host::IndexedPicture;

// What a presenter shows after the pictures, one after another.
std::vector<std::uint8_t> Shown(const std::vector<IndexedPicture>& pictures) {
  host::SdlSurface surface(
      SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888));
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  if (!surface) return {};
  host::GpuPresenter presenter(host::SdlRenderer(SDL_CreateSoftwareRenderer(surface.get())));
  for (const IndexedPicture& picture : pictures) presenter.Present(picture);
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  return {pixels, pixels + static_cast<std::size_t>(surface->pitch) * surface->h};
}

TEST(GpuPresenter, WhatChangedIsUploadedAsIfTheWholePictureWere) {
  IndexedPicture first{320, 200, std::vector<std::uint8_t>(320 * 200),
                       {},  1,   std::vector<int>(200, IndexedPicture::kDrawn),
                       {}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x)
      first.dots[y * 320 + x] = static_cast<std::uint8_t>((x / 7 + y / 5) % 16);
  }
  // Colour 20 only in a block of rows 120 to 129.
  for (int y = 120; y < 130; ++y) std::memset(&first.dots[y * 320 + 200], 20, 50);
  for (int i = 0; i < 21 * 3; ++i) first.colours[i] = static_cast<std::uint8_t>(i * 4);

  // Rows 50 to 59 drawn again in columns 10 to 59.
  IndexedPicture second = first;
  second.number = 2;
  std::iota(second.origin.begin(), second.origin.end(), 0);
  second.changed.assign(200, {});
  for (int y = 50; y < 60; ++y) {
    std::memset(&second.dots[y * 320 + 10], 9, 50);
    second.origin[y] = IndexedPicture::kDrawn;
    second.changed[y] = {10, 60};
  }
  // Only colour 20 changed.
  IndexedPicture third = second;
  third.number = 3;
  std::iota(third.origin.begin(), third.origin.end(), 0);
  third.changed.assign(200, {});
  third.colours[20 * 3 + 1] = 0xFF;

  const auto alone = [](IndexedPicture picture) {
    picture.number = 1;
    picture.origin.assign(200, IndexedPicture::kDrawn);
    picture.changed.clear();
    return Shown({picture});
  };
  const std::vector<std::uint8_t> expected = alone(third);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Shown({first, second}), alone(second));
  EXPECT_EQ(Shown({first, second, third}), expected);
  // The same picture again, as for a window uncovered, changes nothing.
  EXPECT_EQ(Shown({first, second, third, third}), expected);
  EXPECT_NE(Shown({first}), expected);
}

}  // namespace
