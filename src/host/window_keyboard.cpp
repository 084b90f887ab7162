// The window's events: keys, text, resizing, full screen, the screenshot key and closing.
#include "host/window_keyboard.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>

#include "host/png_picture.h"
#include "host/window_keys.h"
#include "platform/graphics_planes.h"
#include "platform/screen_picture.h"

namespace basic {
namespace {

// How long a wait for an event sleeps before it looks for a stop signal again.
constexpr int kWaitMilliseconds = 100;
constexpr int kMostScreenshots = 999;

// The first name basic-001.png, basic-002.png, ... that is not taken, or empty when all are.
std::string FreeScreenshotName() {
  for (int n = 1; n <= kMostScreenshots; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "basic-%03d.png", n);
    struct stat status {};
    if (lstat(name, &status) != 0) return name;
  }
  return "";
}

}  // namespace

WindowKeyboard::WindowKeyboard(WindowDisplay& display, Machine& machine,
                               std::optional<ScriptKeys> script, const StopSignals& stop)
    : HeldKeyboard([&machine](uint16_t key) { machine.keyboard().Push(key); }, std::move(script),
                   stop),
      display_(display),
      machine_(machine) {}

bool WindowKeyboard::ReadDeviceKey(bool wait, uint16_t* key) {
  for (;;) {
    stop().EndSessionIfStopped();
    if (!pending_.empty()) {
      *key = pending_.front();
      pending_.pop_front();
      return true;
    }
    SDL_Event event;
    if (wait ? SDL_WaitEventTimeout(&event, kWaitMilliseconds) == 0 : SDL_PollEvent(&event) == 0) {
      if (!wait) return false;
      continue;
    }
    Handle(event);
  }
}

void WindowKeyboard::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window is SYSTEM: the files are closed on the way out.
      throw SessionEnd{0};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw SessionEnd{0};
      display_.Redraw(true);
      return;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_F11) {
        display_.ToggleFullScreen();
      } else if (key == SDLK_F12) {
        SaveScreenshot();
      } else if (std::optional<uint16_t> word = TranslateWindowKey(key, event.key.keysym.mod)) {
        pending_.push_back(*word);
      }
      return;
    }
    case SDL_TEXTINPUT:
      if (!TypesText(SDL_GetModState())) return;
      for (uint16_t word : TranslateWindowText(event.text.text)) pending_.push_back(word);
      return;
    default:
      return;
  }
}

void WindowKeyboard::SaveScreenshot() {
  const std::string name = FreeScreenshotName();
  std::string error = "no free name basic-NNN.png is left";
  if (!name.empty() && WritePngPicture(name, ScreenPicture(machine_.video(), machine_.memory()),
                                       GraphicsPlanes::kWidth, GraphicsPlanes::kHeight, &error)) {
    display_.SetStatus("picture saved as " + name);
    return;
  }
  std::fprintf(stderr, "basic: %s\n", error.c_str());
  display_.SetStatus(error);
}

}  // namespace basic
