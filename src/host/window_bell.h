// The bell of the window front-end: a short tone through SDL audio, the device opened at the
// first bell; where there is no audio device the bell is silent.
#pragma once

#include <SDL.h>

namespace basic {

class WindowBell {
 public:
  WindowBell() = default;
  ~WindowBell();
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;

  // Starts the tone, cutting short one still sounding.
  void Ring();

 private:
  // Opens the audio device; false when there is none.
  bool Open();

  SDL_AudioDeviceID device_ = 0;
  bool audio_started_ = false;  // SDL's audio part is up
  bool unavailable_ = false;    // no device could be opened: the bell stays silent
};

}  // namespace basic
