// The program's screen on the page's canvas: the frames the worker sends
// are painted at the next animation frame, at the scale the layout chose
// (layout.js). Returns what page.js calls.
'use strict';
(function() {
  const kWidth = 640, kHeight = 432;

  // `canvas`: the page's; `painted(frame, started)`: called once a frame is
  // shown, with the newest frame among those painted and the time the
  // paint began.
  ifsdraw.screen = function(canvas, painted) {
    // The program's screen, one pixel per pixel, where the canvas shows it
    // at a scale above 1; at scale 1 the canvas is the screen.
    const source = document.createElement('canvas');
    source.width = kWidth, source.height = kHeight;
    const sourceContext = source.getContext('2d', {alpha: false});
    const image = sourceContext.createImageData(kWidth, kHeight);
    const pixels = new Uint32Array(image.data.buffer);
    const palette = new Uint32Array(16);
    const state = {
      view: canvas.getContext('2d', {alpha: false}),
      scale: 1,
      latest: null,                          // the newest frame, not yet shown
      dirtyTop: kHeight, dirtyBottom: 0,     // rows of `image` not yet on the canvas
      painting: false,                       // a paint is asked for the next animation frame
    };

    function paint() {
      const started = performance.now();
      state.painting = false;
      const frame = state.latest;
      state.latest = null;
      if (state.dirtyTop < state.dirtyBottom) {
        const top = state.dirtyTop, rows = state.dirtyBottom - top, scale = state.scale;
        if (scale === 1) {
          state.view.putImageData(image, 0, 0, 0, top, kWidth, rows);
        } else {
          sourceContext.putImageData(image, 0, 0, 0, top, kWidth, rows);
          state.view.drawImage(source, 0, top, kWidth, rows, 0, top * scale, kWidth * scale, rows * scale);
        }
        state.dirtyTop = kHeight, state.dirtyBottom = 0;
      }
      painted(frame, started);
    }

    return {
      // The program's 16 colours, 3 bytes each.
      setPalette(rgb) {
        for (let i = 0; i < 16; i++)
          palette[i] = (0xff000000 | rgb[i * 3 + 2] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3]) >>> 0;
      },

      // A frame from the program: its changed rows go on the canvas at the
      // next animation frame.
      take(frame) {
        state.latest = frame;
        const changed = frame.pixels;
        if (changed) {
          const first = frame.top * kWidth;
          for (let i = 0; i < changed.length; i++) pixels[first + i] = palette[changed[i] & 15];
          state.dirtyTop = Math.min(state.dirtyTop, frame.top);
          state.dirtyBottom = Math.max(state.dirtyBottom, frame.top + changed.length / kWidth);
        }
        if (!state.painting) {
          state.painting = true;
          requestAnimationFrame(paint);
        }
      },

      // The canvas at the size the layout chose (ifsdraw.layout).
      fit(size) {
        canvas.style.width = size.cssWidth + 'px';
        canvas.style.height = size.cssHeight + 'px';
        canvas.classList.toggle('smooth', !size.crisp);
        if (size.scale === state.scale && canvas.width === kWidth * size.scale) return;
        // At scale 1 the canvas itself holds the screen.
        if (state.scale === 1) sourceContext.drawImage(canvas, 0, 0);
        const scale = state.scale = size.scale;
        canvas.width = kWidth * scale, canvas.height = kHeight * scale;
        state.view = canvas.getContext('2d', {alpha: false});
        state.view.imageSmoothingEnabled = false;
        state.view.drawImage(source, 0, 0, kWidth * scale, kHeight * scale);
      },
    };
  };
})();
