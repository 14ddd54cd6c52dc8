// Where the maps lie: screen pixels, the plane's coordinates, the text cells
// of the table beside the drawing area, and what a pointer is over.
'use strict';
(function() {
  // The screen in pixels, the plane above its key line, and a text cell.
  ifsdraw.mapSizes = {width: 640, height: 432, plane: 400, cellWidth: 8, cellHeight: 18};
  const S = ifsdraw.mapSizes;
  const kArea = ifsdraw.protocol.area;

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

  // Whether pixel `pt` lies inside the parallelogram of corners `c`.
  function inside(c, pt) {
    const ux = c.x.x - c.o.x, uy = c.x.y - c.o.y, vx = c.y.x - c.o.x, vy = c.y.y - c.o.y;
    const det = ux * vy - uy * vx;
    if (Math.abs(det) < 1e-9) return false;
    const dx = pt.x - c.o.x, dy = pt.y - c.o.y;
    const s = (dx * vy - dy * vx) / det, t = (ux * dy - uy * dx) / det;
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
  }

  // `m.screen`: the program's canvas; `m.state.local`: the maps and view as
  // the page expects them now; `m.shown()`: whether the maps show.
  ifsdraw.mapGeometry = function(m) {
    const {screen, state, shown} = m;

    // The screen pixel under a pointer event, and CSS pixels per screen pixel.
    function pixelOf(event) {
      const box = screen.getBoundingClientRect();
      return {x: (event.clientX - box.left) * S.width / box.width, y: (event.clientY - box.top) * S.height / box.height,
              css: box.width / S.width};
    }
    const view = () => state.local;
    const toPixel = (x, y) => ({x: view().ox + x * view().rx, y: view().oy - y * view().ry});
    const plane = (pt) => ({x: (pt.x - view().ox) / view().rx, y: (view().oy - pt.y) / view().ry});
    const inArea = (pt) => pt.x >= kArea.left && pt.x <= kArea.right && pt.y >= kArea.top && pt.y <= kArea.bottom;
    const onPlane = (pt) => pt.x >= 0 && pt.x < S.width && pt.y >= 0 && pt.y < S.plane;

    // Map i (from 1) as the page expects it now.
    function mapOf(i) {
      const v = view(), k = i - 1;
      return {a: v.a[k], b: v.b[k], c: v.c[k], d: v.d[k], p: v.p[k], q: v.q[k]};
    }
    function corners(i) {
      const v = mapOf(i);
      return {o: toPixel(v.p, v.q), x: toPixel(v.a + v.p, v.c + v.q), y: toPixel(v.b + v.p, v.d + v.q),
              xy: toPixel(v.a + v.b + v.p, v.c + v.d + v.q)};
    }
    // The maps in the order a pointer finds them: the chosen one first.
    function mapOrder() {
      const order = [state.chosen];
      for (let i = 1; i <= view().count; i++) if (i !== state.chosen) order.push(i);
      return order;
    }
    // The handles of map i: w(1,0) sets the first column, w(0,1) the
    // second, and the far corner w(1,1) turns and scales the map.
    function handles(i) {
      const c = corners(i);
      return {x: c.x, y: c.y, turn: c.xy};
    }

    // How near a handle of map `i` a point inside a map must be to take it:
    // a disc of this radius covers at most a third of the map's inside, so
    // on a small map the inside still moves it.
    function insideReach(i) {
      const c = corners(i);
      const area = Math.abs((c.x.x - c.o.x) * (c.y.y - c.o.y) - (c.x.y - c.o.y) * (c.y.x - c.o.x));
      return Math.sqrt(area / (3 * Math.PI));
    }

    // What is under pixel `pt`: a handle ('x', 'y' or 'turn') or the inside
    // of a map. `reach`: how near a handle counts as on it, outside the
    // maps; inside one the inside wins beyond the handle's inside reach.
    function hit(pt, reach) {
      if (!shown()) return null;
      const inMap = mapOrder().find((i) => inside(corners(i), pt));
      for (const i of mapOrder()) {
        const near = inMap === undefined ? reach : Math.min(reach, insideReach(i));
        for (const [part, h] of Object.entries(handles(i)))
          if (Math.hypot(h.x - pt.x, h.y - pt.y) <= near) return {map: i, part};
      }
      return inMap === undefined ? null : {map: inMap, part: 'inside'};
    }

    return {tableCell, pixelOf, view, plane, inArea, onPlane, mapOf, corners, handles, insideReach, hit};
  };
})();
