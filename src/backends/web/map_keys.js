// The keys that edit the maps while the program draws, all with Ctrl (or
// Cmd): undo and redo, fit, zoom, pan, move, turn and scale the chosen map,
// choose another, add and remove maps, show or hide them, and weights.
'use strict';
(function() {
  const P = ifsdraw.protocol;
  const E = P.edits;
  const kArea = P.area;
  const snap = ifsdraw.snapValue;
  // The middle of the drawing area, where the keyboard's zooms keep the picture.
  const kMiddle = {x: (kArea.left + kArea.right) / 2, y: (kArea.top + kArea.bottom) / 2};
  const kPanStep = 40;     // pixels a Ctrl+arrow pans
  const kMoveStep = 0.01;  // a Ctrl+Shift+arrow moves the chosen map this far
  const kTurnStep = 5 * Math.PI / 180;
  const kScaleStep = 1.1;
  const kWeightStep = 0.05;
  const kArrows = {ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1]};

  // `m.state`, `m.editable()`, `m.shown()`, `m.geometry`, `m.edits`, `m.redraw()`.
  ifsdraw.mapKeys = function(m) {
    const {state, editable, shown, geometry, edits} = m;
    const {view, mapOf} = geometry;
    const {send, expect, turned, zoom} = edits;

    // Whether the keyboard event is one of the edits' keys, which it then
    // acts on. Taken only while the program draws and takes edits.
    return function key(event) {
      if (!editable() || !(event.ctrlKey || event.metaKey) || event.altKey) return false;
      const i = state.chosen, shift = event.shiftKey;
      const code = event.code, arrow = kArrows[event.key];
      if (code === 'KeyZ') send({kind: shift ? E.redo : E.undo});
      else if (code === 'KeyY') send({kind: E.redo});
      else if (code === 'KeyF') {
        if (!event.repeat) send({kind: E.fit});
      } else if (code === 'Equal' || code === 'NumpadAdd' || event.key === '+') zoom(E.zoomIn, kMiddle);
      else if (code === 'Minus' || code === 'NumpadSubtract') zoom(E.zoomOut, kMiddle);
      else if (arrow && shift) {
        const [dx, dy] = arrow, from = mapOf(i);
        const v = {p: snap(from.p + dx * kMoveStep), q: snap(from.q + dy * kMoveStep)};
        expect(i, v);
        send({kind: E.move, item: i, x: v.p, y: v.q});
      } else if (arrow) {
        // The view moves the other way: Ctrl+Right shows what lies to the right.
        const [dx, dy] = arrow;
        send({kind: E.pan, x: -dx * kPanStep, y: dy * kPanStep});
      } else if (code === 'KeyM') {
        if (!event.repeat) state.mode = shown() ? 'hidden' : 'shown';
      } else if (code === 'BracketRight' || code === 'BracketLeft') {
        const count = view().count;
        state.chosen = ((i - 1 + (code === 'BracketRight' ? 1 : count - 1)) % count) + 1;
        if (state.mode === 'auto') state.tapped = true;
      } else if (code === 'Period' || code === 'Comma') {
        const clockwise = code === 'Period';
        send(...(shift ? turned(i, 0, clockwise ? kScaleStep : 1 / kScaleStep, mapOf(i), false)
                       : turned(i, clockwise ? -kTurnStep : kTurnStep, 1, mapOf(i), false)));
      } else if (code === 'KeyD') {
        if (view().count < P.maps.most) send({kind: E.add, item: i});
      } else if (code === 'Delete') {
        if (view().count > 1) send({kind: E.remove, item: i});
      } else if (code === 'KeyU') {
        const w = view().weighted ? view().weight[i - 1] : 1 / view().count;
        send({kind: E.weight, item: i, x: snap(Math.min(1, Math.max(0, w + (shift ? -kWeightStep : kWeightStep))))});
      } else if (code === 'KeyG') send({kind: E.weightsEven});
      else if (code === 'KeyB') send({kind: E.weightsByArea});
      else return false;
      m.redraw();
      return true;
    };
  };
})();
