// The window's drawing: the planes' picture as a texture, scaled by whole numbers, and the cursor.
#include "host/window_display.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/png_picture.h"
#include "platform/graphics_planes.h"
#include "platform/screen_picture.h"

namespace basic {
namespace {

// Redraw takes a frame of one colour number per machine pixel from PictureWithCursor, compares it
// with shown_, the frame presented last, and passes a changed one to Present, which expands it to
// ARGB in pixels_, uploads it to the texture and scales that onto the window. The constructor
// makes window, renderer and texture in that order, each needing the one before, so texture_ alone
// tells whether set-up worked, and Redraw does nothing without it.
constexpr int kWidth = GraphicsPlanes::kWidth;
constexpr int kHeight = GraphicsPlanes::kHeight;
// Each machine pixel is twice as tall as it is wide.
constexpr int kShownHeight = 2 * kHeight;
constexpr int kCellSize = 8;
constexpr char kTitle[] = "basic";

// The top byte is full opacity; a table entry of AA, 55, 00 would give 0xFFAA5500. The index is
// not checked here.
uint32_t Argb(int colour) {
  const uint8_t* rgb = kPictureColours[colour];
  return 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
}

}  // namespace

WindowDisplay::WindowDisplay(VideoBios& video, Memory& memory)
    : video_(video), memory_(memory), pixels_(kWidth * kHeight) {
  // Whole-number scales with the nearest pixel keep every machine pixel a sharp rectangle.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The hint has to be set before SDL_CreateTexture, since SDL reads it when a texture is made.
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                             kShownHeight, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kWidth, kHeight);
  }
  // A failure at any of the three steps ends here, because the later steps are skipped and leave
  // texture_ null; SDL_GetError still holds the message of the step that failed.
  if (texture_ == nullptr) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, kWidth, kShownHeight);
  SDL_StartTextInput();
}

// The reverse of creation: destroying a renderer also frees its textures, so the texture must go
// first. The null tests cover a set-up that stopped half way.
WindowDisplay::~WindowDisplay() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

std::vector<uint8_t> WindowDisplay::PictureWithCursor() {
  std::vector<uint8_t> colours = ScreenPicture(video_, memory_);
  if (!video_.cursor_visible()) return colours;
  // The cursor covers the scan lines of its cell that the cursor shape names, in the colour of
  // the cell's text.
  const BiosCursor cursor = video_.GetCursor();
  const uint16_t shape = video_.cursor_shape();
  const int first = std::min((shape >> 8) & 0x0F, kCellSize - 1);
  const int last = std::clamp(shape & 0x0F, first, kCellSize - 1);
  const auto colour = static_cast<uint8_t>(video_.AttributeAt(cursor.row, cursor.column) & 7);
  for (int line = first; line <= last; ++line) {
    uint8_t* row = &colours[(cursor.row * kCellSize + line) * kWidth + cursor.column * kCellSize];
    std::fill(row, row + kCellSize, colour);
  }
  return colours;
}

void WindowDisplay::Redraw(bool force) {
  if (!ok()) return;
  std::vector<uint8_t> colours = PictureWithCursor();
  // shown_ starts empty, so the first call presents even without force.
  if (!force && colours == shown_) return;
  Present(colours);
  shown_ = std::move(colours);
}

void WindowDisplay::Present(const std::vector<uint8_t>& colours) {
  static const auto palette = [] {
    std::array<uint32_t, 8> argb{};
    for (int colour = 0; colour < 8; ++colour) argb[colour] = Argb(colour);
    return argb;
  }();
  // pixels_ is sized once for a full picture, so colours must not be longer; the mask keeps the
  // palette index within its 8 entries.
  std::transform(colours.begin(), colours.end(), pixels_.begin(),
                 [](uint8_t colour) { return palette[colour & 7]; });
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kWidth * sizeof(uint32_t));
  int width = kWidth, height = kShownHeight;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // The smaller ratio wins so that the whole picture fits: 1500 x 900 gives scale 2 and a 1280 x
  // 800 picture at (110, 50). Below 640 x 400 the scale stays 1 and the edges are cut off.
  const int scale = std::max(1, std::min(width / kWidth, height / kShownHeight));
  const SDL_Rect target{(width - kWidth * scale) / 2, (height - kShownHeight * scale) / 2,
                        kWidth * scale, kShownHeight * scale};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowDisplay::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The colours have not changed, only the window's size, so an unforced redraw would be skipped.
  Redraw(true);
}

void WindowDisplay::SetStatus(const std::string& status) {
  const std::string title = status.empty() ? kTitle : std::string(kTitle) + " - " + status;
  SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace basic
