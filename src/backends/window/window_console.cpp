#include "backends/window/window_console.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "backends/point_pace.h"
#include "backends/window/window_picture.h"
#include "backends/window/x11_workarounds.h"
#include "console/palette.h"
#include "picture/picture_file.h"
#include "picture/screen_dump.h"

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPumpInterval = std::chrono::microseconds(1000);  // while the program draws
constexpr int kWaitTimeoutMs = 10;                               // longest sleep of a program waiting for a key
constexpr size_t kMaxQueuedKeys = 64;
// X11 reports a key pressed again within 2 ms of its release as a repeat
// of the held key. A real repeat comes only after the keyboard's repeat
// delay (hundreds of milliseconds), so a "repeat" this soon after a counted
// press is a fresh tap. The margin is wide because SDL stamps events when
// they are pumped, and a busy machine pumps late.
constexpr Uint32 kTapAsRepeatMs = 100;
constexpr int kMinCheckInterval = 1;
constexpr int kMaxCheckInterval = 1 << 26;
constexpr int kFirstCheckInterval = 1000;

constexpr auto kTitleMessageTime = std::chrono::seconds(4);  // how long the title tells of a save
constexpr const char* kTitle = "ifsdraw";

constexpr int kBandRows = kScreenHeight / 4;  // screen rows sent to the display at once

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// Whether a window manager runs to carry out SDL's request for full screen;
// defined at the end of the file.
bool FullScreenIsCarriedOut(SDL_Window* window);
double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

}  // namespace

struct WindowConsole::Impl {
  SDL_Window* window = nullptr;

  std::deque<int> keys;
  Uint32 lastCountedPress[3] = {0, 0, 0};  // SDL time of F1..F3's last press that counted
  bool quit = false;

  WindowPicture picture;
  SDL_Surface* surface = nullptr;  // the window's, where the picture goes
  SDL_Surface* frame = nullptr;    // the picture at its own size, for SDL to shrink or convert
  bool mustRedraw = true;          // the window needs the whole picture, not just what changed
  // Whether the program may have changed the screen since the last frame.
  // A program that only waits for keys changes nothing, so the waiting
  // window composes nothing either.
  bool activity = true;
  bool gaveKey = false;          // the last NextKey returned a key
  bool coveringDisplay = false;  // full screen made by hand, without a window manager
  SDL_Rect windowedArea{};       // where the window was before that
  Clock::duration frameInterval = std::chrono::microseconds(16667);
  Clock::time_point nextFrame{};

  // Pacing of Service: it wants to be called about every kPumpInterval.
  int checkInterval = kFirstCheckInterval;
  Clock::time_point lastServiceStart{};
  Clock::time_point lastServiceEnd{};
  bool waitedSinceService = true;  // NextKey ran since the last Service

  // Ctrl+S, and the title that tells for a while what became of it
  std::string saveDir;
  std::function<std::vector<TextChunk>(const Console&)> pictureChunks;
  std::optional<Clock::time_point> titleUntil;
  // Ctrl+P, and the title it asks for
  std::function<void(const Console&)> ctrlP;
  std::function<std::string()> titleStatus;
  std::string shownTitle = kTitle;

  std::optional<PointPace> pace;  // --rate

  // Figures for --stats
  Clock::time_point lastPumpEnd{};
  bool pumped = false;
  Clock::duration longestPumpGap{};
  Clock::duration busyTime{};
  int64_t busyFrames = 0;

  ~Impl() {
    if (frame != nullptr) SDL_FreeSurface(frame);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void Open(const WindowOptions& options, const Screen& blank) {
    // SDL falls back to drivers that draw nowhere; without a display and
    // without a driver asked for by name, there is no window to open.
    const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
    if (askedDriver == nullptr && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr)
      throw NoDisplay("DISPLAY is not set");
    TolerateLateWakeups();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (askedDriver == nullptr && (driver == "offscreen" || driver == "dummy"))
      throw NoDisplay("the display could not be opened");
    // On X11 the window's pixels go straight to the server (shared memory
    // where it can), rectangle by rectangle; the default would send every
    // frame whole through an OpenGL texture.
    if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int scale = std::max(1, options.scale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      while (scale > 1 && (kScreenWidth * scale > usable.w || kScreenHeight * scale > usable.h)) --scale;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 240)
      frameInterval = std::chrono::microseconds(1000000 / mode.refresh_rate);

    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                              kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, kScreenWidth / 2, kScreenHeight / 2);
    if (options.fullscreen) ToggleFullscreen();
    SDL_StartTextInput();
    // The first picture costs the most (the server sets up the window's
    // pixels); it is the blank screen, shown before the program starts.
    mustRedraw = !Redraw(blank);
  }

  // --- Keys ---

  void Queue(int key) {
    if (keys.size() < kMaxQueuedKeys) keys.push_back(key);
  }

  // Handles one event; function keys go straight to the console.
  void Handle(const SDL_Event& event, WindowConsole& console) {
    switch (event.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
          quit = true;
        else
          mustRedraw = true;  // exposed, resized, restored: draw it afresh
        break;
      case SDL_TEXTINPUT:
        for (const char* p = event.text.text; *p != '\0'; ++p)
          if (*p >= 32 && *p < 127) Queue(*p);
        break;
      case SDL_KEYDOWN: HandleKeyDown(event.key, console); break;
      default: break;
    }
  }

  void HandleKeyDown(const SDL_KeyboardEvent& key, WindowConsole& console) {
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
      quit = true;
      return;
    }
    if (sym == SDLK_s && (key.keysym.mod & KMOD_CTRL) != 0) {
      if (key.repeat == 0) SaveScreen(console);  // a held Ctrl+S saves once
      return;
    }
    if (sym == SDLK_p && (key.keysym.mod & KMOD_CTRL) != 0) {
      if (key.repeat == 0 && ctrlP) ctrlP(console);
      return;
    }
    switch (sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER: Queue(kKeyReturn); return;
      case SDLK_BACKSPACE: Queue(kKeyBackspace); return;
      case SDLK_RIGHT: Queue(kKeyRight); return;
      case SDLK_LEFT: Queue(kKeyLeft); return;
      case SDLK_UP: Queue(kKeyUp); return;
      case SDLK_DOWN: Queue(kKeyDown); return;
      default: break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F3) {
      // A held function key acts once: its repeats start only after the
      // keyboard's repeat delay. Taps typed at once count one by one.
      Uint32& counted = lastCountedPress[sym - SDLK_F1];
      if (key.repeat != 0 && key.timestamp - counted > kTapAsRepeatMs) return;
      counted = key.timestamp;
      console.PressFunctionKey(static_cast<int>(sym - SDLK_F1) + 1);
      activity = true;
    } else if (sym == SDLK_F11 && key.repeat == 0) {
      ToggleFullscreen();
    }
  }

  void ToggleFullscreen() {
    mustRedraw = true;
    if (coveringDisplay) {
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, windowedArea.w, windowedArea.h);
      SDL_SetWindowPosition(window, windowedArea.x, windowedArea.y);
      coveringDisplay = false;
      return;
    }
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full || FullScreenIsCarriedOut(window)) {
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    // Without a window manager a request for full screen goes unanswered,
    // though SDL would draw for the display's size all the same: the
    // window covers the display itself instead.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) return;
    SDL_GetWindowPosition(window, &windowedArea.x, &windowedArea.y);
    SDL_GetWindowSize(window, &windowedArea.w, &windowedArea.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    coveringDisplay = true;
  }

  // --- Saving the picture ---

  // The screen as it is now, with its recipe, into a new file. The title
  // says where it went or why it could not; nothing stops the program.
  void SaveScreen(const WindowConsole& console) {
    std::string title;
    try {
      const std::vector<TextChunk> chunks = pictureChunks ? pictureChunks(console) : std::vector<TextChunk>{};
      const std::vector<uint8_t> png = EncodePng(console.screen(), chunks);
      const SavedPicture saved =
          png.empty() ? SavedPicture{"", "the picture could not be encoded"} : SavePictureNow(saveDir, png);
      title = saved.path.empty() ? "ifsdraw — 保存できませんでした: " + saved.error
                                 : "ifsdraw — 保存しました: " + saved.path;
    } catch (const std::exception& error) {
      title = std::string("ifsdraw — 保存できませんでした: ") + error.what();
    }
    SDL_SetWindowTitle(window, title.c_str());
    shownTitle = title;
    titleUntil = Clock::now() + kTitleMessageTime;
  }

  // After a save's message, the title the program asks for, or the plain
  // one; set only when it changes.
  void RestoreTitleWhenDue(Clock::time_point now) {
    if (titleUntil && now < *titleUntil) return;
    titleUntil.reset();
    const std::string status = titleStatus ? titleStatus() : "";
    const std::string title = status.empty() ? kTitle : std::string(kTitle) + " — " + status;
    if (title == shownTitle) return;
    SDL_SetWindowTitle(window, title.c_str());
    shownTitle = title;
  }

  // --- The pace of --rate ---

  // Waits until the slice of points just plotted is due, showing frames and
  // taking events meanwhile; a function key cuts the wait short, so that
  // its command is taken at once.
  void WaitForPace(WindowConsole& console) {
    const double due = pace->SliceDone(Seconds(Clock::now()));
    for (;;) {
      const Clock::time_point now = Clock::now();
      RestoreTitleWhenDue(now);
      if (FrameDue(now)) {
        Present(console);
        StartFrameClock(now);
        ++busyFrames;
      }
      if (quit) {
        busyTime += now - lastServiceStart;  // the drawing went on until the window closed
        throw RunEnded{};
      }
      const double left = due - Seconds(now);
      if (left <= 0 || console.FunctionKeyPending()) break;
      const auto untilFrame = std::chrono::ceil<std::chrono::milliseconds>(nextFrame - now).count();
      const long long leftMs = static_cast<long long>(left * 1000) + 1;
      const int timeoutMs =
          static_cast<int>(std::clamp<long long>(std::min<long long>(leftMs, untilFrame), 1, kWaitTimeoutMs));
      SDL_Event event;
      NotePumpStart(Clock::now());
      const bool got = SDL_WaitEventTimeout(&event, timeoutMs) != 0;
      NotePumpEnd();
      if (got) {
        Handle(event, console);
        Pump(console, Clock::now());
      }
    }
    lastServiceEnd = Clock::now();  // waiting is not work: the check interval leaves it out
  }

  // Gaps count while the program draws; a program waiting for a key is
  // pumping all the time it waits.
  void NotePumpStart(Clock::time_point now) {
    if (pumped && !waitedSinceService) longestPumpGap = std::max(longestPumpGap, now - lastPumpEnd);
  }
  void NotePumpEnd() {
    lastPumpEnd = Clock::now();
    pumped = true;
  }

  // Takes every event that has arrived.
  void Pump(WindowConsole& console, Clock::time_point now) {
    NotePumpStart(now);
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(event, console);
    NotePumpEnd();
  }

  // --- Presentation ---

  bool FrameDue(Clock::time_point now) const { return now >= nextFrame; }

  void StartFrameClock(Clock::time_point now) {
    // Keeps a steady rhythm, but never tries to catch up on missed frames.
    nextFrame = now - nextFrame < frameInterval ? nextFrame + frameInterval : now + frameInterval;
  }

  void Present(WindowConsole& console) {
    const bool redraw = mustRedraw;
    mustRedraw = false;  // a pump between bands may ask for it again
    const bool ok = redraw ? Redraw(console.screen()) : Update(console);
    if (!ok) mustRedraw = true;  // a window without a surface gets another try at the next frame
    activity = false;
  }

  // Draws everything afresh, borders included. False when the window has
  // no surface to draw on at the moment.
  bool Redraw(const Screen& screen) {
    surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return false;
    std::array<uint32_t, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
      const Rgb c = kPalette[i];
      colours[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    picture.Layout(surface->w, surface->h, surface->format->BytesPerPixel == 4, colours);
    if (!picture.Zoomed() && frame == nullptr)
      frame = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    picture.Compose(screen);
    DrawPicture(Rect{0, 0, kScreenWidth, kScreenHeight});
    picture.MarkShown();
    return SDL_UpdateWindowSurface(window) == 0;
  }

  // Sends what changed since the last frame, if anything did. False when
  // the window's surface has gone (resized) and wants a Redraw.
  bool Update(WindowConsole& console) {
    if (surface == nullptr) return false;
    const Rect area = picture.Compose(console.screen());
    if (area.Empty()) return true;
    if (!picture.Zoomed()) {
      const SDL_Rect onWindow = ToSdl(DrawPicture(Rect{0, 0, kScreenWidth, kScreenHeight}));
      picture.MarkShown();
      return SDL_UpdateWindowSurfaceRects(window, &onWindow, 1) == 0;
    }
    // The display may take a while to copy a large change; in bands, keys
    // are taken in between.
    for (int top = area.y; top < area.y + area.h; top += kBandRows) {
      if (top > area.y) Pump(console, Clock::now());
      const Rect band{area.x, top, area.w, std::min(kBandRows, area.y + area.h - top)};
      const SDL_Rect onWindow = ToSdl(DrawPicture(band));
      if (SDL_UpdateWindowSurfaceRects(window, &onWindow, 1) != 0) return false;
    }
    picture.MarkShown();
    return true;
  }

  // Puts `area` of the composed picture on the window's surface; returns
  // where it went in window pixels.
  Rect DrawPicture(const Rect& area) {
    if (!picture.Zoomed()) {
      if (frame != nullptr) {
        SDL_LockSurface(frame);
        picture.DrawUnzoomed(PixelRows{static_cast<uint8_t*>(frame->pixels), frame->pitch});
        SDL_UnlockSurface(frame);
        SDL_Rect destination = ToSdl(picture.Fitted());
        SDL_BlitScaled(frame, nullptr, surface, &destination);
      }
      return picture.Fitted();
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const Rect drawn = picture.Draw(area, PixelRows{static_cast<uint8_t*>(surface->pixels), surface->pitch});
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return drawn;
  }

  // --- Pacing ---

  // Scales the number of CheckEvents calls between two Service calls so
  // that they come about every kPumpInterval while the program draws.
  void Calibrate(Clock::duration work) {
    if (work <= Clock::duration::zero()) {
      checkInterval = std::min(kMaxCheckInterval, checkInterval * 4);
      return;
    }
    const double ratio = std::clamp(std::chrono::duration<double>(kPumpInterval) / work, 0.25, 4.0);
    const double next = std::clamp(static_cast<double>(checkInterval) * ratio, static_cast<double>(kMinCheckInterval),
                                   static_cast<double>(kMaxCheckInterval));
    checkInterval = static_cast<int>(next);
  }
};

WindowConsole::WindowConsole(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->Open(options, screen());
  impl_->lastServiceEnd = Clock::now();
  impl_->saveDir = options.saveDir;
  impl_->pictureChunks = options.pictureChunks;
  impl_->ctrlP = options.ctrlP;
  impl_->titleStatus = options.titleStatus;
  if (options.rate > 0) {
    impl_->pace.emplace(options.rate);
    SetPlotBudget(impl_->pace->Slice());
  }
}

WindowConsole::~WindowConsole() = default;

int WindowConsole::NextKey() {
  Impl& w = *impl_;
  // The program ran since the last frame if it was served events or given
  // a key since the last wait.
  if (!w.waitedSinceService || w.gaveKey) w.activity = true;
  w.waitedSinceService = true;
  w.RestoreTitleWhenDue(Clock::now());
  w.Pump(*this, Clock::now());
  if (w.quit) throw RunEnded{};
  if (w.keys.empty() && !FunctionKeyPending()) {
    // Nothing to do but show what changed and sleep until something happens.
    const Clock::time_point now = Clock::now();
    int timeoutMs = kWaitTimeoutMs;
    if (w.activity || w.mustRedraw) {
      if (w.FrameDue(now)) {
        w.Present(*this);
        w.StartFrameClock(now);
      } else {
        const auto untilDue = std::chrono::ceil<std::chrono::milliseconds>(w.nextFrame - now).count();
        timeoutMs = static_cast<int>(std::clamp<long long>(untilDue, 1, kWaitTimeoutMs));
      }
    }
    // A large picture goes out with pumps between its bands, which may
    // have brought something already.
    if (w.keys.empty() && !FunctionKeyPending() && !w.quit) {
      SDL_Event event;
      w.NotePumpStart(Clock::now());
      const bool got = SDL_WaitEventTimeout(&event, timeoutMs) != 0;
      w.NotePumpEnd();
      if (got) {
        w.Handle(event, *this);
        w.Pump(*this, Clock::now());
      }
    }
    if (w.quit) throw RunEnded{};
  }
  // A function key pressed before the queued keys acts before them.
  w.gaveKey = !w.keys.empty() && !FunctionKeyPending();
  if (!w.gaveKey) return kNoKey;
  const int key = w.keys.front();
  w.keys.pop_front();
  return key;
}

int WindowConsole::Service() {
  Impl& w = *impl_;
  const Clock::time_point now = Clock::now();
  const bool busy = !w.waitedSinceService;
  if (busy) {
    w.busyTime += now - w.lastServiceStart;
    w.Calibrate(now - w.lastServiceEnd);
  }
  w.lastServiceStart = now;
  w.RestoreTitleWhenDue(now);
  w.Pump(*this, now);
  if (w.FrameDue(now)) {
    w.Present(*this);
    w.StartFrameClock(now);
    if (busy) ++w.busyFrames;
    w.Pump(*this, Clock::now());  // a key that came while presenting is not kept waiting
  }
  if (w.quit) throw RunEnded{};
  w.waitedSinceService = false;
  w.lastServiceEnd = Clock::now();
  return w.checkInterval;
}

void WindowConsole::PlotBudgetSpent() {
  Impl& w = *impl_;
  // Without --rate the window sets no budget of its own: the initial one of
  // INT64_MAX points is spent only after centuries of drawing; it is simply
  // renewed.
  if (!w.pace) {
    SetPlotBudget(INT64_MAX);
    return;
  }
  // The point is plotted and its step is over: a picture saved during the
  // wait shows it.
  SetStepFinished(true);
  struct Unfinished {
    WindowConsole& console;
    ~Unfinished() { console.SetStepFinished(false); }
  } unfinished{*this};
  w.WaitForPace(*this);
  SetPlotBudget(w.pace->Slice());
}

WindowStats WindowConsole::Stats() const {
  WindowStats stats;
  stats.busySeconds = std::chrono::duration<double>(impl_->busyTime).count();
  stats.busyFrames = impl_->busyFrames;
  stats.longestPumpGapMs = Milliseconds(impl_->longestPumpGap);
  stats.points = PointsPlotted();
  return stats;
}

}  // namespace console

// SDL_syswm.h brings in Xlib, whose headers define short macro names (None,
// Bool, Status, ...) and types (Screen, Display): it comes last, so that no
// code above sees them.
#include <SDL_syswm.h>

namespace console {
namespace {

bool FullScreenIsCarriedOut([[maybe_unused]] SDL_Window* window) {
#if defined(IFSDRAW_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  return WindowManagerAnnounced(info.info.x11.display);
#else
  return true;  // only an X session may run without a window manager
#endif
}

}  // namespace
}  // namespace console
