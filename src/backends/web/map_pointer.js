// The hand on the maps while the program draws: a drag inside a map moves it
// (P, Q); on w(1,0) it sets the first column (A, C), on w(0,1) the second
// (B, D); on the far corner w(1,1), or with Shift, it turns and scales the
// map about w(0,0). A drag on the empty plane pans; the wheel and a double
// tap zoom by two at the point. Two fingers, wherever they come down, are
// the view's: they zoom by steps of two and pan, and never edit a map (a
// map that the first finger had begun to drag goes back). A tap beside the
// drawing area, on a value of the table, types just that value.
'use strict';
(function() {
  const S = ifsdraw.mapSizes;
  const E = ifsdraw.protocol.edits;
  const snap = ifsdraw.snapValue;
  const kSlopCss = 4;  // a pointer that moves less than this taps
  const kDoubleTapMs = 350;
  const kDoubleTapCss = 24;
  const kHandleCss = {mouse: 8, pen: 12, touch: 20};  // how near a handle counts as on it
  const kWheelNotch = 50;  // wheel delta (pixels) that makes one zoom step

  // `m.screen`: the program's canvas, whose pointer events this reads;
  // `m.state`, `m.editable()`, `m.geometry`, `m.edits`, `m.input`,
  // `m.redraw()`; `m.settle()`: once a gesture ends.
  ifsdraw.mapPointer = function(m) {
    const {screen, state, editable, geometry, edits, input} = m;
    const {pixelOf, view, plane, inArea, onPlane, mapOf, hit, tableCell} = geometry;
    const {send, sendLive, expect, turned, zoom} = edits;

    function begin(event, pt) {
      const reach = kHandleCss[event.pointerType] || kHandleCss.mouse;
      const found = hit(pt, reach / pt.css);
      const start = {x: pt.x, y: pt.y, css: pt.css, time: performance.now(), pointerType: event.pointerType};
      if (found) {
        state.chosen = found.map;
        const from = mapOf(found.map);
        const kind = found.part === 'x'                        ? 'columnX'
                     : found.part === 'y'                      ? 'columnY'
                     : found.part === 'turn' || event.shiftKey ? 'turn'
                                                               : 'move';
        return {kind, map: found.map, from, start, moved: false};
      }
      if (!inArea(pt)) return null;
      return {kind: 'pan', start, moved: false, total: {x: 0, y: 0}, sentPan: {x: 0, y: 0}};
    }

    // The pan `g` with the pointer at pixel `pt`. Each edit pans by what the
    // pointer moved since the last one sent; the first one sent stands alone,
    // the rest are joined to it.
    function panTo(g, pt) {
      g.total = {x: pt.x - g.start.x, y: pt.y - g.start.y};
      if (!g.panJoined) send(...panEdits(g));
      else sendLive(() => panEdits(g));
    }
    // The edit that pans by what `g.total` has grown since the last one sent.
    function panEdits(g) {
      const dx = Math.round(g.total.x) - g.sentPan.x, dy = Math.round(g.total.y) - g.sentPan.y;
      if (dx === 0 && dy === 0) return [];
      g.sentPan = {x: g.sentPan.x + dx, y: g.sentPan.y + dy};
      state.local.ox += dx, state.local.oy += dy;
      m.redraw();
      const edit = {kind: E.pan, x: dx, y: dy, joined: g.panJoined === true};
      g.panJoined = true;
      return [edit];
    }

    // The drag `g` with the pointer at pixel `pt`.
    function dragTo(g, pt) {
      if (!g.moved && Math.hypot(pt.x - g.start.x, pt.y - g.start.y) * g.start.css < kSlopCss) return;
      const joined = g.moved;
      g.moved = true;
      const i = g.map;
      if (g.kind === 'pan') return panTo(g, pt);
      const a = plane(g.start), b = plane(pt);
      const dx = b.x - a.x, dy = b.y - a.y, from = g.from;
      let made;
      if (g.kind === 'move') {
        const v = {p: snap(from.p + dx), q: snap(from.q + dy)};
        expect(i, v);
        made = [{kind: E.move, item: i, x: v.p, y: v.q, joined}];
      } else if (g.kind === 'columnX') {
        const v = {a: snap(from.a + dx), c: snap(from.c + dy)};
        expect(i, v);
        made = [{kind: E.columnX, item: i, x: v.a, y: v.c, joined}];
      } else if (g.kind === 'columnY') {
        const v = {b: snap(from.b + dx), d: snap(from.d + dy)};
        expect(i, v);
        made = [{kind: E.columnY, item: i, x: v.b, y: v.d, joined}];
      } else {
        // Turned and scaled about w(0,0): the vector from it to the pointer
        // now over the one at the start.
        const o = {x: from.p, y: from.q};
        const u = {x: a.x - o.x, y: a.y - o.y}, w = {x: b.x - o.x, y: b.y - o.y};
        const uu = u.x * u.x + u.y * u.y;
        if (uu < 1e-12) return;
        const re = (w.x * u.x + w.y * u.y) / uu, im = (w.y * u.x - w.x * u.y) / uu;
        made = turned(i, Math.atan2(im, re), Math.hypot(re, im), from, joined);
      }
      if (!joined) send(...made);
      else sendLive(() => made);
    }

    // Two fingers are the view's, wherever they came down: a drag of a map
    // the first finger had begun is taken back whole (one undo step), and
    // the fingers zoom by steps of two about their middle and pan with it.
    function secondFinger() {
      const g = state.gesture;
      if (g && g.map && g.moved) {
        state.waiting = null;
        send({kind: E.undo});
      }
      input.close();
      const [f, s] = [...state.pointers.values()];
      state.gesture = {kind: 'pinch', distance: Math.max(1, Math.hypot(s.x - f.x, s.y - f.y)),
                       start: middleOf(f, s), total: {x: 0, y: 0}, sentPan: {x: 0, y: 0}, moved: true};
    }
    const middleOf = (f, s) => ({x: (f.x + s.x) / 2, y: (f.y + s.y) / 2});
    function fingersMoved() {
      const g = state.gesture;
      const [f, s] = [...state.pointers.values()];
      const distance = Math.hypot(s.x - f.x, s.y - f.y), middle = middleOf(f, s);
      // The pan first, so that a zoom is about the point now under the fingers.
      g.total = {x: middle.x - g.start.x, y: middle.y - g.start.y};
      if (!g.panJoined) send(...panEdits(g));
      else sendLive(() => panEdits(g));
      if (distance >= 2 * g.distance || distance <= g.distance / 2) {
        const closer = distance <= g.distance / 2;
        g.distance = closer ? g.distance / 2 : g.distance * 2;
        zoom(closer ? E.zoomOut : E.zoomIn, middle);
        // The next pan is a step of its own, after the zoom.
        g.panJoined = false;
      }
    }

    function tap(pt, pointerType) {
      const now = performance.now(), last = state.lastTap;
      state.lastTap = {time: now, x: pt.x, y: pt.y};
      if (last && now - last.time < kDoubleTapMs && Math.hypot(pt.x - last.x, pt.y - last.y) * pt.css < kDoubleTapCss &&
          inArea(pt)) {
        state.lastTap = null;
        zoom(E.zoomIn, pt);
        return;
      }
      if (pointerType !== 'mouse' && inArea(pt) && state.mode === 'auto') state.tapped = true;
      m.redraw();
    }

    screen.addEventListener('pointerdown', (event) => {
      if (!editable()) return;
      const pt = pixelOf(event);
      const touch = event.pointerType === 'touch';
      if (!onPlane(pt) || (!inArea(pt) && !hit(pt, (kHandleCss[event.pointerType] || 8) / pt.css))) {
        // Beside the drawing area, the table: a tap on a value types just
        // that value. A finger there is kept all the same: with a second
        // one it is a view gesture.
        if (touch && state.pointers.size > 0) {
          addPointer(event, pt);
          return;
        }
        const cell = tableCell(Math.floor(pt.x / S.cellWidth), Math.floor(pt.y / S.cellHeight));
        if (cell && cell.map <= view().count) input.askTableValue(cell);
        if (touch) {
          state.pointers.set(event.pointerId, pt);
          state.gesture = {kind: 'ended'};
          try {
            screen.setPointerCapture(event.pointerId);
          } catch (error) {}  // a pointer already gone
        }
        return;
      }
      addPointer(event, pt);
    });
    function addPointer(event, pt) {
      event.preventDefault();
      input.close();
      state.pointers.set(event.pointerId, pt);
      try {
        screen.setPointerCapture(event.pointerId);
      } catch (error) {}  // a pointer already gone
      if (state.pointers.size === 2) secondFinger();
      else if (state.pointers.size === 1) state.gesture = begin(event, pt);
      m.redraw();
    }
    screen.addEventListener('pointermove', (event) => {
      const pt = pixelOf(event);
      if (event.pointerType === 'mouse') {
        const hover = editable() && inArea(pt);
        if (hover !== state.hover) {
          state.hover = hover;
          m.redraw();
        }
      }
      if (!state.pointers.has(event.pointerId)) return;
      state.pointers.set(event.pointerId, pt);
      const g = state.gesture;
      if (!g || g.kind === 'ended' || !editable()) return;
      if (state.pointers.size >= 2 && g.kind === 'pinch') fingersMoved();
      else if (state.pointers.size === 1) dragTo(g, pt);
    });
    function up(event) {
      if (!state.pointers.has(event.pointerId)) return;
      const pt = state.pointers.get(event.pointerId);
      state.pointers.delete(event.pointerId);
      const g = state.gesture;
      if (state.pointers.size > 0) {
        // One finger lifted of two: the gesture ends, the other finger does nothing more.
        if (g && g.kind !== 'ended') state.gesture = {kind: 'ended'};
        return;
      }
      state.gesture = null;
      if (g && !g.moved && g.start && event.type === 'pointerup') tap(pt, event.pointerType);
      m.settle();
    }
    screen.addEventListener('pointerup', up);
    screen.addEventListener('pointercancel', up);
    screen.addEventListener('pointerleave', (event) => {
      if (event.pointerType === 'mouse' && state.hover) {
        state.hover = false;
        m.redraw();
      }
    });
    screen.addEventListener('wheel', (event) => {
      if (!editable()) return;
      const pt = pixelOf(event);
      if (!inArea(pt)) return;
      event.preventDefault();
      const lines = event.deltaMode === 1 ? 33 : event.deltaMode === 2 ? 400 : 1;
      state.wheel += event.deltaY * lines;
      if (Math.abs(state.wheel) < kWheelNotch) return;
      zoom(state.wheel < 0 ? E.zoomIn : E.zoomOut, pt);
      state.wheel = 0;
    }, {passive: false});
  };
})();
