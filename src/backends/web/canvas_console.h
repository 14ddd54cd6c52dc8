// The browser back end. The program runs in a Web Worker: keys come from
// the page by message, and the composed screen goes back to the page, which
// paints it on a canvas. The worker hands control back to the browser once
// a frame while the program draws, and sleeps while it waits for a key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backends/paced_console.h"
#include "backends/picture_saver.h"
#include "backends/screen_asks.h"
#include "backends/service_pace.h"
#include "backends/web/page_protocol.h"
#include "console/compose.h"
#include "console/console.h"
#include "console/expected.h"
#include "picture/png_text.h"
#include "poster/poster.h"

namespace backends {

// A moment to go to, and whether going there is pixel-exact (a long
// session's link goes on from its moment on a fresh plane).
struct MomentOpening {
  console::Prelude prelude;
  bool exact = true;
};

// A file of sets to start again on: the prelude that does so, and the
// reasons its entries left out were left out.
struct SetsOpening {
  console::Prelude prelude;
  std::vector<console::Reason> leftOut;
};

// A link to a moment, and whether it is pixel-exact.
struct MomentLink {
  std::string link;
  bool exact = true;
};

// A poster for the page's workers to draw: the engine's input (its
// settings the poster's own, the threads and memory the page's business)
// and the text chunks of its file.
struct PosterOrder {
  poster::Input input;
  std::vector<picture::TextChunk> chunks;
};

// Reading pictures and links is the program's own business, above the back
// ends: the page's main hands the console these to open what the page gives
// it and to make the link that Share asks for. The openers say why they
// refuse, as a reason the page words.
// The openers call `progress` now and then with how far the run that checks
// the moment has come (0 to 1); it hands control to the page, and throws
// OpenAbandoned when the page cancels the opening or gives a newer one.
struct OpenAbandoned {};
using OpeningProgress = std::function<void(double done)>;
struct MomentDoors {
  // `rerunAsked`: the user asked for every step to be re-run, however long
  // checking it takes.
  std::function<console::Expected<MomentOpening>(std::span<const uint8_t> png, const OpeningProgress& progress,
                                                 bool rerunAsked)>
      openPicture;
  std::function<console::Expected<MomentOpening>(const std::string& link, const OpeningProgress& progress,
                                                 bool rerunAsked)>
      openLink;
  // The link to the moment the program is at now; nothing when the run took too many keys to keep them.
  std::function<std::optional<MomentLink>()> linkToNow;
  // The text of a .ifs file the page gives, read as a drop on the window is.
  std::function<console::Expected<SetsOpening>(std::string_view text)> openSets;
  // The text of a .ifs file of the set on screen, or why there is none.
  std::function<console::Expected<std::string>()> exportSet;
  // The poster of the moment the program is at now, with the settings
  // `words` give (as a poster's text says them): what the page's poster
  // workers draw, or why there is none.
  std::function<console::Expected<PosterOrder>(const std::string& words)> posterOfNow;
};

class CanvasConsole : public PacedConsole {
 public:
  CanvasConsole(PictureText pictureText, MomentDoors doors, AskReader asks, MapsReader maps);
  // `pictureText` gives the text chunks (the recipe) of a picture saved
  // with Ctrl+S; `doors` open pictures and links and make links; `asks`
  // tells the page what each screen asks; `maps` the maps and the view the
  // page draws over the plane and edits by hand.

 protected:
  int NextKey() override;
  int Service() override;
  void LoopBoundary() override;
  void SaveScreen() override;
  double Now() const override;
  void WaitForSlice(double due) override;

 private:
  void TakeKeys();
  void TakeEdit();
  void SendMaps();
  void Present(bool waiting);
  static void HandToBrowser();
  // Hands control to the browser for as long as it has messages to deliver.

  // The page's doors (page_doors.cpp): what it gives to open and asks for.
  void ServeRequests(bool waiting);
  void OpenNext();
  void OpenSets(std::string_view text);
  void ExportNow();
  void ShareNow();
  void PosterNow();

  // What the program can take now, sent to the page with each frame.
  struct Hint {
    int awaited = 0;  // an Awaited while it waits, 0 while it runs
    bool functionKeysArmed = false;
    int textColumn = 0, textRow = 0;
    ScreenAsks asks;
    bool refused = false;  // the answer typed last was refused (the cursor shows the cue)
  };
  Hint WaitHint(bool waiting) const;
  void WaitForPace();

  console::ComposedPicture picture_;
  ServicePace servicePace_;
  double lastServiceEnd_ = 0;
  bool waitedSinceService_ = true;
  double paceDue_ = 0;  // a wait for the pace (?rate=N in the page's address) is pending until then
  PictureText pictureText_;
  MomentDoors doors_;
  AskReader asks_;
  MapsReader maps_;
  MapsShown mapsSent_;  // the maps and view the page was told last
  bool mapsToldOnce_ = false;
  double editsPressed_ = 0;           // edits the page gave that went to the program
  double editsDone_ = 0;              // of those, the ones the program has run, as the page was told
  int language_ = kLanguageJapanese;  // the language the page asked for
  std::string shownText_;             // the screen's text the page was sent last
  int opensWanted_ = 0;               // pictures and links the page gave, not yet opened
  bool shareWanted_ = false;          // the page asked for a link to this moment
  int postersWanted_ = 0;             // posters the page asked for, their settings waiting in the worker
};

}  // namespace backends
