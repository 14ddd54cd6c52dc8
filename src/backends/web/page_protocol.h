// What the program's worker and the page tell each other in numbers. The
// page's copy, protocol.js, is written from this header and the ones it
// names (tools/make_protocol.cpp), so that the two cannot drift apart.
#pragma once

// What the screen asks (kAsks...), which the window shares.
#include "backends/screen_asks.h"

namespace backends {

// Requests of the page that take their place among the keys (in the
// worker's queue of keys, canvas_worker.js), so that they act after the
// keys typed before them: Ctrl+S, a picture, link or file of sets to open
// (waiting in a queue of its own), Share, Export (the set on screen as a
// .ifs file), a poster (its settings waiting beside it) and an edit of the
// maps or the view (its kind and numbers waiting beside it, console/edit.h).
constexpr int kSaveRequest = 0x180;
constexpr int kOpenRequest = 0x181;
constexpr int kShareRequest = 0x182;
constexpr int kExportRequest = 0x183;
constexpr int kPosterRequest = 0x184;
constexpr int kEditRequest = 0x185;

// What a waiting opening holds: a picture's bytes, a link in UTF-8, or the
// text of a .ifs file of sets.
constexpr int kOpeningPicture = 1;
constexpr int kOpeningLink = 2;
constexpr int kOpeningSets = 3;

// The languages the worker is told to show the screen in.
constexpr int kLanguageJapanese = 0;
constexpr int kLanguageEnglish = 1;

}  // namespace backends
