// The maps on the plane while the program draws, and the hand that edits
// them. Each map shows as the image of the unit square under it on a layer
// over the screen (map_layer.js); they show while the pointer is over the
// drawing area, after a tap on it, or with Ctrl+M. The pointer
// (map_pointer.js), the keys (map_keys.js) and values typed over the screen
// (map_input.js) become edits (map_edits.js) that the program runs in their
// turn. Until it has run them all the page shows its own copy of the maps
// with the edits applied; then it shows the program's, and when the program
// shows another value than the one asked for (it clamped it), the notice
// line says so. Returns what page.js calls.
'use strict';
(function() {
  const S = ifsdraw.mapSizes;
  const E = ifsdraw.protocol.edits;
  const kClampSlack = 0.0006;  // below this a shown value is the one asked for
  const kClampShownMs = 6000;  // how long a clamped value is said

  function copy(maps) {
    const c = {...maps};
    for (const field of ['a', 'b', 'c', 'd', 'p', 'q', 'weight', 'colour']) c[field] = maps[field].slice();
    return c;
  }

  // `stage`: the element over which the layer lies; `screen`: the program's
  // canvas, whose pointer events it reads; `worker`: the program's;
  // `tell(text, ms)`: the notice line.
  ifsdraw.maps = function(stage, screen, worker, tell) {
    const T = ifsdraw.texts;
    const root = document.documentElement;

    const state = {
      program: null,     // the maps and view as the program last told
      local: null,       // the same with the edits sent or waiting applied
      sent: 0,           // edits sent to the worker
      done: 0,           // of those, the ones the program has run
      waiting: null,     // the latest move of a drag, to send once the program has run the others
      asked: null,       // {map, values: {a: v, ...}} the last values asked for, to see whether they were clamped
      chosen: 1,         // the map the keyboard edits
      mode: 'auto',      // 'shown' or 'hidden' by Ctrl+M; 'auto': by the pointer
      hover: false,      // a mouse over the drawing area
      tapped: false,     // a tap on the drawing area since it became editable
      gesture: null,     // the drag or pinch under way
      pointers: new Map(),  // pointerId -> {x, y} in screen pixels, while down
      lastTap: null,     // {time, x, y} of the last tap, for a double tap
      wheel: 0,          // wheel delta not yet a zoom step
      dirty: false,
      input: null,       // the value being typed over the table or a weight
      clamped: null,     // {map, text, until}: a value the program clamped, said beside its map until then
    };

    const editable = () => state.program !== null && state.program.editable;
    // A value just clamped shows the maps too, so that the help beside its map is seen.
    const clamping = () => state.clamped !== null && performance.now() < state.clamped.until;
    const shown = () => editable() && state.mode !== 'hidden' &&
                        (state.mode === 'shown' || state.hover || state.tapped || clamping());

    // What the parts share; each adds itself in turn, and redraw and settle
    // are looked up when called.
    const m = {stage, screen, worker, tell, state, editable, shown, redraw: () => layer.redraw(), settle};
    m.geometry = ifsdraw.mapGeometry(m);
    m.edits = ifsdraw.mapEdits(m);
    m.input = ifsdraw.mapInput(m);
    const layer = ifsdraw.mapLayer(m);
    const key = ifsdraw.mapKeys(m);
    ifsdraw.mapPointer(m);
    const {view, corners} = m.geometry;
    const {send, sendWaiting} = m.edits;
    const redraw = m.redraw;

    // The program's word on values asked for: where it shows another, it
    // clamped the value, and the notice line says so.
    function checkAsked() {
      const asked = state.asked;
      state.asked = null;
      if (!asked || asked.map > state.program.count) return;
      for (const [field, v] of Object.entries(asked.values)) {
        const now = state.program[field][asked.map - 1];
        if (Math.abs(now - v) > kClampSlack) {
          // The program's floats shown to the digits they hold.
          const shownValue = String(Number(now.toPrecision(7)));
          const text = T.edits.clamped(asked.map, field.toUpperCase(), String(v), shownValue);
          tell(text, kClampShownMs);
          // Said beside the map too, for a while.
          state.clamped = {map: asked.map, text, until: performance.now() + kClampShownMs};
          setTimeout(redraw, kClampShownMs + 50);
          return;
        }
      }
    }

    // Once the program has run every edit sent, the page shows its maps.
    function settle() {
      if (state.program && state.done >= state.sent && !state.waiting && !(state.gesture && state.gesture.moved)) {
        state.local = copy(state.program);
        checkAsked();
      }
      redraw();
    }

    // A new layout gives the layer a new size.
    window.addEventListener('resize', redraw);

    return {
      // The program's maps and view, and how many edits it has run.
      heard(maps, editsDone) {
        const was = editable();
        // An edit the program refused because its drawing would run away:
        // the maps stay as they were, and the user hears which.
        if (state.program && maps.editsRefused > state.program.editsRefused) {
          state.asked = null;
          tell(maps.refusedMap > 0 ? T.edits.runaway(maps.refusedMap) : T.edits.runawayView, kClampShownMs);
        }
        state.program = maps;
        state.done = editsDone;
        root.dataset.editsDone = editsDone;
        root.dataset.editable = maps.editable ? 'yes' : 'no';
        if (!maps.editable) {
          state.tapped = false, state.gesture = null, state.waiting = null, state.pointers.clear();
          m.input.close();
        }
        sendWaiting();
        // Until every edit sent has run, the page keeps its own copy.
        if (state.done >= state.sent && !state.waiting && !(state.gesture && state.gesture.moved)) {
          settle();
        } else if (!state.local || !was || state.local.count !== maps.count) {
          state.local = copy(maps);
        } else {
          // The view and the count come from the program all the same.
          Object.assign(state.local, {count: maps.count, weighted: maps.weighted, weight: maps.weight.slice(),
                                      undoSteps: maps.undoSteps, redoSteps: maps.redoSteps});
        }
        state.chosen = Math.min(Math.max(1, state.chosen), Math.max(1, maps.count));
        redraw();
      },
      setPalette(rgb) {
        state.palette = Array.from({length: 16}, (_, i) => rgb.slice(i * 3, i * 3 + 3));
      },
      key,
      editable,
      // What undo, redo and fit can do now, for the bar.
      can() {
        const p = state.program;
        return {undo: editable() && p.undoSteps > 0, redo: editable() && p.redoSteps > 0, fit: editable(),
                add: editable() && p.count < ifsdraw.protocol.maps.most, remove: editable() && p.count > 1};
      },
      // Whether an undo has a step to take back, the drawing running or not
      // (the overflow message takes one too).
      undoable: () => state.program !== null && state.program.undoSteps > 0,
      undoAnyway: () => send({kind: E.undo}),
      undo: () => editable() && send({kind: E.undo}),
      // A copy of the chosen map added, the chosen map removed (Ctrl+D, Ctrl+Delete).
      add: () => editable() && view().count < ifsdraw.protocol.maps.most && send({kind: E.add, item: state.chosen}),
      remove: () => editable() && view().count > 1 && send({kind: E.remove, item: state.chosen}),
      redo: () => editable() && send({kind: E.redo}),
      fit: () => editable() && send({kind: E.fit}),
      even: () => editable() && send({kind: E.weightsEven}),
      byArea: () => editable() && send({kind: E.weightsByArea}),
      // Whether a finger coming down now is the maps' (pinch.js leaves it
      // be): any on the screen while the drawing takes edits, so that two
      // fingers there are the view's gesture wherever they start.
      claims(event) {
        return editable() && (event.target === screen || state.pointers.size > 0);
      },
      redraw,
      // Where map i's corners and middle lie on the page (client pixels), and
      // the view: what a test drags and checks.
      where(i) {
        const box = screen.getBoundingClientRect(), c = corners(i);
        const client = (pt) => ({x: box.left + pt.x * box.width / S.width, y: box.top + pt.y * box.height / S.height});
        return {o: client(c.o), x: client(c.x), y: client(c.y), turn: client(c.xy),
                middle: client({x: (c.o.x + c.xy.x) / 2, y: (c.o.y + c.xy.y) / 2}),
                view: {ox: view().ox, oy: view().oy, rx: view().rx, ry: view().ry}, shown: shown(),
                colours: Array.from({length: view().count}, (_, k) => (state.palette || [])[view().colour[k]])};
      },
    };
  };
})();
