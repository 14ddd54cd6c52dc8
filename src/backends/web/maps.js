// The maps on the plane while the program draws, and the hand that edits
// them. Each map shows as the image of the unit square under it: a
// parallelogram in the map's colour with handles at w(0,0) = (P, Q), w(1,0)
// and w(0,1), drawn on a canvas over the screen (never on the screen the
// program keeps, so never in a saved picture). They show while the pointer
// is over the drawing area, after a tap on it, or with Ctrl+M.
//
// What the pointer does becomes edits (console/edit.h, kinds in
// ifsdraw.protocol.edits) that the worker hands the program in their turn
// among the keys, so that they are recorded and replay exactly:
//   a drag inside a map moves it (P, Q); on w(1,0) it sets the first column
//   (A, C), on w(0,1) the second (B, D); with Shift, or a second finger, it
//   turns and scales the map about w(0,0);
//   a drag on the empty plane pans; the wheel, a double tap and a pinch zoom
//   by two at the point.
// A drag's first edit stands alone and the later ones are joined to it, so
// that undo takes the whole drag back. While an edit waits to be run, newer
// moves replace each other: only the latest is sent once it has run.
// Values are snapped to three decimals, as the program keeps them; when the
// program shows another value than the one asked for (it clamped it), the
// notice line says so. Returns what page.js calls.
'use strict';
(function() {
  const kWidth = 640, kHeight = 432, kPlaneHeight = 400;
  const kCellWidth = 8, kCellHeight = 18;
  const P = ifsdraw.protocol;
  const E = P.edits;
  const kArea = P.area;
  // The middle of the drawing area, where the keyboard's zooms keep the picture.
  const kMiddle = {x: (kArea.left + kArea.right) / 2, y: (kArea.top + kArea.bottom) / 2};
  const kPanStep = 40;           // pixels a Ctrl+arrow pans
  const kMoveStep = 0.01;        // a Ctrl+Shift+arrow moves the chosen map this far
  const kTurnStep = 5 * Math.PI / 180;
  const kScaleStep = 1.1;
  const kWeightStep = 0.05;
  const kSlopCss = 4;            // a pointer that moves less than this taps
  const kDoubleTapMs = 350;
  const kDoubleTapCss = 24;
  const kHandleCss = {mouse: 8, pen: 12, touch: 20};  // how near a handle counts as on it
  const kWheelNotch = 50;        // wheel delta (pixels) that makes one zoom step
  const kClampSlack = 0.0006;    // below this a shown value is the one asked for
  const kClampShownMs = 6000;    // how long a clamped value is said

  const snap = (v) => Math.round(v * 1000) / 1000;
  const number = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

  // The table of maps while the program draws: map i's upper row (A, B, P)
  // on text row 4i - 1 and its lower row (C, D, Q) on 4i, the values at
  // columns 1 (7 cells), 8 and 15 (6 cells each).
  function tableCell(column, row) {
    const map = Math.floor((row + 1) / 4), upper = row % 4 === 3;
    if (map < 1 || (!upper && row % 4 !== 0)) return null;
    const place = column >= 1 && column < 8 ? 0 : column >= 8 && column < 14 ? 1 : column >= 15 && column < 21 ? 2 : -1;
    if (place < 0) return null;
    const letter = 'ABPCDQ'[place + (upper ? 0 : 3)];
    return {map, letter, column: [1, 8, 15][place], row, width: place === 0 ? 7 : 6};
  }

  // `stage`: the element over which the layer lies; `screen`: the program's
  // canvas, whose pointer events it reads; `worker`: the program's;
  // `tell(text, ms)`: the notice line.
  ifsdraw.maps = function(stage, screen, worker, tell) {
    const T = ifsdraw.texts;
    const layer = document.createElement('canvas');
    layer.id = 'maps';
    const labels = document.createElement('div');
    labels.id = 'map-labels';
    stage.append(layer, labels);
    const context = layer.getContext('2d');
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

    // --- Edits ---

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

    // Map i (from 1) as the page expects it now.
    function mapOf(i) {
      const m = state.local, k = i - 1;
      return {a: m.a[k], b: m.b[k], c: m.c[k], d: m.d[k], p: m.p[k], q: m.q[k]};
    }
    // Sets map i's values as asked, in the page's own copy until the
    // program says what it made of them.
    function expect(i, values) {
      const k = i - 1;
      for (const [field, v] of Object.entries(values)) state.local[field][k] = v;
      state.asked = {map: i, values: {...(state.asked && state.asked.map === i ? state.asked.values : {}), ...values}};
      redraw();
    }

    // The edits that set map i's columns to (a, c) and (b, d): one step,
    // the second joined to the first.
    function columnEdits(i, a, c, b, d, joined) {
      return [{kind: E.columnX, item: i, x: a, y: c, joined}, {kind: E.columnY, item: i, x: b, y: d, joined: true}];
    }

    // Map i turned by `angle` (counter-clockwise, radians) and scaled by
    // `scale` about w(0,0): the edits, and the values expected.
    function turned(i, angle, scale, from, joined) {
      const cos = Math.cos(angle) * scale, sin = Math.sin(angle) * scale;
      const v = {a: snap(cos * from.a - sin * from.c), c: snap(sin * from.a + cos * from.c),
                 b: snap(cos * from.b - sin * from.d), d: snap(sin * from.b + cos * from.d)};
      expect(i, v);
      return columnEdits(i, v.a, v.c, v.b, v.d, joined);
    }

    // --- Where things are ---

    // The screen pixel under a pointer event, and CSS pixels per screen pixel.
    function pixelOf(event) {
      const box = screen.getBoundingClientRect();
      return {x: (event.clientX - box.left) * kWidth / box.width, y: (event.clientY - box.top) * kHeight / box.height,
              css: box.width / kWidth};
    }
    const view = () => state.local;
    const toPixel = (x, y) => ({x: view().ox + x * view().rx, y: view().oy - y * view().ry});
    const toPlane = (px, py) => ({x: (px - view().ox) / view().rx, y: (view().oy - py) / view().ry});
    const inArea = (pt) => pt.x >= kArea.left && pt.x <= kArea.right && pt.y >= kArea.top && pt.y <= kArea.bottom;
    const onPlane = (pt) => pt.x >= 0 && pt.x < kWidth && pt.y >= 0 && pt.y < kPlaneHeight;

    function corners(i) {
      const m = mapOf(i);
      return {o: toPixel(m.p, m.q), x: toPixel(m.a + m.p, m.c + m.q), y: toPixel(m.b + m.p, m.d + m.q),
              xy: toPixel(m.a + m.b + m.p, m.c + m.d + m.q)};
    }
    // Whether pixel `pt` lies inside the parallelogram of corners `c`.
    function inside(c, pt) {
      const ux = c.x.x - c.o.x, uy = c.x.y - c.o.y, vx = c.y.x - c.o.x, vy = c.y.y - c.o.y;
      const det = ux * vy - uy * vx;
      if (Math.abs(det) < 1e-9) return false;
      const dx = pt.x - c.o.x, dy = pt.y - c.o.y;
      const s = (dx * vy - dy * vx) / det, t = (ux * dy - uy * dx) / det;
      return s >= 0 && s <= 1 && t >= 0 && t <= 1;
    }
    // The maps in the order a pointer finds them: the chosen one first.
    function mapOrder() {
      const order = [state.chosen];
      for (let i = 1; i <= view().count; i++) if (i !== state.chosen) order.push(i);
      return order;
    }
    // What is under pixel `pt`: a handle ('x' or 'y') or the inside of a map.
    function hit(pt, reach) {
      if (!shown()) return null;
      for (const i of mapOrder()) {
        const c = corners(i);
        for (const handle of ['x', 'y'])
          if (Math.hypot(c[handle].x - pt.x, c[handle].y - pt.y) <= reach) return {map: i, part: handle};
      }
      for (const i of mapOrder())
        if (inside(corners(i), pt)) return {map: i, part: 'inside'};
      return null;
    }

    // --- Drawing ---

    function redraw() {
      if (state.dirty) return;
      state.dirty = true;
      requestAnimationFrame(paint);
    }

    function colourOf(i) {
      const rgb = (state.palette || [])[state.program.colour[i - 1]] || [255, 255, 255];
      return `rgb(${rgb[0]}, ${rgb[1]}, ${rgb[2]})`;
    }

    function paint() {
      state.dirty = false;
      const box = screen.getBoundingClientRect();
      const ratio = window.devicePixelRatio || 1;
      // The stage's own size: the box less any zoom of the whole screen.
      const cssWidth = screen.offsetWidth, cssHeight = screen.offsetHeight;
      const width = Math.round(cssWidth * ratio), height = Math.round(cssHeight * ratio);
      if (layer.width !== width || layer.height !== height) layer.width = width, layer.height = height;
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.clearRect(0, 0, width, height);
      labels.replaceChildren();
      const visible = shown();
      root.dataset.maps = visible ? 'shown' : 'hidden';
      if (!visible || box.width === 0) return;
      const k = width / kWidth;
      context.setTransform(k, 0, 0, k, 0, 0);
      // The plane only: the maps never cover the key line below it.
      context.save();
      context.beginPath();
      context.rect(0, 0, kWidth, kPlaneHeight);
      context.clip();
      const line = 1 / k;
      for (let i = view().count; i >= 1; i--) {
        const c = corners(i), chosen = i === state.chosen;
        const colour = colourOf(i);
        context.beginPath();
        context.moveTo(c.o.x, c.o.y);
        context.lineTo(c.x.x, c.x.y);
        context.lineTo(c.xy.x, c.xy.y);
        context.lineTo(c.y.x, c.y.y);
        context.closePath();
        context.globalAlpha = chosen ? 0.22 : 0.12;
        context.fillStyle = colour;
        context.fill();
        context.globalAlpha = 1;
        context.strokeStyle = colour;
        context.lineWidth = (chosen ? 2.5 : 1.5) * line * ratio;
        context.setLineDash(chosen ? [] : [4 * line * ratio, 3 * line * ratio]);
        context.stroke();
        context.setLineDash([]);
        // w(0,0) a filled dot, w(1,0) and w(0,1) open squares marked x and y.
        const r = 4 * line * ratio;
        context.fillStyle = colour;
        context.beginPath();
        context.arc(c.o.x, c.o.y, r, 0, 2 * Math.PI);
        context.fill();
        for (const [handle, name] of [['x', 'x'], ['y', 'y']]) {
          const h = c[handle];
          context.fillStyle = '#000';
          context.fillRect(h.x - r, h.y - r, 2 * r, 2 * r);
          context.strokeRect(h.x - r, h.y - r, 2 * r, 2 * r);
          context.fillStyle = colour;
          context.font = `${10 * line * ratio}px sans-serif`;
          context.fillText(name, h.x + r + line, h.y - r - line);
        }
        if (view().weighted) weightLabel(i, c, colour);
        const clamped = state.clamped;
        if (clamped && clamped.map === i && performance.now() < clamped.until) clampLabel(c, clamped.text);
      }
      context.restore();
      // What the hand and the keys can do, along the foot of the drawing area.
      const hint = document.createElement('div');
      hint.className = 'keys-hint';
      hint.textContent = T.edits.hint;
      hint.style.left = (100 * (kArea.left + 2) / kWidth) + '%';
      hint.style.top = (100 * (kArea.bottom - 2) / kHeight) + '%';
      labels.appendChild(hint);
    }

    // A map's weight beside it, a label that a tap turns into an input.
    function weightLabel(i, c, colour) {
      const label = document.createElement('button');
      label.type = 'button';
      label.className = 'weight';
      label.dataset.map = i;
      label.textContent = T.edits.weight(i, view().weight[i - 1].toFixed(3));
      label.style.borderColor = colour;
      // Below the middle of the edge from w(0,0) to w(1,0), clear of the
      // map's inside, where a drag moves it.
      const x = (c.o.x + c.x.x) / 2, y = Math.max(c.o.y, c.x.y) + 2;
      label.style.left = (100 * Math.min(Math.max(x, kArea.left), kArea.right) / kWidth) + '%';
      label.style.top = (100 * Math.min(Math.max(y, kArea.top), kArea.bottom) / kHeight) + '%';
      label.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        event.stopPropagation();
        askWeight(i, label);
      });
      labels.appendChild(label);
    }

    // What the program clamped, over the map's w(0,0).
    function clampLabel(c, text) {
      const label = document.createElement('div');
      label.className = 'clamped';
      label.textContent = text;
      label.style.left = (100 * Math.min(Math.max(c.o.x, kArea.left), kArea.right) / kWidth) + '%';
      label.style.top = (100 * Math.min(Math.max(c.o.y, kArea.top), kArea.bottom) / kHeight) + '%';
      labels.appendChild(label);
    }

    // --- Typing one value ---

    // An input over text cell (column, row), `width` cells wide, holding
    // `value`; Return gives its number to `done`, Escape drops it.
    function askValue(column, row, width, value, done, extra = []) {
      closeInput();
      const box = document.createElement('div');
      box.className = 'value-input';
      box.style.left = (100 * column * kCellWidth / kWidth) + '%';
      box.style.top = (100 * row * kCellHeight / kHeight) + '%';
      box.style.minWidth = (100 * width * kCellWidth / kWidth) + '%';
      const input = document.createElement('input');
      input.type = 'text';
      input.inputMode = 'text';
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.value = value;
      box.appendChild(input);
      for (const button of extra) box.appendChild(button);
      stage.appendChild(box);
      state.input = box;
      input.addEventListener('keydown', (event) => {
        event.stopPropagation();
        if (event.key === 'Escape') {
          event.preventDefault();
          closeInput();
        } else if (event.key === 'Enter') {
          event.preventDefault();
          const text = input.value.trim();
          if (!number.test(text) || !Number.isFinite(Number(text))) {
            tell(T.edits.notNumber(text), 4000);
            return;
          }
          closeInput();
          done(Number(text));
        }
      });
      input.addEventListener('blur', () => setTimeout(() => {
        if (state.input === box && !box.contains(document.activeElement)) closeInput();
      }, 0));
      input.focus();
      input.select();
    }
    function closeInput() {
      if (!state.input) return;
      state.input.remove();
      state.input = null;
    }

    // A tap on value `letter` of map `map` in the table.
    function askTableValue(cell) {
      if (cell.map > view().count) return;
      const field = P.fieldLetters.indexOf(cell.letter);
      const key = cell.letter.toLowerCase();
      askValue(cell.column, cell.row, cell.width, String(mapOf(cell.map)[key]), (v) => {
        expect(cell.map, {[key]: snap(v)});
        send({kind: E.set, item: cell.map, field, x: v});
      });
    }

    function askWeight(i, label) {
      const cell = {column: Math.floor(parseFloat(label.style.left) * kWidth / 100 / kCellWidth),
                    row: Math.floor(parseFloat(label.style.top) * kHeight / 100 / kCellHeight)};
      const command = (name, kind) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = T.edits[name];
        button.dataset.name = name;
        button.addEventListener('pointerdown', (event) => {
          event.preventDefault();
          closeInput();
          send({kind});
        });
        return button;
      };
      askValue(cell.column, cell.row, 6, String(view().weight[i - 1]),
               (v) => send({kind: E.weight, item: i, x: v}),
               [command('even', E.weightsEven), command('byArea', E.weightsByArea)]);
    }

    // --- The pointer ---

    function plane(pt) {
      return toPlane(pt.x, pt.y);
    }

    function begin(event, pt) {
      const reach = kHandleCss[event.pointerType] || kHandleCss.mouse;
      const found = hit(pt, reach / pt.css);
      const start = {x: pt.x, y: pt.y, css: pt.css, time: performance.now(), pointerType: event.pointerType};
      if (found) {
        state.chosen = found.map;
        const from = mapOf(found.map);
        const kind = found.part === 'x' ? 'columnX' : found.part === 'y' ? 'columnY' : event.shiftKey ? 'turn' : 'move';
        return {kind, map: found.map, from, start, moved: false};
      }
      if (!inArea(pt)) return null;
      return {kind: 'pan', start, moved: false, total: {x: 0, y: 0}, sentPan: {x: 0, y: 0}};
    }

    // The drag `g` with the pointer at pixel `pt`.
    function dragTo(g, pt) {
      if (!g.moved && Math.hypot(pt.x - g.start.x, pt.y - g.start.y) * g.start.css < kSlopCss) return;
      const joined = g.moved;
      g.moved = true;
      const i = g.map;
      if (g.kind === 'pan') {
        g.total = {x: pt.x - g.start.x, y: pt.y - g.start.y};
        // Each edit pans by what the pointer moved since the last one sent;
        // the first one sent stands alone, the rest are joined to it.
        const make = () => {
          const dx = Math.round(g.total.x) - g.sentPan.x, dy = Math.round(g.total.y) - g.sentPan.y;
          if (dx === 0 && dy === 0) return [];
          g.sentPan = {x: g.sentPan.x + dx, y: g.sentPan.y + dy};
          state.local.ox += dx, state.local.oy += dy;
          redraw();
          const edit = {kind: E.pan, x: dx, y: dy, joined: g.panJoined === true};
          g.panJoined = true;
          return [edit];
        };
        if (!g.panJoined) send(...make());
        else sendLive(make);
        return;
      }
      const a = plane(g.start), b = plane(pt);
      const dx = b.x - a.x, dy = b.y - a.y, from = g.from;
      let edits;
      if (g.kind === 'move') {
        const v = {p: snap(from.p + dx), q: snap(from.q + dy)};
        expect(i, v);
        edits = [{kind: E.move, item: i, x: v.p, y: v.q, joined}];
      } else if (g.kind === 'columnX') {
        const v = {a: snap(from.a + dx), c: snap(from.c + dy)};
        expect(i, v);
        edits = [{kind: E.columnX, item: i, x: v.a, y: v.c, joined}];
      } else if (g.kind === 'columnY') {
        const v = {b: snap(from.b + dx), d: snap(from.d + dy)};
        expect(i, v);
        edits = [{kind: E.columnY, item: i, x: v.b, y: v.d, joined}];
      } else {
        // Turned and scaled about w(0,0): the vector from it to the pointer
        // (or from finger to finger) now over the one at the start.
        const o = {x: from.p, y: from.q};
        const u = g.fingers ? g.fingers.from : {x: a.x - o.x, y: a.y - o.y};
        const w = g.fingers ? g.fingers.now : {x: b.x - o.x, y: b.y - o.y};
        const uu = u.x * u.x + u.y * u.y;
        if (uu < 1e-12) return;
        const re = (w.x * u.x + w.y * u.y) / uu, im = (w.y * u.x - w.x * u.y) / uu;
        edits = turned(i, Math.atan2(im, re), Math.hypot(re, im), from, joined);
      }
      if (!joined) send(...edits);
      else sendLive(() => edits);
    }

    // Two fingers: on a map they turn and scale it; on the plane they zoom
    // by steps of two about their middle.
    function secondFinger() {
      const g = state.gesture;
      const [f, s] = [...state.pointers.values()];
      if (g && g.map && g.kind !== 'pan') {
        const pf = plane(f), ps = plane(s);
        state.gesture = {kind: 'turn', map: g.map, from: mapOf(g.map), start: g.start, moved: g.moved,
                         fingers: {from: {x: ps.x - pf.x, y: ps.y - pf.y}, now: {x: ps.x - pf.x, y: ps.y - pf.y}}};
      } else {
        state.gesture = {kind: 'pinch', distance: Math.max(1, Math.hypot(s.x - f.x, s.y - f.y))};
      }
    }
    function fingersMoved() {
      const g = state.gesture;
      const [f, s] = [...state.pointers.values()];
      if (g.kind === 'pinch') {
        const distance = Math.hypot(s.x - f.x, s.y - f.y), middle = {x: (f.x + s.x) / 2, y: (f.y + s.y) / 2};
        if (distance >= 2 * g.distance) {
          g.distance *= 2;
          zoom(E.zoomIn, middle);
        } else if (distance <= g.distance / 2) {
          g.distance /= 2;
          zoom(E.zoomOut, middle);
        }
        return;
      }
      const pf = plane(f), ps = plane(s);
      g.fingers.now = {x: ps.x - pf.x, y: ps.y - pf.y};
      // (A point past the slop: the fingers' vectors, not the point, say the turn.)
      dragTo(g, {x: g.start.x + 2 * kSlopCss / g.start.css, y: g.start.y});
    }

    function zoom(kind, pt) {
      const factor = kind === E.zoomIn ? 2 : 0.5;
      state.local.ox = pt.x + (state.local.ox - pt.x) * factor;
      state.local.oy = pt.y + (state.local.oy - pt.y) * factor;
      state.local.rx *= factor, state.local.ry *= factor;
      send({kind, x: Math.round(pt.x * 2) / 2, y: Math.round(pt.y * 2) / 2});
      redraw();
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
      redraw();
    }

    screen.addEventListener('pointerdown', (event) => {
      if (!editable()) return;
      const pt = pixelOf(event);
      if (!onPlane(pt) || (!inArea(pt) && !hit(pt, (kHandleCss[event.pointerType] || 8) / pt.css))) {
        // Beside the drawing area, the table: a tap on a value types just that value.
        const cell = tableCell(Math.floor(pt.x / kCellWidth), Math.floor(pt.y / kCellHeight));
        if (cell && cell.map <= view().count) askTableValue(cell);
        return;
      }
      event.preventDefault();
      closeInput();
      state.pointers.set(event.pointerId, pt);
      try {
        screen.setPointerCapture(event.pointerId);
      } catch (error) {}  // a pointer already gone
      if (state.pointers.size === 2) secondFinger();
      else if (state.pointers.size === 1) state.gesture = begin(event, pt);
      redraw();
    });
    screen.addEventListener('pointermove', (event) => {
      const pt = pixelOf(event);
      if (event.pointerType === 'mouse') {
        const hover = editable() && inArea(pt);
        if (hover !== state.hover) {
          state.hover = hover;
          redraw();
        }
      }
      if (!state.pointers.has(event.pointerId)) return;
      state.pointers.set(event.pointerId, pt);
      const g = state.gesture;
      if (!g || g.kind === 'ended' || !editable()) return;
      if (state.pointers.size >= 2 && (g.kind === 'pinch' || g.fingers)) fingersMoved();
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
      settle();
    }
    screen.addEventListener('pointerup', up);
    screen.addEventListener('pointercancel', up);
    screen.addEventListener('pointerleave', (event) => {
      if (event.pointerType === 'mouse' && state.hover) {
        state.hover = false;
        redraw();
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

    // --- The keyboard ---

    // Whether the keyboard event is one of the edits' keys, which it then
    // acts on. Taken only while the program draws and takes edits.
    function key(event) {
      if (!editable() || !(event.ctrlKey || event.metaKey) || event.altKey) return false;
      const i = state.chosen, shift = event.shiftKey;
      const arrows = {ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1]};
      const code = event.code;
      if (code === 'KeyZ') send({kind: shift ? E.redo : E.undo});
      else if (code === 'KeyY') send({kind: E.redo});
      else if (code === 'KeyF') {
        if (!event.repeat) send({kind: E.fit});
      } else if (code === 'Equal' || code === 'NumpadAdd' || event.key === '+') zoom(E.zoomIn, kMiddle);
      else if (code === 'Minus' || code === 'NumpadSubtract') zoom(E.zoomOut, kMiddle);
      else if (arrows[event.key] && shift) {
        const [dx, dy] = arrows[event.key], m = mapOf(i);
        const v = {p: snap(m.p + dx * kMoveStep), q: snap(m.q + dy * kMoveStep)};
        expect(i, v);
        send({kind: E.move, item: i, x: v.p, y: v.q});
      } else if (arrows[event.key]) {
        // The view moves the other way: Ctrl+Right shows what lies to the right.
        const [dx, dy] = arrows[event.key];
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
      redraw();
      return true;
    }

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

    function copy(maps) {
      const c = {...maps};
      for (const field of ['a', 'b', 'c', 'd', 'p', 'q', 'weight', 'colour']) c[field] = maps[field].slice();
      return c;
    }

    // A new layout gives the layer a new size.
    window.addEventListener('resize', redraw);

    return {
      // The program's maps and view, and how many edits it has run.
      heard(maps, editsDone) {
        const was = editable();
        state.program = maps;
        state.done = editsDone;
        root.dataset.editsDone = editsDone;
        root.dataset.editable = maps.editable ? 'yes' : 'no';
        if (!maps.editable) {
          state.tapped = false, state.gesture = null, state.waiting = null, state.pointers.clear();
          closeInput();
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
        const m = state.program;
        return {undo: editable() && m.undoSteps > 0, redo: editable() && m.redoSteps > 0, fit: editable()};
      },
      undo: () => editable() && send({kind: E.undo}),
      redo: () => editable() && send({kind: E.redo}),
      fit: () => editable() && send({kind: E.fit}),
      even: () => editable() && send({kind: E.weightsEven}),
      byArea: () => editable() && send({kind: E.weightsByArea}),
      // Whether a finger coming down now is the maps' (pinch.js leaves it
      // be): a second one while the first drags or pinches here.
      claims() {
        return editable() && state.pointers.size > 0;
      },
      redraw,
      // Where map i's corners and middle lie on the page (client pixels), and
      // the view: what a test drags and checks.
      where(i) {
        const box = screen.getBoundingClientRect(), c = corners(i);
        const client = (pt) => ({x: box.left + pt.x * box.width / kWidth, y: box.top + pt.y * box.height / kHeight});
        return {o: client(c.o), x: client(c.x), y: client(c.y),
                middle: client({x: (c.o.x + c.xy.x) / 2, y: (c.o.y + c.xy.y) / 2}),
                view: {ox: view().ox, oy: view().oy, rx: view().rx, ry: view().ry}, shown: shown(),
                colours: Array.from({length: view().count}, (_, k) => (state.palette || [])[view().colour[k]])};
      },
    };
  };
})();
