#include "backends/web/canvas_console.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backends/web/page_protocol.h"
#include "console/palette.h"
#include "console/utf8.h"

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
// by row), or none (count 0), and what the program can take now for the
// page's keys and notice line (see WaitHint).
EM_JS(void, web_present, (const uint8_t* pixels, int top, int count, double points, int waiting, int awaited,
                          int functionKeysArmed, int textColumn, int textRow, int asks, int field, int fieldColumn,
                          int fieldRow, int fieldWidth, int besideForm, int refused), {
  ifsdrawSendFrame(count > 0 ? HEAPU8.slice(pixels, pixels + count) : null, top, points, waiting !== 0, {
    awaited: awaited,
    functionKeysArmed: functionKeysArmed !== 0,
    textColumn: textColumn,
    textRow: textRow,
    asks: asks,
    field: field,
    fieldColumn: fieldColumn,
    fieldRow: fieldRow,
    fieldWidth: fieldWidth,
    besideForm: besideForm,
    refused: refused !== 0
  });
});

// The language the page last asked the screen to be shown in
// (kLanguageJapanese or kLanguageEnglish).
EM_JS(int, web_language, (), { return ifsdrawLanguage; });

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
  postMessage({type: 'picture', picture: picture}, [picture.buffer]);
});

// Tells the page that the picture could not be made.
EM_JS(void, web_save_failed, (), { postMessage({type: 'saveFailed'}); });

// Tells the page every reason the program may give, once (`table`: JSON,
// `size` bytes): it words them in its own language.
EM_JS(void, web_send_reasons, (const char* table, int size), {
  postMessage({type: 'reasons', reasons: JSON.parse(new TextDecoder().decode(HEAPU8.slice(table, table + size)))});
});

// Sends the page the screen's text as it is shown, rows of UTF-8 ended by
// newlines (`size` bytes), for its screen reader's copy.
EM_JS(void, web_send_text, (const char* text, int size), {
  var rows = new TextDecoder().decode(HEAPU8.slice(text, text + size)).split('\n');
  rows.pop();
  postMessage({type: 'text', rows: rows});
});

// Sends the palette, 16 colours of 3 bytes, to the page.
EM_JS(void, web_send_palette, (const uint8_t* rgb, int count), {
  postMessage({type: 'palette', palette: Array.from(HEAPU8.subarray(rgb, rgb + count))});
});

// The oldest edit that came from the page (canvas_worker.js, ifsdrawEdits):
// its kind, item, field, x, y and whether it is joined go to `into`, and it
// leaves the queue; 0 when none waits.
EM_JS(int, web_take_edit, (double* into), {
  var edit = ifsdrawEdits.shift();
  if (!edit) return 0;
  HEAPF64.set([edit.kind, edit.item, edit.field, edit.x, edit.y, edit.joined ? 1 : 0], into >> 3);
  return 1;
});

// Tells the page the maps and the view (`values`: editable, count, A B C D
// P Q, the weights and the colours of the five maps, weighted, OX OY RX RY,
// the steps undo and redo can take, the edits refused as running away and
// the map of the last), and how many of the edits it gave the
// program has run.
EM_JS(void, web_send_maps, (const double* values, int count, double editsDone), {
  var v = Array.from(HEAPF64.subarray(values >> 3, (values >> 3) + count));
  var five = function(at) { return v.slice(at, at + 5); };
  postMessage({type: 'maps', editsDone: editsDone, maps: {
    editable: v[0] !== 0, count: v[1], a: five(2), b: five(7), c: five(12), d: five(17), p: five(22), q: five(27),
    weight: five(32), colour: five(37), weighted: v[42] !== 0, ox: v[43], oy: v[44], rx: v[45], ry: v[46],
    undoSteps: v[47], redoSteps: v[48], editsRefused: v[49], refusedMap: v[50]
  }});
});

// clang-format on

namespace backends {

// What the program can take now, for the page's bar and taps: what it
// waits for (nothing while it runs), whether a function key would act, and
// the cell where the last text began (on a grid of items, the highlighted
// one), what the screen asks and whether the last answer was refused.
CanvasConsole::Hint CanvasConsole::WaitHint(bool waiting) const {
  bool armed = false;
  for (int n = 1; n <= console::kFunctionKeys; ++n) armed = armed || FunctionKeyArmed(n);
  const auto [column, row] = LastTextAt();
  const console::Screen& shown = screen();
  const bool refused = waiting && shown.cursorVisible && shown.cursorColour != shown.colour;
  // What it waits for means nothing while it runs: then it draws, or
  // asks nothing.
  ScreenAsks asks;
  if (waiting && asks_)
    asks = asks_(*this);
  else if (armed)
    asks = {kAsksDrawing};
  return {waiting ? static_cast<int>(awaited()) : 0, armed, column, row, asks, refused};
}

CanvasConsole::CanvasConsole(PictureText pictureText, MomentDoors doors, AskReader asks, MapsReader maps)
    : PacedConsole(static_cast<int64_t>(web_rate())),
      pictureText_(std::move(pictureText)),
      doors_(std::move(doors)),
      asks_(std::move(asks)),
      maps_(std::move(maps)) {
  std::array<uint8_t, 3 * console::kPalette.size()> rgb{};
  for (size_t i = 0; i < console::kPalette.size(); ++i) {
    rgb[i * 3] = console::kPalette[i].r;
    rgb[i * 3 + 1] = console::kPalette[i].g;
    rgb[i * 3 + 2] = console::kPalette[i].b;
  }
  web_send_palette(rgb.data(), static_cast<int>(rgb.size()));
  const std::string reasons = console::ReasonTableJson();
  web_send_reasons(reasons.data(), static_cast<int>(reasons.size()));
  lastServiceEnd_ = Now();
}

double CanvasConsole::Now() const { return emscripten_get_now() / 1000; }

void CanvasConsole::HandToBrowser() { web_yield(); }

// Every key joins the console's queues in the order typed, Ctrl+S too.
// The language the page asked for is taken with them: it changes only what
// the screen shows, never what the program does or records.
void CanvasConsole::TakeKeys() {
  if (const int language = web_language(); language != language_) {
    language_ = language;
    ShowIn(language == kLanguageEnglish ? console::Language::kEnglish : console::Language::kJapanese);
  }
  for (int key = web_take_key(); key != console::kNoKey; key = web_take_key()) {
    if (key == kSaveRequest)
      PressSaveKey();
    else if (key == kOpenRequest)
      ++opensWanted_;
    else if (key == kShareRequest)
      shareWanted_ = true;
    else if (key == kExportRequest)
      ExportNow();
    else if (key == kPosterRequest)
      ++postersWanted_;
    else if (key == kEditRequest)
      TakeEdit();
    else
      TypeKey(key);
  }
}

// An edit of the page's goes to the program as one of its commands, in its
// turn among the keys. One of no kind the program has is dropped.
void CanvasConsole::TakeEdit() {
  double v[6] = {};
  if (web_take_edit(v) == 0) return;
  const auto kind = static_cast<int>(v[0]);
  if (kind <= 0 || kind > static_cast<int>(console::EditKind::kWeightsByArea)) return;
  const auto byte = [](double n) { return static_cast<uint8_t>(std::clamp(n, 0.0, 255.0)); };
  // A number beyond a float's range would be recorded as infinite, which no
  // script reads back: it goes in as the largest float of its sign.
  const auto single = [](double n) {
    return static_cast<float>(std::clamp(n, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
  };
  PressEdit({.kind = static_cast<console::EditKind>(kind),
             .item = byte(v[1]),
             .field = byte(v[2]),
             .x = single(v[3]),
             .y = single(v[4]),
             .joined = v[5] != 0});
  ++editsPressed_;
}

// The page hears of the maps and the view when they change, and when the
// program has run the edits it gave: every one has run once no command
// waits in the queue.
void CanvasConsole::SendMaps() {
  if (!maps_) return;
  const MapsShown shown = maps_(*this);
  const double done = FunctionKeyPending() ? editsDone_ : editsPressed_;
  if (mapsToldOnce_ && shown == mapsSent_ && done == editsDone_) return;
  mapsToldOnce_ = true, mapsSent_ = shown, editsDone_ = done;
  std::vector<double> v = {shown.editable ? 1.0 : 0.0, static_cast<double>(shown.count)};
  for (const float* five : {shown.a, shown.b, shown.c, shown.d, shown.p, shown.q, shown.weight})
    v.insert(v.end(), five, five + 5);
  v.insert(v.end(), shown.colour, shown.colour + 5);
  v.insert(v.end(), {shown.weighted ? 1.0 : 0.0, shown.ox, shown.oy, shown.rx, shown.ry,
                     static_cast<double>(shown.undoSteps), static_cast<double>(shown.redoSteps),
                     static_cast<double>(shown.editsRefused), static_cast<double>(shown.refusedMap)});
  web_send_maps(v.data(), static_cast<int>(v.size()), editsDone_);
}

namespace {

// The text grid as the viewer sees it, a line a row, without the blanks
// that end a row.
std::string ShownText(const console::Screen& screen) {
  std::string text;
  for (int row = 0; row < console::kRows; ++row) {
    const size_t start = text.size();
    for (int column = 0; column < console::kColumns; ++column) {
      const console::Cell cell = screen.Shown(column, row);
      if (cell.half == console::Half::kRight) continue;
      text += console::EncodeUtf8(cell.ch == 0 ? U' ' : cell.ch);
    }
    while (text.size() > start && text.back() == ' ') text.pop_back();
    text += '\n';
  }
  return text;
}

}  // namespace

void CanvasConsole::Present(bool waiting) {
  SendMaps();
  picture_.Compose(screen());
  // The page's screen reader reads the text as it is shown, sent again
  // when it changes.
  if (std::string text = ShownText(screen()); text != shownText_) {
    shownText_ = std::move(text);
    web_send_text(shownText_.data(), static_cast<int>(shownText_.size()));
  }
  // A frame goes out also when the picture is the same (the points fall
  // on pixels already set, or a waiting program shows nothing new): the
  // page learns how far the drawing has gone and that the keys were taken.
  const double points = static_cast<double>(PointsPlotted());
  const console::Rect changed = picture_.Changed();
  const Hint hint = WaitHint(waiting);
  const auto present = [&](const uint8_t* rows, int top, int count) {
    web_present(rows, top, count, points, waiting ? 1 : 0, hint.awaited, hint.functionKeysArmed ? 1 : 0,
                hint.textColumn, hint.textRow, hint.asks.what, hint.asks.field, hint.asks.column, hint.asks.row,
                hint.asks.width, hint.asks.besideForm, hint.refused ? 1 : 0);
  };
  if (changed.Empty()) {
    present(nullptr, 0, 0);
    return;
  }
  present(picture_.pixels().data() + static_cast<size_t>(changed.y) * console::kScreenWidth, changed.y,
          changed.h * console::kScreenWidth);
  picture_.MarkShown();
}

// Nothing can happen while the program waits but a message from the page,
// so the worker sleeps until one comes. A change of language is shown and
// the wait goes on: the program takes no extra turn for it, so the keys
// keep their step counts.
int CanvasConsole::NextKey() {
  waitedSinceService_ = true;
  TakeKeys();
  ServeRequests(true);
  while (!KeyWaiting()) {
    const int language = language_;
    Present(true);
    web_wait_for_key();
    TakeKeys();
    ServeRequests(true);
    if (language_ == language) break;
  }
  return TakeTypedKey();
}

int CanvasConsole::Service() {
  const double now = Now();
  const bool polling = waitedSinceService_;  // the program waits for a key, asking between checks
  if (!polling) servicePace_.Calibrate(now - lastServiceEnd_);
  waitedSinceService_ = false;
  if (servicePace_.FrameDue(now)) {
    servicePace_.FrameShown(now);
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
  // An opening hands control to the browser on the way: in a fast loop it
  // waits for the loop's boundary.
  if (InFastLoop() && opensWanted_ > 0)
    WantLoopBoundary();
  else
    ServeRequests(polling);
  lastServiceEnd_ = Now();
  return servicePace_.Checks();
}

// The picture goes out only when its turn comes at an event check, as in
// the window: its recipe then leads a replay to this very screen.
void CanvasConsole::SaveScreen() {
  const auto png = EncodePicture(*this, pictureText_);
  if (!png)
    web_save_failed();  // the page says so; the program goes on
  else
    web_send_picture(png->data(), static_cast<int>(png->size()));
}

void CanvasConsole::LoopBoundary() {
  if (paceDue_ > 0) {
    WaitForPace();
  } else {
    web_yield();
  }
  TakeKeys();
  ServeRequests(false);
}

// The program waits until the next slice is due, at the loop's boundary
// when a fast loop plotted the slice.
void CanvasConsole::WaitForSlice(double due) {
  paceDue_ = due;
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
  const double due = paceDue_;
  paceDue_ = 0;
  if (due <= Now()) {
    web_yield();
    return;
  }
  for (double wait = due - Now(); wait > 0; wait = due - Now()) {
    web_sleep(wait * 1000);
    TakeKeys();
    if (FunctionKeyPending()) return;  // a function key or a save: served at the next check
  }
}

}  // namespace backends
