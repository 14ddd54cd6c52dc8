// The edits the page sends the program (console/edit.h, kinds in
// ifsdraw.protocol.edits), which the worker hands it in their turn among the
// keys, so that they are recorded and replay exactly. A drag's first edit
// stands alone and the later ones are joined to it, so that undo takes the
// whole drag back. While an edit waits to be run, newer moves replace each
// other: only the latest is sent once it has run. Values are snapped to
// three decimals, as the program keeps them.
'use strict';
(function() {
  const E = ifsdraw.protocol.edits;

  ifsdraw.snapValue = (v) => Math.round(v * 1000) / 1000;
  const snap = ifsdraw.snapValue;

  // `m.worker`: the program's; `m.state`: the maps' (sent, done, waiting,
  // asked, local); `m.mapOf(i)`: map i as expected now; `m.redraw()`.
  ifsdraw.mapEdits = function(m) {
    const {worker, state} = m;
    const root = document.documentElement;

    function post(edit) {
      // After these the values asked for before are no longer what the program should show.
      if ([E.undo, E.redo, E.add, E.remove].includes(edit.kind)) state.asked = null;
      worker.postMessage({type: 'edit', edit: {item: 0, field: 0, x: 0, y: 0, joined: false, ...edit}});
      state.sent++;
      root.dataset.editsSent = state.sent;
    }
    // Sends `edits` now (each a step of its own, or joined as they say).
    function send(...edits) {
      for (const edit of edits) post(edit);
    }
    // A drag's later move: sent now when the program has run every edit
    // before it, else kept (replacing the one kept before) until it has.
    // `make` gives the edits when they go.
    function sendLive(make) {
      if (state.done >= state.sent) send(...make());
      else state.waiting = make;
    }
    function sendWaiting() {
      if (!state.waiting || state.done < state.sent) return;
      const make = state.waiting;
      state.waiting = null;
      send(...make());
    }

    // Sets map i's values as asked, in the page's own copy until the
    // program says what it made of them.
    function expect(i, values) {
      const k = i - 1;
      for (const [field, v] of Object.entries(values)) state.local[field][k] = v;
      state.asked = {map: i, values: {...(state.asked && state.asked.map === i ? state.asked.values : {}), ...values}};
      m.redraw();
    }

    // Map i turned by `angle` (counter-clockwise, radians) and scaled by
    // `scale` about w(0,0): the edits that set both columns in one step (the
    // second joined to the first), and the values expected.
    function turned(i, angle, scale, from, joined) {
      const cos = Math.cos(angle) * scale, sin = Math.sin(angle) * scale;
      const v = {a: snap(cos * from.a - sin * from.c), c: snap(sin * from.a + cos * from.c),
                 b: snap(cos * from.b - sin * from.d), d: snap(sin * from.b + cos * from.d)};
      expect(i, v);
      return [{kind: E.columnX, item: i, x: v.a, y: v.c, joined}, {kind: E.columnY, item: i, x: v.b, y: v.d, joined: true}];
    }

    // Zooms by two (in or out) about screen pixel `pt`, the page's view at once.
    function zoom(kind, pt) {
      const factor = kind === E.zoomIn ? 2 : 0.5;
      state.local.ox = pt.x + (state.local.ox - pt.x) * factor;
      state.local.oy = pt.y + (state.local.oy - pt.y) * factor;
      state.local.rx *= factor, state.local.ry *= factor;
      send({kind, x: Math.round(pt.x * 2) / 2, y: Math.round(pt.y * 2) / 2});
      m.redraw();
    }

    return {send, sendLive, sendWaiting, expect, turned, zoom};
  };
})();
