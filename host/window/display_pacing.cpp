#include "host/window/display_pacing.h"

#include <algorithm>

namespace host {
namespace {

// How often the window's display refreshes; 60 Hz where it does not say.
machine::Nanos RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) {
    SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode);
  }
  const int hz = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  return machine::kNanosPerSecond / hz;
}

}  // namespace

DisplayPacing::DisplayPacing(machine::Pc& pc, SDL_Window* window)
    : pc_(pc), refresh_period_(RefreshPeriod(window)) {}

void DisplayPacing::FollowDisplay(bool synced_to_display) {
  pc_.retraces().FollowDisplay(pc_.clock().Now(), refresh_period_);
  follow_refreshes_ = synced_to_display;
}

void DisplayPacing::Present(FramePresenter& presenter, const IndexedPicture& picture) {
  const machine::Nanos before = pc_.clock().Now();
  presenter.Present(picture);
  // Only a present that waited for the display tells when it refreshed;
  // without that the retraces keep to the display's rate on their own.
  const machine::Nanos after = pc_.clock().Now();
  if (follow_refreshes_ && after - before > refresh_period_ / 4) {
    pc_.retraces().FollowDisplay(after, refresh_period_);
  }
}

}  // namespace host
