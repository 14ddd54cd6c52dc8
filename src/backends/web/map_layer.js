// The maps drawn on the help layer: each as the image of the unit square
// under it, a parallelogram in the map's colour with a dot at w(0,0),
// handles x and y at w(1,0) and w(0,1) and a turning handle at w(1,1), on a canvas over the screen (never on the screen the
// program keeps, so never in a saved picture); beside them their weights,
// what the program clamped, and a hint of what the hand and keys can do.
'use strict';
(function() {
  const S = ifsdraw.mapSizes;
  const kArea = ifsdraw.protocol.area;
  // A position on the layer in percent, kept within the drawing area.
  const inAreaX = (x) => (100 * Math.min(Math.max(x, kArea.left), kArea.right) / S.width) + '%';
  const inAreaY = (y) => (100 * Math.min(Math.max(y, kArea.top), kArea.bottom) / S.height) + '%';

  // `m.stage`: the element over which the layer lies; `m.screen`: the
  // program's canvas; `m.state`, `m.shown()`, `m.geometry`; `m.input`: what a
  // tap on a weight opens.
  ifsdraw.mapLayer = function(m) {
    const {stage, screen, state, shown, geometry, input} = m;
    const {view, corners} = geometry;
    const T = ifsdraw.texts;
    const layer = document.createElement('canvas');
    layer.id = 'maps';
    const labels = document.createElement('div');
    labels.id = 'map-labels';
    stage.append(layer, labels);
    const context = layer.getContext('2d');
    const root = document.documentElement;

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
      const k = width / S.width;
      context.setTransform(k, 0, 0, k, 0, 0);
      // The plane only: the maps never cover the key line below it.
      context.save();
      context.beginPath();
      context.rect(0, 0, S.width, S.plane);
      context.clip();
      const line = 1 / k;
      for (let i = view().count; i >= 1; i--) {
        const c = corners(i), colour = colourOf(i);
        paintMap(c, colour, i === state.chosen, line, ratio);
        if (view().weighted) weightLabel(i, c, colour);
        const clamped = state.clamped;
        if (clamped && clamped.map === i && performance.now() < clamped.until) clampLabel(c, clamped.text);
      }
      context.restore();
      if (view().weighted) unstack(labels.querySelectorAll('.weight'));
      // What the hand and the keys can do, along the foot of the drawing area.
      const hint = document.createElement('div');
      hint.className = 'keys-hint';
      hint.textContent = root.classList.contains('with-bar') ? T.edits.hintByTouch : T.edits.hint;
      hint.style.left = (100 * (kArea.left + 2) / S.width) + '%';
      hint.style.top = (100 * (kArea.bottom - 2) / S.height) + '%';
      labels.appendChild(hint);
    }

    // One map of corners `c`; `line`: a device pixel in screen pixels, `ratio`:
    // device pixels per CSS pixel.
    function paintMap(c, colour, chosen, line, ratio) {
      const unit = line * ratio;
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
      context.lineWidth = (chosen ? 2.5 : 1.5) * unit;
      context.setLineDash(chosen ? [] : [4 * unit, 3 * unit]);
      context.stroke();
      context.setLineDash([]);
      // w(0,0) a filled dot, w(1,0) and w(0,1) open squares marked x and y.
      const r = 4 * unit;
      context.fillStyle = colour;
      context.beginPath();
      context.arc(c.o.x, c.o.y, r, 0, 2 * Math.PI);
      context.fill();
      for (const handle of ['x', 'y']) {
        const h = c[handle];
        context.fillStyle = '#000';
        context.fillRect(h.x - r, h.y - r, 2 * r, 2 * r);
        context.strokeRect(h.x - r, h.y - r, 2 * r, 2 * r);
        context.fillStyle = colour;
        context.font = `${10 * unit}px sans-serif`;
        context.fillText(handle, h.x + r + line, h.y - r - line);
      }
      // w(1,1): a ring with a turning arrow, the handle that turns and scales.
      const t = c.xy;
      context.fillStyle = '#000';
      context.beginPath();
      context.arc(t.x, t.y, 1.5 * r, 0, 2 * Math.PI);
      context.fill();
      context.stroke();
      context.fillStyle = colour;
      context.font = `${12 * unit}px sans-serif`;
      context.textAlign = 'center';
      context.textBaseline = 'middle';
      context.fillText('↻', t.x, t.y);
      context.textAlign = 'start';
      context.textBaseline = 'alphabetic';
    }

    // Labels moved down, one by one, until none covers another.
    function unstack(all) {
      const placed = [];
      for (const label of Array.from(all).sort((a, b) => a.offsetTop - b.offsetTop)) {
        const box = () => ({left: label.offsetLeft - label.offsetWidth / 2, top: label.offsetTop,
                            width: label.offsetWidth, height: label.offsetHeight});
        for (let moved = true; moved;) {
          moved = false;
          const me = box();
          for (const other of placed) {
            if (me.left < other.left + other.width && other.left < me.left + me.width && me.top < other.top + other.height &&
                other.top < me.top + me.height) {
              label.style.top = other.top + other.height + 1 + 'px';
              moved = true;
              break;
            }
          }
        }
        placed.push(box());
      }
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
      label.style.left = inAreaX((c.o.x + c.x.x) / 2);
      label.style.top = inAreaY(Math.max(c.o.y, c.x.y) + 2);
      label.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        event.stopPropagation();
        input.askWeight(i, label);
      });
      labels.appendChild(label);
    }

    // What the program clamped, over the map's w(0,0).
    function clampLabel(c, text) {
      const label = document.createElement('div');
      label.className = 'clamped';
      label.textContent = text;
      label.style.left = inAreaX(c.o.x);
      label.style.top = inAreaY(c.o.y);
      labels.appendChild(label);
    }

    return {redraw};
  };
})();
