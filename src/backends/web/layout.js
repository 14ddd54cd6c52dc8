// Where the screen and the keys go. The screen takes the largest size that
// fits beside or above the side panel (the line of notes and, when shown,
// the bar of keys) with nothing scrolled: with the bar beside it when that
// gives a larger screen, as on a phone on its side, or below it.
//
// Its size in device pixels is a whole zoom of the program's 640 x 432
// where that comes close to filling the space: then every screen pixel is
// an exact square of device pixels. Otherwise the page paints the screen at
// the next whole zoom above (each pixel an exact square) and the browser
// reduces that smoothly to fit: sharp edges, never blurred, never uneven
// pixel widths that tear the glyphs.
'use strict';
(function() {
  const kWidth = 640, kHeight = 432;
  const kGlyphHeight = 16;      // the program's glyphs, in screen pixels
  const kReadableGlyph = 12;    // the smallest text a phone reads well, CSS px
  const kKey = 48, kGap = 4;    // a key and the space between keys, CSS px (index.html)
  const kTallKey = 60;          // the tallest a key grows below the screen
  const kPad = 4;               // around the side panel
  // A whole zoom is used where it comes close to the fit. On a touch
  // screen (a phone, a tablet), where room is short, only within a few per
  // cent: below that the screen takes the room there is, sharp all the same.
  const kWholeZoomShare = matchMedia('(pointer: coarse)').matches ? 0.95 : 0.8;

  // The screen's size for `width` x `height` CSS px: zoom (device pixels per
  // screen pixel), the canvas's scale (screen pixels painted as scale x
  // scale squares) and its CSS size.
  function screenSize(width, height, ratio) {
    const fit = Math.max(0.05, Math.min(width * ratio / kWidth, height * ratio / kHeight));
    const whole = Math.floor(fit);
    const crisp = whole >= 1 && whole >= fit * kWholeZoomShare;
    const zoom = crisp ? whole : fit;
    return {
      zoom, crisp, scale: crisp ? 1 : Math.max(1, Math.ceil(fit)),
      cssWidth: kWidth * zoom / ratio, cssHeight: kHeight * zoom / ratio,
    };
  }

  // The candidate arrangements for a viewport; the one with the largest
  // screen wins.
  function arrangements(width, height, ratio, keys, line) {
    const found = [];
    if (keys === 0) {
      const side = line + 2 * kPad;
      found.push({beside: false, columns: 0, side, screen: screenSize(width, height - side, ratio)});
      return found;
    }
    // Below: as many columns as fit the width; the keys grow taller (up to
    // kTallKey) into the height the screen leaves, for a thumb's sake.
    const below = Math.max(1, Math.floor((width - 2 * kPad + kGap) / (kKey + kGap)));
    const rows = Math.ceil(keys / below);
    const screen = screenSize(width, height - (line + rows * (kKey + kGap) + 2 * kPad), ratio);
    const spare = height - screen.cssHeight - (line + rows * (kKey + kGap) + 2 * kPad);
    const keyHeight = Math.min(kTallKey, kKey + Math.max(0, Math.floor(spare / rows)));
    found.push({beside: false, columns: below, keyHeight, side: line + rows * (keyHeight + kGap) + 2 * kPad,
                screen});
    // Beside: the narrowest bar whose rows fit the height.
    for (let columns = 3; columns <= 12; columns++) {
      const rows = Math.ceil(keys / columns);
      if (line + rows * (kKey + kGap) + 2 * kPad > height) continue;
      const sideWidth = columns * (kKey + kGap) - kGap + 2 * kPad;
      found.push({beside: true, columns, keyHeight: kKey, side: sideWidth,
                  screen: screenSize(width - sideWidth, height, ratio)});
      break;
    }
    return found;
  }

  // Lays the page out for the viewport. `barShown`: whether the bar of keys
  // is shown; `keys`: how many keys it has; `line`: the height the line of
  // notes needs (44 CSS px, more when its words take more lines). Returns
  // the screen's size.
  function layout(barShown, keys, line = 44) {
    const width = window.innerWidth, height = window.innerHeight;
    const ratio = window.devicePixelRatio || 1;
    const best = arrangements(width, height, ratio, barShown ? keys : 0, line)
                     .reduce((a, b) => (b.screen.cssWidth > a.screen.cssWidth ? b : a));
    const root = document.documentElement;
    root.classList.toggle('beside', best.beside);
    root.classList.toggle('with-bar', barShown);
    root.style.setProperty('--line', line + 'px');
    const side = document.getElementById('side');
    if (best.beside) {
      side.style.width = best.side + 'px';
      side.style.height = '';
    } else {
      side.style.width = '';
      side.style.height = best.side + 'px';
    }
    if (barShown) {
      const bar = document.getElementById('bar');
      bar.style.setProperty('--columns', best.columns);
      bar.style.setProperty('--key-height', best.keyHeight + 'px');
    }
    const glyph = kGlyphHeight * best.screen.cssHeight / kHeight;
    root.dataset.glyphPx = glyph.toFixed(2);
    return {...best.screen, small: glyph < kReadableGlyph && height > width};
  }

  ifsdraw.layout = layout;
})();
