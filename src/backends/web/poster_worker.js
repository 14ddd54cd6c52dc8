// A poster worker of the page, run before its program (ifsdraw-poster)
// starts: it draws one part of a poster with the native poster's engine
// (main_web_poster.cpp) and, in the first worker, adds up the others' counts
// and makes the PNG. The page (poster.js) sends, in order:
//   {type: 'plan', module, order, parts, cap, instanceCap}  -> planned | refused
//   {type: 'draw', part, parts}  -> drew (points, now and then), then
//                                   drawn (the first part) or counts (the others)
//   {type: 'add', blocks, counters}  (the first part: another's counts)
//   {type: 'finish', overflowed, chunks}  -> poster | refused
// Each reply names its `type`. The page cancels by ending the worker.
var ifsdrawPosterQueue = [];   // messages that came before the program started
var ifsdrawPosterReady = false;
var ifsdrawPosterInstantiate = null;

Module['instantiateWasm'] = function(imports, receiveInstance) {
  ifsdrawPosterInstantiate = function(module) {
    WebAssembly.instantiate(module, imports).then(function(instance) {
      receiveInstance(instance, module);
    }, function(error) {
      postMessage({type: 'failed', error: String(error)});
    });
  };
  return {};
};
Module['onRuntimeInitialized'] = function() {
  ifsdrawPosterReady = true;
  while (ifsdrawPosterQueue.length > 0) ifsdrawPosterHear(ifsdrawPosterQueue.shift());
};

// Points drawn since the last report, from the engine.
function ifsdrawPosterDrew(points) {
  postMessage({type: 'drew', points: points});
}

// Copies `bytes` (a typed array) into the program's memory: its address.
function ifsdrawPosterCopyIn(bytes) {
  var at = ifsdrawPosterAddress(Module._poster_alloc(Math.max(bytes.byteLength, 1)));
  if (at === 0) return 0;
  HEAPU8.set(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength), at);
  return at;
}

// Addresses come back as signed 32-bit numbers: those past 2 GiB are
// negative until made unsigned.
function ifsdrawPosterAddress(at) {
  return at >>> 0;
}

function ifsdrawPosterText() {
  var at = ifsdrawPosterAddress(Module._poster_text()), end = at;
  while (HEAPU8[end] !== 0) end++;
  return new TextDecoder().decode(HEAPU8.slice(at, end));
}

function ifsdrawPosterFigures(count) {
  var at = ifsdrawPosterAddress(Module._poster_figures()) >>> 3;
  return Array.from(HEAPF64.subarray(at, at + count));
}

// The plan of `message.order` for `message.parts` parts: every worker plans
// the same poster.
function ifsdrawPosterPlan(message) {
  var order = message.order, s = order.settings;
  var maps = ifsdrawPosterCopyIn(new Float32Array(order.maps));
  var weights = ifsdrawPosterCopyIn(new Float32Array(order.weights));
  var view = ifsdrawPosterCopyIn(new Float64Array(order.view));
  var planned = Module._poster_plan(maps, order.maps.length / 7, weights, order.weights.length, view, s.width,
                                    s.height, s.points, s.style, s.transparent, s.fitAttractor, message.parts,
                                    message.cap, message.instanceCap);
  Module._poster_free(maps), Module._poster_free(weights), Module._poster_free(view);
  if (planned === 0) {
    var f = ifsdrawPosterFigures(5);
    return {type: 'planned', width: f[0], height: f[1], points: f[2], parts: f[3], memory: f[4]};
  }
  if (planned === 2) {
    var m = ifsdrawPosterFigures(6);
    return {type: 'refused', reason: {kind: 'memory', needed: m[0], cap: m[1], width: m[2], height: m[3],
                                      asked: [m[4], m[5]]}};
  }
  return {type: 'refused', reason: {kind: 'other', text: ifsdrawPosterText()}};
}

var ifsdrawPosterPlanMessage = null;

function ifsdrawPosterHear(message) {
  if (message.type === 'plan') {
    ifsdrawPosterPlanMessage = message;
    postMessage(ifsdrawPosterPlan(message));
  } else if (message.type === 'draw') {
    // Planned again for the parts it is drawn in, which may be fewer than
    // the page first asked for.
    var plan = ifsdrawPosterPlanMessage;
    var again = ifsdrawPosterPlan({order: plan.order, parts: message.parts, cap: plan.cap,
                                   instanceCap: plan.instanceCap});
    if (again.type !== 'planned') return postMessage(again);
    var drawn = Module._poster_draw(message.part, message.parts);
    if (drawn === 2) return postMessage({type: 'refused', reason: {kind: 'noMemory'}});
    if (message.part === 0) return postMessage({type: 'drawn', overflowed: drawn === 1});
    var count = Module._poster_send();
    var blocksAt = ifsdrawPosterAddress(Module._poster_sent_blocks()) >>> 2;
    var countersAt = ifsdrawPosterAddress(Module._poster_sent_counters()) >>> 2;
    var blocks = HEAPU32.slice(blocksAt, blocksAt + count);
    var counters = HEAPU32.slice(countersAt, countersAt + Module._poster_sent_length());
    postMessage({type: 'counts', blocks: blocks, counters: counters, overflowed: drawn === 1},
                [blocks.buffer, counters.buffer]);
  } else if (message.type === 'add') {
    var blocksIn = ifsdrawPosterCopyIn(message.blocks), countersIn = ifsdrawPosterCopyIn(message.counters);
    if (blocksIn === 0 || countersIn === 0) return postMessage({type: 'refused', reason: {kind: 'noMemory'}});
    if (!Module._poster_add(blocksIn, message.blocks.length, countersIn, message.counters.length))
      postMessage({type: 'refused', reason: {kind: 'other', text: 'a part of the poster came back damaged'}});
  } else if (message.type === 'finish') {
    var encoder = new TextEncoder();
    message.chunks.forEach(function(chunk) {
      var keyword = encoder.encode(chunk[0]), text = encoder.encode(chunk[1]);
      Module._poster_chunk(ifsdrawPosterCopyIn(keyword), keyword.length, ifsdrawPosterCopyIn(text), text.length);
    });
    var size = Module._poster_finish(message.overflowed ? 1 : 0);
    if (size === 0) return postMessage({type: 'refused', reason: {kind: 'other', text: ifsdrawPosterText()}});
    var at = ifsdrawPosterAddress(Module._poster_png());
    var png = HEAPU8.slice(at, at + size);
    postMessage({type: 'poster', png: png, warning: ifsdrawPosterText()}, [png.buffer]);
  }
}

self.onmessage = function(event) {
  var message = event.data;
  if (message.type === 'plan' && message.module instanceof WebAssembly.Module && ifsdrawPosterInstantiate) {
    var instantiate = ifsdrawPosterInstantiate;
    ifsdrawPosterInstantiate = null;
    instantiate(message.module);
  }
  if (ifsdrawPosterReady) ifsdrawPosterHear(message);
  else ifsdrawPosterQueue.push(message);
};
