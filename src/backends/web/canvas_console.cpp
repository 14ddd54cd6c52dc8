#include "backends/web/canvas_console.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <vector>

#include "console/compose.h"
#include "console/palette.h"
#include "picture/screen_dump.h"

// The worker's side of the page (canvas_worker.js) holds the keys that came
// by message until the program takes them here. The bodies are JavaScript,
// which the C++ formatter would take apart.
// clang-format off

// The oldest key that came from the page, or -1.
EM_JS(int, web_take_key, (), { return ifsdrawKeys.length > 0 ? ifsdrawKeys.shift() : -1; });

// Sleeps until a key comes from the page, unless one is there already.
EM_ASYNC_JS(void, web_wait_for_key, (), {
  if (ifsdrawKeys.length === 0) await new Promise(function(wake) { ifsdrawWake = wake; });
});

// Hands control to the browser for as long as it has messages to deliver,
// and no longer: a message to itself comes back at once, where a timer
// would be held back by several milliseconds.
EM_ASYNC_JS(void, web_yield, (), {
  await new Promise(function(resume) {
    ifsdrawResume = resume;
    ifsdrawYield.port2.postMessage(0);
  });
});

// Sends a frame to the page: the rows of the composed screen from `top` on
// that changed since the last frame (palette indices, `count` of them, row
// by row), or none (count 0), and what the program can take now (`hint`:
// see WaitHint) for the page's keys.
EM_JS(void, web_present, (const uint8_t* pixels, int top, int count, double points, int waiting, int hint), {
  ifsdrawSendFrame(count > 0 ? HEAPU8.slice(pixels, pixels + count) : null, top, points, waiting !== 0, hint);
});

// Sleeps `ms` milliseconds (for the pace of ?rate), or until a key or a
// save comes from the page.
EM_ASYNC_JS(void, web_sleep, (double ms), {
  await new Promise(function(wake) {
    var timer = setTimeout(function() {
      ifsdrawWake = null;
      wake();
    }, ms);
    ifsdrawWake = function() {
      clearTimeout(timer);
      wake();
    };
  });
});

// The N of ?rate=N in the page's address (passed on to the worker's): a
// whole number from 1 to 10^12, as the window takes; else 0, and the page
// says that it ignored it.
EM_JS(double, web_rate, (), {
  var rate = new URLSearchParams(self.location.search).get('rate');
  return rate !== null && /^[0-9]+$/.test(rate) && Number(rate) >= 1 && Number(rate) <= 1e12 ? Number(rate) : 0;
});

// Whether Ctrl+S came from the page since the last call.
EM_JS(int, web_take_save, (), {
  var wanted = ifsdrawSaveWanted;
  ifsdrawSaveWanted = false;
  return wanted ? 1 : 0;
});

// Sends a saved picture, the bytes of a PNG file, to the page, which
// downloads it.
EM_JS(void, web_send_picture, (const uint8_t* bytes, int size), {
  var picture = HEAPU8.slice(bytes, bytes + size);
  postMessage({picture: picture}, [picture.buffer]);
});

// Tells the page that the picture could not be made.
EM_JS(void, web_save_failed, (), { postMessage({saveFailed: true}); });

// Sends the palette, 16 colours of 3 bytes, to the page.
EM_JS(void, web_send_palette, (const uint8_t* rgb, int count), {
  postMessage({palette: Array.from(HEAPU8.subarray(rgb, rgb + count))});
});

// clang-format on

namespace console {
namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr double kServiceMs = 1.0;  // aimed time between two Service calls while drawing
constexpr size_t kMaxQueuedKeys = 64;
constexpr int kMinCheckInterval = 1;
constexpr int kMaxCheckInterval = 1 << 26;
constexpr int kFirstCheckInterval = 1000;

}  // namespace

// What the program can take now, packed for the page: bits 0-2 the Awaited
// kind while it waits (0 while it runs), bits 3-5 the armed function keys,
// and from bit 8 the cell where the last text began (column + 80 * row).
int CanvasConsole::WaitHint(bool waiting) const {
  int hint = waiting ? static_cast<int>(awaited()) : 0;
  for (int n = 1; n <= 3; ++n)
    if (FunctionKeyArmed(n)) hint |= 1 << (n + 2);
  const auto [column, row] = LastTextAt();
  return hint | (column + kColumns * row) << 8;
}

CanvasConsole::CanvasConsole() : checkInterval_(kFirstCheckInterval) {
  std::array<uint8_t, 3 * kPalette.size()> rgb{};
  for (size_t i = 0; i < kPalette.size(); ++i) {
    rgb[i * 3] = kPalette[i].r;
    rgb[i * 3 + 1] = kPalette[i].g;
    rgb[i * 3 + 2] = kPalette[i].b;
  }
  web_send_palette(rgb.data(), static_cast<int>(rgb.size()));
  lastServiceEndMs_ = emscripten_get_now();
  if (const double rate = web_rate(); rate > 0) {
    pace_.emplace(static_cast<int64_t>(rate));
    SetPlotBudget(pace_->Slice());
  }
}

// Function keys go to the console at once, so that one pressed before
// queued keys acts before them; other keys queue, as many as the window
// would keep.
void CanvasConsole::TakeKeys() {
  if (web_take_save() != 0) {
    saveWanted_ = true;
    ServiceSoon();  // the picture goes at the next event check
  }
  for (int key = web_take_key(); key != kNoKey; key = web_take_key()) {
    if (IsFunctionKey(key))
      PressFunctionKey(key - kKeyF1 + 1);
    else if (keys_.size() < kMaxQueuedKeys)
      keys_.push_back(key);
  }
}

void CanvasConsole::Present(bool waiting) {
  picture_.Compose(screen());
  // A frame goes out also when the picture is the same (the points fall
  // on pixels already set, or a waiting program shows nothing new): the
  // page learns how far the drawing has gone and that the keys were taken.
  const double points = static_cast<double>(PointsPlotted());
  const Rect changed = picture_.Changed();
  const int hint = WaitHint(waiting);
  if (changed.Empty()) {
    web_present(nullptr, 0, 0, points, waiting ? 1 : 0, hint);
    return;
  }
  web_present(picture_.pixels().data() + static_cast<size_t>(changed.y) * kScreenWidth, changed.y,
              changed.h * kScreenWidth, points, waiting ? 1 : 0, hint);
  picture_.MarkShown();
}

int CanvasConsole::NextKey() {
  waitedSinceService_ = true;
  TakeKeys();
  SaveIfWanted();
  if (keys_.empty() && !FunctionKeyPending()) {
    Present(true);
    web_wait_for_key();
    TakeKeys();
    SaveIfWanted();
  }
  if (keys_.empty() || FunctionKeyPending()) return kNoKey;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

int CanvasConsole::Service() {
  const double now = emscripten_get_now();
  if (!waitedSinceService_) Calibrate(now - lastServiceEndMs_);
  waitedSinceService_ = false;
  if (now >= nextFrameMs_) {
    // Keeps a steady rhythm, but never tries to catch up on missed frames.
    nextFrameMs_ = now - nextFrameMs_ < kFrameMs ? nextFrameMs_ + kFrameMs : now + kFrameMs;
    Present(false);
    // A fast loop cannot be suspended: it hands control to the browser at
    // its boundary, at the end of its round.
    if (InFastLoop()) {
      WantLoopBoundary();
    } else {
      web_yield();
      TakeKeys();
    }
  }
  SaveIfWanted();
  lastServiceEndMs_ = emscripten_get_now();
  return checkInterval_;
}

// The picture goes out only here, at an event check (Service, NextKey), as
// in the window: its recipe then leads a replay to this very screen. A
// Ctrl+S taken at a loop's boundary waits for the next check.
void CanvasConsole::SaveIfWanted() {
  if (!saveWanted_) return;
  saveWanted_ = false;
  try {
    const std::vector<uint8_t> png =
        EncodePng(screen(), pictureChunks_ ? pictureChunks_(*this) : std::vector<TextChunk>{});
    if (png.empty()) {
      web_save_failed();
      return;
    }
    web_send_picture(png.data(), static_cast<int>(png.size()));
  } catch (const std::exception&) {
    web_save_failed();  // the page says so; the program goes on
  }
}

void CanvasConsole::LoopBoundary() {
  if (paceDueMs_ > 0) {
    WaitForPace();
  } else {
    web_yield();
  }
  TakeKeys();
}

// Without a pace there is no budget of its own: the initial one is spent
// only after centuries. With one, a slice of points has been plotted: the
// program waits until the next slice is due, at the loop's boundary when a
// fast loop plotted them.
void CanvasConsole::PlotBudgetSpent() {
  if (!pace_) {
    SetPlotBudget(INT64_MAX);
    return;
  }
  paceDueMs_ = pace_->SliceDone(emscripten_get_now() / 1000) * 1000;
  SetPlotBudget(pace_->Slice());
  if (InFastLoop()) {
    WantLoopBoundary();
  } else {
    WaitForPace();
    TakeKeys();
  }
}

// A function key or a save that comes meanwhile ends the wait: it is
// served at the next event check, within a frame at any pace.
void CanvasConsole::WaitForPace() {
  const double due = paceDueMs_;
  paceDueMs_ = 0;
  if (due <= emscripten_get_now()) {
    web_yield();
    return;
  }
  for (double wait = due - emscripten_get_now(); wait > 0; wait = due - emscripten_get_now()) {
    web_sleep(wait);
    TakeKeys();
    if (FunctionKeyPending() || saveWanted_) return;  // both have a service soon
  }
}

// Scales the number of CheckEvents calls between two Service calls so that
// they come about every kServiceMs while the program draws.
void CanvasConsole::Calibrate(double workMs) {
  if (workMs <= 0) {
    checkInterval_ = std::min(kMaxCheckInterval, checkInterval_ * 4);
    return;
  }
  const double ratio = std::clamp(kServiceMs / workMs, 0.25, 4.0);
  checkInterval_ =
      static_cast<int>(std::clamp(static_cast<double>(checkInterval_) * ratio, static_cast<double>(kMinCheckInterval),
                                  static_cast<double>(kMaxCheckInterval)));
}

}  // namespace console
