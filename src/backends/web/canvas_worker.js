// The worker's side of the page, run before the program starts: keys from
// the page wait here until the program takes them (canvas_console.cpp), and
// frames go back to the page.
var ifsdrawKeys = [];       // console key codes, oldest first
var ifsdrawKeysCame = 0;    // keys received since the page opened
// Ctrl+S takes its place among the keys, so that the picture shows what the
// keys before it did; canvas_console.cpp knows this code.
var IFSDRAW_SAVE = 0x180;
// A picture or a link to open takes its place among the keys too, and waits
// in ifsdrawOpenings ({kind: 1 picture, 2 link; bytes}); Share asks for a
// link to the moment the keys before it lead to.
var IFSDRAW_OPEN = 0x181;
var IFSDRAW_SHARE = 0x182;
var ifsdrawOpenings = [];
// The page cancelled the opening in progress ({cancelOpen: true}).
var ifsdrawCancelOpen = false;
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
      postMessage({failed: String(error)});
    });
  };
  if (ifsdrawWasm) ifsdrawInstantiate(ifsdrawWasm);
  return {};
};

self.onmessage = function(event) {
  var key = event.data.key;
  if (event.data.wasm) {
    ifsdrawWasm = event.data.wasm;
    if (ifsdrawInstantiate) ifsdrawInstantiate(ifsdrawWasm);
    return;
  }
  if (event.data.save === true) {
    ifsdrawKeys.push(IFSDRAW_SAVE);
  } else if (event.data.open instanceof ArrayBuffer) {
    ifsdrawOpenings.push({kind: 1, bytes: new Uint8Array(event.data.open)});
    ifsdrawKeys.push(IFSDRAW_OPEN);
  } else if (typeof event.data.openLink === 'string') {
    ifsdrawOpenings.push({kind: 2, bytes: new TextEncoder().encode(event.data.openLink)});
    ifsdrawKeys.push(IFSDRAW_OPEN);
  } else if (event.data.cancelOpen === true) {
    ifsdrawCancelOpen = true;
  } else if (event.data.share === true) {
    ifsdrawKeys.push(IFSDRAW_SHARE);
  } else if (typeof key === 'number') {
    ifsdrawKeysCame++;
    if (ifsdrawKeys.length < IFSDRAW_MAX_KEYS) ifsdrawKeys.push(key);
  } else {
    return;
  }
  var wake = ifsdrawWake;
  ifsdrawWake = null;
  if (wake) wake();
};

// A frame goes to the page with the rows of the screen that changed from
// row `top` on (null: none did), the number of points drawn so far, and
// whether the program now waits with every key taken that came before, and
// what it can take (canvas_console.cpp, WaitHint).
function ifsdrawSendFrame(pixels, top, points, waiting, hint) {
  postMessage({frame: true, pixels: pixels, top: top, points: points, waiting: waiting,
               keysTaken: ifsdrawKeysCame, hint: hint}, pixels ? [pixels.buffer] : []);
}
