// SDL for the life of a window session, and the session's wiring.
#include "host/window_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "host/poll_timer.h"
#include "host/window_display.h"
#include "host/window_keyboard.h"
#include "platform/machine.h"

namespace basic {
namespace {

constexpr int kUsageStatus = 2;

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The SDL video drivers to try: the windowing systems the environment names a display of (an
// SDL_VIDEODRIVER of the user's own comes first), so that SDL neither falls back to its
// off-screen driver nor takes over a console.
std::string WindowingDrivers() {
  std::string drivers;
  if (Named("WAYLAND_DISPLAY")) drivers = "wayland";
  if (Named("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
  return drivers;
}

// SDL's video part, started for the life of this object. SDL is told to leave the signals
// alone: the session's own handlers end it with its files closed.
class SdlVideo {
 public:
  SdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const std::string drivers = WindowingDrivers();
    if (drivers.empty() && !Named("SDL_VIDEODRIVER")) {
      SDL_SetError("no display (DISPLAY or WAYLAND_DISPLAY) is named");
      return;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  ~SdlVideo() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  bool started() const { return started_; }

 private:
  bool started_ = false;
};

bool IsWindowingSystem(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

}  // namespace

bool SdlWindowFrontEnd::Available() {
  const SdlVideo video;
  return video.started() && IsWindowingSystem(SDL_GetCurrentVideoDriver());
}

int SdlWindowFrontEnd::Run(Machine& machine, std::optional<ScriptKeys> script,
                           const StopSignals& stop, const std::function<int()>& interpret) {
  const SdlVideo video;
  if (!video.started() || !IsWindowingSystem(SDL_GetCurrentVideoDriver())) {
    std::fprintf(stderr, "basic: cannot open a window: %s; use -i terminal or -i batch\n",
                 video.started() ? "not on a windowing system" : SDL_GetError());
    return kUsageStatus;
  }
  WindowDisplay display(machine.video(), machine.memory());
  if (!display.ok()) {
    std::fprintf(stderr, "basic: %s; use -i terminal or -i batch\n", display.error().c_str());
    return kUsageStatus;
  }
  WindowKeyboard keyboard(display, machine, std::move(script), stop);
  machine.SetScreenHost(&display);
  machine.SetKeyboardHost(&keyboard);
  int status;
  {
    const PollTimer timer(machine.keyboard().poll_work(), WindowKeyboard::kRefreshPeriod);
    status = interpret();
  }
  machine.SetScreenHost(nullptr);
  machine.SetKeyboardHost(nullptr);
  return status;
}

}  // namespace basic
