// The window front-end's screen: the 640 x 200 picture of the planes in an SDL window, each
// machine pixel shown as an integer number of window pixels twice as tall as wide (640 x 400 at
// the least), centred on black when the window is resized or full screen, with the text cursor
// drawn over it as the video BIOS shows and shapes it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/window_bell.h"
#include "platform/host_interfaces.h"
#include "platform/memory.h"
#include "platform/video_bios.h"

namespace basic {

class WindowDisplay : public ScreenHost {
 public:
  // Opens the window; needs SDL's video part started.
  WindowDisplay(VideoBios& video, Memory& memory);
  ~WindowDisplay() override;
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // False (with the reason in error()) when the window could not be opened.
  bool ok() const { return texture_ != nullptr; }
  const std::string& error() const { return error_; }

  void Bell() override { bell_.Ring(); }

  // Shows the picture and the cursor if either changed since they were last shown, or always
  // with `force` (the window was resized or uncovered).
  void Redraw(bool force = false);
  void ToggleFullScreen();
  // A line in the title bar, after the program's name (empty for none).
  void SetStatus(const std::string& status);

 private:
  // The picture's colour numbers with the cursor drawn in, when it is shown.
  std::vector<uint8_t> PictureWithCursor();
  void Present(const std::vector<uint8_t>& colours);

  VideoBios& video_;
  Memory& memory_;
  WindowBell bell_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint8_t> shown_;  // what the window shows now
  std::vector<uint32_t> pixels_;
  std::string error_;
};

}  // namespace basic
