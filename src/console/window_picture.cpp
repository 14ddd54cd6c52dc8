/*
 * Shows a composed screen picture on an SDL window surface, either enlarged by a whole-number
 * factor with each pixel written directly or, when no such factor fits or the surface is not
 * 32-bit, drawn at its own size into a private frame that SDL stretches onto the surface. Redraw
 * must come first: it takes the surface, chooses the layout, maps the palette into the surface
 * format and paints everything. Update then sends only the rectangle that changed since the last
 * shown frame. Release drops both surface pointers.
 */
#include "console/window_picture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "console/palette.h"

namespace console {
namespace {

// A full-height change goes out in four bands, or five if the height is not a multiple of four.
constexpr int kBandRows = kScreenHeight / 4;  // screen rows sent at once

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

}  // namespace

bool WindowPicture::Redraw(SDL_Window* window, const Screen& screen) {
  target_ = SDL_GetWindowSurface(window);
  if (target_ == nullptr) return false;
  Layout();
  // The colours are mapped again on every Redraw because a new surface may have a different pixel
  // format.
  for (size_t i = 0; i < colours_.size(); ++i) {
    const Rgb c = kPalette[i];
    colours_[i] = SDL_MapRGB(target_->format, c.r, c.g, c.b);
  }
  // The black fill paints the border outside fitted_; Draw only covers fitted_.
  SDL_FillRect(target_, nullptr, SDL_MapRGB(target_->format, 0, 0, 0));
  picture_.Compose(screen);
  Draw(Rect{0, 0, kScreenWidth, kScreenHeight});
  picture_.MarkShown();
  return SDL_UpdateWindowSurface(window) == 0;
}

bool WindowPicture::Update(SDL_Window* window, const Screen& screen, const std::function<void()>& between) {
  if (target_ == nullptr) return false;
  picture_.Compose(screen);
  const Rect area = picture_.Changed();
  if (area.Empty()) return true;
  // DrawShrunk always redraws the whole picture, so the changed area is ignored here.
  if (scale_ == 0) {
    const SDL_Rect onWindow = ToSdl(Draw(Rect{0, 0, kScreenWidth, kScreenHeight}));
    picture_.MarkShown();
    return SDL_UpdateWindowSurfaceRects(window, &onWindow, 1) == 0;
  }
  // The display may take a while to copy a large change; in bands, keys
  // are taken in between.
  for (int top = area.y; top < area.y + area.h; top += kBandRows) {
    // `between` runs before every band except the first, so it never runs for a change of one
    // band.
    if (top > area.y) between();
    const SDL_Rect onWindow = ToSdl(Draw(Rect{area.x, top, area.w, std::min(kBandRows, area.y + area.h - top)}));
    // On failure this returns before MarkShown is called.
    if (SDL_UpdateWindowSurfaceRects(window, &onWindow, 1) != 0) return false;
  }
  picture_.MarkShown();
  return true;
}

void WindowPicture::Release() {
  if (frame_ != nullptr) SDL_FreeSurface(frame_);
  frame_ = nullptr;
  target_ = nullptr;  // owned by the window
}

// A whole-number zoom where the screen fits and the surface holds 32-bit
// pixels; otherwise (scale_ 0) SDL shrinks or converts the picture.
void WindowPicture::Layout() {
  // For example, a surface 2.5 screens wide and 2.2 screens high gives a zoom of 2, centred with
  // the leftover pixels split evenly on each side.
  const int whole = std::min(target_->w / kScreenWidth, target_->h / kScreenHeight);
  // Draw writes each pixel as a uint32_t, so the whole-number zoom is only used on 4-byte
  // surfaces.
  if (whole >= 1 && target_->format->BytesPerPixel == 4) {
    scale_ = whole;
    fitted_ = Rect{(target_->w - kScreenWidth * whole) / 2, (target_->h - kScreenHeight * whole) / 2,
                   kScreenWidth * whole, kScreenHeight * whole};
    return;
  }
  scale_ = 0;
  int w = target_->w, h = target_->h;
  // If the surface is narrower in proportion than the screen, the height is cut to match the
  // width; otherwise the width is cut to match the height.
  if (w * kScreenHeight < h * kScreenWidth)
    h = w * kScreenHeight / kScreenWidth;
  else
    w = h * kScreenWidth / kScreenHeight;
  fitted_ = Rect{(target_->w - w) / 2, (target_->h - h) / 2, w, h};
  // The frame is created once and kept through later layouts until Release frees it.
  if (frame_ == nullptr)
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
}

// Puts `area` of the composed picture on the surface; returns where it
// went in window pixels.
Rect WindowPicture::Draw(const Rect& area) {
  if (scale_ == 0) {
    DrawShrunk();
    return fitted_;
  }
  const std::vector<uint8_t>& composed = picture_.pixels();
  if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
  const size_t rowBytes = static_cast<size_t>(area.w * scale_) * sizeof(uint32_t);
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint8_t* row =
        static_cast<uint8_t*>(target_->pixels) + static_cast<ptrdiff_t>(fitted_.y + y * scale_) * target_->pitch;
    auto* out = reinterpret_cast<uint32_t*>(row) + fitted_.x + area.x * scale_;
    const uint8_t* in = &composed[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(area.x)];
    uint32_t* p = out;
    for (int x = 0; x < area.w; ++x) {
      // Masking the index keeps it inside the 16 mapped colours.
      const uint32_t colour = colours_[in[x] & 15u];
      for (int k = 0; k < scale_; ++k) *p++ = colour;
    }
    // Each surface row is filled once, then copied into the next scale_ - 1 rows.
    for (int k = 1; k < scale_; ++k)
      std::memcpy(
          row + static_cast<ptrdiff_t>(k) * target_->pitch + static_cast<ptrdiff_t>(fitted_.x + area.x * scale_) * 4,
          out, rowBytes);
  }
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
  // For example, with area.x 10, scale_ 2 and fitted_.x 40, the returned rectangle starts at
  // window x 60.
  return Rect{fitted_.x + area.x * scale_, fitted_.y + area.y * scale_, area.w * scale_, area.h * scale_};
}

void WindowPicture::DrawShrunk() {
  // If the frame could not be created, nothing is drawn.
  if (frame_ == nullptr) return;
  const std::vector<uint8_t>& composed = picture_.pixels();
  SDL_LockSurface(frame_);
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame_->pixels) + static_cast<ptrdiff_t>(y) * frame_->pitch);
    const uint8_t* in = &composed[static_cast<size_t>(y) * kScreenWidth];
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb c = PaletteColour(in[x]);
      // Pixels are packed as ARGB8888 with full alpha, matching the format the frame was created
      // with.
      out[x] = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
  }
  SDL_UnlockSurface(frame_);
  SDL_Rect destination = ToSdl(fitted_);
  SDL_BlitScaled(frame_, nullptr, target_, &destination);
}

}  // namespace console
