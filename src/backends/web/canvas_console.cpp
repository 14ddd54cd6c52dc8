#include "backends/web/canvas_console.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "console/palette.h"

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

// The code that canvas_worker.js puts among the keys for Ctrl+S.
constexpr int kSaveRequest = 0x180;

double Seconds(double ms) { return ms / 1000; }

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

CanvasConsole::CanvasConsole(PictureText pictureText) : pictureText_(std::move(pictureText)) {
  std::array<uint8_t, 3 * kPalette.size()> rgb{};
  for (size_t i = 0; i < kPalette.size(); ++i) {
    rgb[i * 3] = kPalette[i].r;
    rgb[i * 3 + 1] = kPalette[i].g;
    rgb[i * 3 + 2] = kPalette[i].b;
  }
  web_send_palette(rgb.data(), static_cast<int>(rgb.size()));
  lastServiceEndMs_ = emscripten_get_now();
  if (const double rate = web_rate(); rate > 0) {
    pointPace_.emplace(static_cast<int64_t>(rate));
    SetPlotBudget(pointPace_->Slice());
  }
}

// Every key joins the console's queues in the order typed, Ctrl+S too.
void CanvasConsole::TakeKeys() {
  for (int key = web_take_key(); key != kNoKey; key = web_take_key()) {
    if (key == kSaveRequest)
      PressSaveKey();
    else
      TypeKey(key);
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

// Nothing can happen while the program waits but a message from the page,
// so the worker sleeps until one comes.
int CanvasConsole::NextKey() {
  waitedSinceService_ = true;
  TakeKeys();
  if (!KeyWaiting()) {
    Present(true);
    web_wait_for_key();
    TakeKeys();
  }
  return TakeTypedKey();
}

int CanvasConsole::Service() {
  const double now = emscripten_get_now();
  if (!waitedSinceService_) servicePace_.Calibrate(Seconds(now - lastServiceEndMs_));
  waitedSinceService_ = false;
  if (servicePace_.FrameDue(Seconds(now))) {
    servicePace_.FrameShown(Seconds(now));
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
  lastServiceEndMs_ = emscripten_get_now();
  return servicePace_.Checks();
}

// The picture goes out only when its turn comes at an event check, as in
// the window: its recipe then leads a replay to this very screen.
void CanvasConsole::SaveScreen() {
  const EncodedPicture picture = EncodePicture(*this, pictureText_);
  if (picture.png.empty())
    web_save_failed();  // the page says so; the program goes on
  else
    web_send_picture(picture.png.data(), static_cast<int>(picture.png.size()));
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
  if (!pointPace_) {
    SetPlotBudget(INT64_MAX);
    return;
  }
  paceDueMs_ = pointPace_->SliceDone(Seconds(emscripten_get_now())) * 1000;
  SetPlotBudget(pointPace_->Slice());
  if (InFastLoop()) {
    WantLoopBoundary();
  } else {
    WaitForPace();
    TakeKeys();
  }
}

// A function key or a save that comes meanwhile ends the wait: it takes
// its turn at the next event check, within a frame at any pace.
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
    if (FunctionKeyPending()) return;  // a function key or a save: served at the next check
  }
}

}  // namespace console
