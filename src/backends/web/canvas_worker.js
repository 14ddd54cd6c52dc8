// The worker's side of the page, run before the program starts (after
// protocol.js, ifsdraw.protocol): keys from the page wait here until the
// program takes them (canvas_console.cpp), and frames go back to the page.
// Every message either way names its `type`.
var ifsdrawKeys = [];       // console key codes, oldest first
var ifsdrawKeysCame = 0;    // keys received since the page opened
// Ctrl+S takes its place among the keys (as ifsdraw.protocol.requests.save),
// so that the picture shows what the keys before it did. A picture or a
// link to open takes its place among the keys too, and waits in
// ifsdrawOpenings ({kind: one of ifsdraw.protocol.openings; bytes}); Share
// asks for a link to the moment the keys before it lead to; Export for the
// set on screen as a .ifs file.
var ifsdrawOpenings = [];
// Edits of the maps and the view, each taking its place among the keys as
// ifsdraw.protocol.requests.edit: {kind, item, field, x, y, joined}.
var ifsdrawEdits = [];
// The settings of each poster asked for, as a poster's text says them.
var ifsdrawPosterWords = [];
// The page cancelled the opening in progress ({cancelOpen: true}).
var ifsdrawCancelOpen = false;
// The language the page shows the screen in (ifsdraw.protocol.languages).
var ifsdrawLanguage = 0;
var ifsdrawWake = null;     // ends the program's sleep while it waits for a key
var ifsdrawResume = null;   // ends the program's yield to the browser
var ifsdrawYield = new MessageChannel();
ifsdrawYield.port1.onmessage = function() {
  var resume = ifsdrawResume;
  ifsdrawResume = null;
  if (resume) resume();
};

// More keys than a person types ahead are dropped, so that a flood of
// messages cannot grow the queue without end.
var IFSDRAW_MAX_KEYS = 256;

// The page fetches the wasm and hands it over ({wasm: bytes}): some
// browsers send a worker's own fetches past the page's service worker,
// and then the program would not start offline.
var ifsdrawWasm = null;         // the bytes, once the page sent them
var ifsdrawInstantiate = null;  // the program's start, waiting for them
Module['instantiateWasm'] = function(imports, receiveInstance) {
  ifsdrawInstantiate = function(bytes) {
    WebAssembly.instantiate(bytes, imports).then(function(result) {
      receiveInstance(result.instance, result.module);
    }, function(error) {
      postMessage({type: 'failed', error: String(error)});
    });
  };
  if (ifsdrawWasm) ifsdrawInstantiate(ifsdrawWasm);
  return {};
};

// The name the page gives an opening's kind.
function ifsdrawOpeningName(kind) {
  var openings = ifsdraw.protocol.openings;
  return kind === openings.picture ? 'picture' : kind === openings.sets ? 'sets' : 'link';
}

// An edit as the page sends it: a kind the program has, whole item and
// field numbers and finite numbers x and y.
function ifsdrawIsEdit(edit) {
  var kinds = Object.values(ifsdraw.protocol.edits);
  var whole = function(n) { return Number.isInteger(n) && n >= 0 && n < 256; };
  return edit !== null && typeof edit === 'object' && kinds.indexOf(edit.kind) >= 0 && whole(edit.item) &&
         whole(edit.field) && Number.isFinite(edit.x) && Number.isFinite(edit.y);
}

self.onmessage = function(event) {
  var message = event.data;
  var requests = ifsdraw.protocol.requests, openings = ifsdraw.protocol.openings;
  if (message.type === 'wasm' && message.wasm instanceof ArrayBuffer) {
    ifsdrawWasm = message.wasm;
    if (ifsdrawInstantiate) ifsdrawInstantiate(ifsdrawWasm);
    return;
  }
  if (message.type === 'save') {
    ifsdrawKeys.push(requests.save);
  } else if (message.type === 'open' && message.picture instanceof ArrayBuffer) {
    ifsdrawOpenings.push({kind: openings.picture, bytes: new Uint8Array(message.picture), rerun: message.rerun === true});
    ifsdrawKeys.push(requests.open);
  } else if (message.type === 'open' && typeof message.link === 'string') {
    ifsdrawOpenings.push({kind: openings.link, bytes: new TextEncoder().encode(message.link), rerun: message.rerun === true});
    ifsdrawKeys.push(requests.open);
  } else if (message.type === 'open' && message.sets instanceof ArrayBuffer) {
    ifsdrawOpenings.push({kind: openings.sets, bytes: new Uint8Array(message.sets)});
    ifsdrawKeys.push(requests.open);
  } else if (message.type === 'export') {
    ifsdrawKeys.push(requests.export);
  } else if (message.type === 'cancelOpen') {
    ifsdrawCancelOpen = true;
  } else if (message.type === 'share') {
    ifsdrawKeys.push(requests.share);
  } else if (message.type === 'poster' && typeof message.settings === 'string') {
    ifsdrawPosterWords.push(message.settings);
    ifsdrawKeys.push(requests.poster);
  } else if (message.type === 'edit' && ifsdrawIsEdit(message.edit)) {
    if (ifsdrawKeys.length >= IFSDRAW_MAX_KEYS) return;
    var edit = message.edit;
    ifsdrawEdits.push({kind: edit.kind, item: edit.item | 0, field: edit.field | 0, x: edit.x, y: edit.y,
                       joined: edit.joined === true});
    ifsdrawKeys.push(requests.edit);
  } else if (message.type === 'language' && (message.language === 0 || message.language === 1)) {
    ifsdrawLanguage = message.language;
  } else if (message.type === 'key' && typeof message.key === 'number') {
    ifsdrawKeysCame++;
    if (ifsdrawKeys.length < IFSDRAW_MAX_KEYS) ifsdrawKeys.push(message.key);
  } else {
    return;
  }
  var wake = ifsdrawWake;
  ifsdrawWake = null;
  if (wake) wake();
};

// A frame goes to the page with the rows of the screen that changed from
// row `top` on (null: none did), the number of points drawn so far,
// whether the program now waits with every key taken that came before, and
// what it can take (canvas_console.cpp, WaitHint): {awaited,
// functionKeysArmed, textColumn, textRow, asks, field, refused}.
function ifsdrawSendFrame(pixels, top, points, waiting, hint) {
  postMessage({type: 'frame', pixels: pixels, top: top, points: points, waiting: waiting,
               keysTaken: ifsdrawKeysCame, hint: hint}, pixels ? [pixels.buffer] : []);
}
