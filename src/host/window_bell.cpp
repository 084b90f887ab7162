// The bell's tone: a tenth of a second of an 800 Hz square wave, queued on the audio device.
#include "host/window_bell.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace basic {
namespace {

constexpr int kSampleRate = 22050;
constexpr int kToneHertz = 800;
constexpr int kToneSamples = kSampleRate / 10;
constexpr int16_t kAmplitude = 6000;  // well below full scale: a bell, not an alarm

std::vector<int16_t> Tone() {
  std::vector<int16_t> samples(kToneSamples);
  constexpr int kHalfPeriod = kSampleRate / kToneHertz / 2;
  for (int i = 0; i < kToneSamples; ++i) {
    samples[i] = (i / kHalfPeriod) % 2 == 0 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
  }
  return samples;
}

// Standard error sent to /dev/null while it lives: the sound libraries print their own lines
// there when a machine has no sound card, and a bell without a device is silence, not an error.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

WindowBell::~WindowBell() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowBell::Open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  unavailable_ = true;
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audio_started_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  // No changes allowed: SDL converts to whatever the device takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) return false;
  unavailable_ = false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowBell::Ring() {
  if (!Open()) return;
  static const std::vector<int16_t> tone = Tone();
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof tone[0]));
}

}  // namespace basic
