// What the program's worker and the page tell each other in numbers. The
// page's copy, protocol.js, is written from this header and the ones it
// names (tools/make_protocol.cpp), so that the two cannot drift apart.
#pragma once

namespace backends {

// Requests of the page that take their place among the keys (in the
// worker's queue of keys, canvas_worker.js), so that they act after the
// keys typed before them: Ctrl+S, a picture or link to open (waiting in a
// queue of its own), Share, and a poster (its settings waiting beside it).
constexpr int kSaveRequest = 0x180;
constexpr int kOpenRequest = 0x181;
constexpr int kShareRequest = 0x182;
constexpr int kPosterRequest = 0x183;

// What a waiting opening holds: a picture's bytes or a link in UTF-8.
constexpr int kOpeningPicture = 1;
constexpr int kOpeningLink = 2;

// What the screen asks of the user now, for the page's notice line and
// its screen reader's text (canvas_console.h, ScreenAsks): the program's
// own screens, told apart by the front end that knows them.
constexpr int kAsksNothing = 0;     // nothing the page words: the usual line
constexpr int kAsksMenu = 1;        // the main menu's choice
constexpr int kAsksSelection = 2;   // a demo on the selection grid
constexpr int kAsksCount = 3;       // the number of maps, 1 to 5
constexpr int kAsksField = 4;       // one value of the coefficient form
constexpr int kAsksStartPoint = 5;  // the start point x,y
constexpr int kAsksDrawing = 6;     // it draws: the function keys act

// The coefficient form's values of a map, in the order it asks for them.
constexpr int kFieldsPerMap = 6;

// The languages the worker is told to show the screen in.
constexpr int kLanguageJapanese = 0;
constexpr int kLanguageEnglish = 1;

}  // namespace backends
