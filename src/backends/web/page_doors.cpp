// The page's doors: the pictures, links and files of sets it gives the
// program to open, and the links, exported sets and posters it asks for.
// What comes from the page waits in the worker (canvas_worker.js) until the
// program serves it at an event check or while it waits for a key.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/web/canvas_console.h"
#include "backends/web/page_protocol.h"

// The bodies are JavaScript, which the C++ formatter would take apart.
// clang-format off

// The oldest picture or link that came from the page to be opened: its
// kind (kOpeningPicture, kOpeningLink, or 0: none) and its size. The
// next web_take_opening copies it to `into` and drops it from the queue.
EM_JS(int, web_opening_kind, (), { return ifsdrawOpenings.length > 0 ? ifsdrawOpenings[0].kind : 0; });
EM_JS(double, web_opening_size, (), { return ifsdrawOpenings.length > 0 ? ifsdrawOpenings[0].bytes.length : 0; });
EM_JS(void, web_take_opening, (uint8_t* into), { HEAPU8.set(ifsdrawOpenings.shift().bytes, into); });
// Whether the user asked for the oldest to be re-run step by step,
// however long checking it takes.
EM_JS(int, web_opening_rerun, (), { return ifsdrawOpenings.length > 0 && ifsdrawOpenings[0].rerun ? 1 : 0; });

// Tells the page that what it gave was opened (the program starts again
// there), and whether the way there is pixel-exact.
EM_JS(void, web_opened, (int kind, int exact), {
  postMessage({type: 'opened', opened: ifsdrawOpeningName(kind), exact: exact !== 0});
});

// Tells the page why what it gave could not be opened (`reason`: UTF-8,
// `size` bytes); the program goes on as it was.
EM_JS(void, web_open_refused, (int kind, const char* reason, int size), {
  postMessage({type: 'refused', refused: ifsdrawOpeningName(kind),
               reason: JSON.parse(new TextDecoder().decode(HEAPU8.slice(reason, reason + size)))});
});

// Tells the page that the file of sets it gave was opened, with the reasons
// (`leftOut`: a JSON array, `size` bytes) its entries left out were left out.
EM_JS(void, web_opened_sets, (const char* leftOut, int size), {
  postMessage({type: 'opened', opened: 'sets', exact: true,
               leftOut: JSON.parse(new TextDecoder().decode(HEAPU8.slice(leftOut, leftOut + size)))});
});

// Sends the page the text of a .ifs file of the set on screen (`size`
// bytes), which it downloads; or why there is none (`reason`: JSON).
EM_JS(void, web_send_sets, (const char* text, int size), {
  postMessage({type: 'exported', text: new TextDecoder().decode(HEAPU8.slice(text, text + size))});
});
EM_JS(void, web_export_refused, (const char* reason, int size), {
  postMessage({type: 'exportRefused', reason: JSON.parse(new TextDecoder().decode(HEAPU8.slice(reason, reason + size)))});
});

// Drops a cancel that came before the opening began.
EM_JS(void, web_take_cancel, (), { ifsdrawCancelOpen = false; });

// Tells the page how far the opening it gave has come (0 to 1).
EM_JS(void, web_open_progress, (double done), { postMessage({type: 'openProgress', done: done}); });

// Whether the page cancelled the opening in progress, or gave a newer one
// that replaces it; the cancel is taken.
EM_JS(int, web_open_abandoned, (), {
  var abandoned = ifsdrawCancelOpen || ifsdrawOpenings.length > 0;
  ifsdrawCancelOpen = false;
  return abandoned ? 1 : 0;
});

// Tells the page that the opening it gave was abandoned; the program goes
// on as it was.
EM_JS(void, web_open_abandoned_told, (int kind), {
  postMessage({type: 'abandoned', abandoned: ifsdrawOpeningName(kind)});
});

// Sends the page a link to the program's moment (`size` bytes), or says
// that there is none (size 0).
EM_JS(void, web_send_link, (const char* link, int size, int exact), {
  if (size === 0) postMessage({type: 'noLink'});
  else postMessage({type: 'link', link: new TextDecoder().decode(HEAPU8.slice(link, link + size)), exact: exact !== 0});
});

// clang-format on

namespace backends {

// What the page asked for besides keys, served where the program may be
// left or looked at: at an event check or while it waits for a key. A link
// waits until the keys typed before Share have acted, so that it leads to
// the screen they make: a waiting program takes every key, a drawing only
// function keys (the others wait for the next prompt).
void CanvasConsole::ServeRequests(bool waiting) {
  while (opensWanted_ > 0) {
    --opensWanted_;
    OpenNext();
  }
  const bool keysActed = !(waiting ? KeyWaiting() : FunctionKeyPending());
  if (shareWanted_ && keysActed) {
    shareWanted_ = false;
    ShareNow();
  }
  while (postersWanted_ > 0 && keysActed) {
    --postersWanted_;
    PosterNow();
  }
}

// Opens the oldest picture or link from the page. Only one that is read and
// found valid ends the session, which starts again at its moment; a refused
// one leaves the screen and the drawing as they were.
void CanvasConsole::OpenNext() {
  const int kind = web_opening_kind();
  if (kind == 0) return;
  const bool rerunAsked = web_opening_rerun() != 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(web_opening_size()));
  web_take_opening(bytes.data());
  if (kind == kOpeningSets) {
    OpenSets(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return;
  }
  std::optional<console::Expected<MomentOpening>> opening;
  // The check may run for seconds: the page hears how far it has come, and
  // may cancel it or give a newer one meanwhile.
  web_take_cancel();
  const OpeningProgress progress = [](double done) {
    web_open_progress(done);
    HandToBrowser();
    if (web_open_abandoned() != 0) throw OpenAbandoned{};
  };
  try {
    if (kind == kOpeningPicture) {
      if (doors_.openPicture) opening = doors_.openPicture(bytes, progress, rerunAsked);
    } else if (doors_.openLink) {
      opening = doors_.openLink(std::string(bytes.begin(), bytes.end()), progress, rerunAsked);
    }
  } catch (const OpenAbandoned&) {
    web_open_abandoned_told(kind);
    return;
  }
  if (!opening || !*opening) {
    const std::string reason =
        console::ReasonJson(opening ? opening->reason() : console::Refusal(console::ReasonCode::kNoMoment));
    web_open_refused(kind, reason.data(), static_cast<int>(reason.size()));
    return;
  }
  web_opened(kind, (*opening)->exact ? 1 : 0);
  // Any given after it are opened in turn once the new run has arrived.
  RequestRestart(std::move((*opening)->prelude));
}

// A file of sets: read at once (it is short work), and the program starts
// again on its sets, or goes on as it was when none can be drawn.
void CanvasConsole::OpenSets(std::string_view text) {
  web_take_cancel();
  auto opening = doors_.openSets ? doors_.openSets(text) : console::Refusal(console::ReasonCode::kIfsNoEntries);
  if (!opening) {
    const std::string reason = console::ReasonJson(opening.reason());
    web_open_refused(kOpeningSets, reason.data(), static_cast<int>(reason.size()));
    return;
  }
  std::string leftOut = "[";
  for (const console::Reason& reason : opening->leftOut)
    leftOut += (leftOut.size() > 1 ? "," : "") + console::ReasonJson(reason);
  leftOut += "]";
  web_opened_sets(leftOut.data(), static_cast<int>(leftOut.size()));
  RequestRestart(std::move(opening->prelude));
}

// Export: the set on screen goes to the page as a .ifs file. It is no key
// of the program's: nothing is recorded.
void CanvasConsole::ExportNow() {
  const auto text = doors_.exportSet ? doors_.exportSet() : console::Refusal(console::ReasonCode::kNoSetToExport);
  if (!text) {
    const std::string reason = console::ReasonJson(text.reason());
    web_export_refused(reason.data(), static_cast<int>(reason.size()));
    return;
  }
  web_send_sets(text->data(), static_cast<int>(text->size()));
}

void CanvasConsole::ShareNow() {
  const std::optional<MomentLink> link = doors_.linkToNow ? doors_.linkToNow() : std::nullopt;
  if (!link)
    web_send_link(nullptr, 0, 0);
  else
    web_send_link(link->link.data(), static_cast<int>(link->link.size()), link->exact ? 1 : 0);
}

// The poster of this moment goes to the page: its maps (seven numbers a
// map: a b p c d q and the colour), their weights, the view (left, right,
// bottom, top), the settings and the file's text chunks (keyword and text
// one after another, each ended by a NUL), or the reason there is none.
EM_JS(void, web_send_poster,
      (const float* maps, int mapCount, const float* weights, int weightCount, const double* view,
       const double* settings, const char* chunks, int chunksSize),
      {
        var texts = new TextDecoder().decode(HEAPU8.slice(chunks, chunks + chunksSize)).split(String.fromCharCode(0));
        var pairs = [];
        for (var i = 0; i + 1 < texts.length; i += 2) pairs.push([ texts[i], texts[i + 1] ]);
        var s = Array.from(HEAPF64.subarray(settings >> 3, (settings >> 3) + 6));
        postMessage({
          type : 'posterOrder',
          order : {
            maps : Array.from(HEAPF32.subarray(maps >> 2, (maps >> 2) + 7 * mapCount)),
            weights : Array.from(HEAPF32.subarray(weights >> 2, (weights >> 2) + weightCount)),
            view : Array.from(HEAPF64.subarray(view >> 3, (view >> 3) + 4)),
            settings :
                {width : s[0], height : s[1], points : s[2], style : s[3], transparent : s[4], fitAttractor : s[5]},
            chunks : pairs
          }
        });
      });
EM_JS(void, web_poster_refused, (const char* reason, int size), {
  postMessage(
      {type : 'posterRefused', reason : JSON.parse(new TextDecoder().decode(HEAPU8.slice(reason, reason + size)))});
});
// The settings that came with the oldest poster request (as a poster's text
// says them), copied to `into` (web_poster_words_size() bytes) and dropped.
EM_JS(double, web_poster_words_size, (),
      { return ifsdrawPosterWords.length > 0 ? new TextEncoder().encode(ifsdrawPosterWords[0]).length : 0; });
EM_JS(void, web_take_poster_words, (char* into),
      { HEAPU8.set(new TextEncoder().encode(ifsdrawPosterWords.shift() || ""), into); });

void CanvasConsole::PosterNow() {
  std::string words(static_cast<size_t>(web_poster_words_size()), '\0');
  web_take_poster_words(words.data());
  auto order = doors_.posterOfNow ? doors_.posterOfNow(words)
                                  : console::Refusal(console::ReasonCode::kSystem, {"no poster here"});
  if (!order) {
    const std::string reason = console::ReasonJson(order.reason());
    web_poster_refused(reason.data(), static_cast<int>(reason.size()));
    return;
  }
  const poster::Input& input = order->input;
  std::vector<float> maps;
  for (const poster::Map& m : input.maps)
    maps.insert(maps.end(), {m.a, m.b, m.p, m.c, m.d, m.q, static_cast<float>(m.colour)});
  const double view[4] = {input.view.left, input.view.right, input.view.bottom, input.view.top};
  const poster::Settings& s = input.settings;
  const double settings[6] = {static_cast<double>(s.width),  static_cast<double>(s.height),
                              static_cast<double>(s.points), s.style == poster::Style::kScreen ? 1.0 : 0.0,
                              s.transparent ? 1.0 : 0.0,     s.fitAttractor ? 1.0 : 0.0};
  std::string chunks;
  for (const picture::TextChunk& chunk : order->chunks) {
    chunks += chunk.keyword;
    chunks += '\0';
    chunks += chunk.text;
    chunks += '\0';
  }
  web_send_poster(maps.data(), static_cast<int>(input.maps.size()), input.weights.data(),
                  static_cast<int>(input.weights.size()), view, settings, chunks.data(),
                  static_cast<int>(chunks.size()));
}

}  // namespace backends
