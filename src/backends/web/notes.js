// The line of notes under the screen: a passing message when there is one,
// else a lasting one (an ignored ?rate), else what the screen asks of the
// reader (the menu's choices, the field being typed, the function keys
// while it draws), else the keys' line for the keyboard or for the bar. A
// small screen held upright adds the hint to turn it after the line, never
// in its place. The line is a status region: a screen reader announces
// what it says as it changes. Its text shrinks to no less than 12 CSS px,
// and where even that does not fit the line grows (`grow(height)` asks the
// layout for the room): it is never cut off. Returns what page.js calls.
'use strict';
(function() {
  const T = ifsdraw.texts;
  const kFontPx = 13, kSmallestFontPx = 12, kLinePx = 44;

  // `grow(height)`: the line needs `height` CSS px (44 at the least).
  ifsdraw.notes = function(element, grow = () => {}) {
    const state = {
      message: null,     // a passing message, shown instead of the usual line
      messageTimer: null,
      lasting: null,     // a note that stays (an ignored ?rate)
      asks: null,        // () => what the screen asks, in the page's language, or null
      turnHint: false,   // the screen is small: turning the device helps
      barShown: false,
    };

    // The text shrinks until the whole of it fits the line's room; the
    // words' own height is measured, since a centred block that overflows
    // spills past both edges where the element's scroll height misses it.
    function fitText() {
      const words = element.firstElementChild;
      if (!words) return;
      const fits = () => words.getBoundingClientRect().height <= kLinePx;
      let size = kFontPx;
      element.style.fontSize = size + 'px';
      element.style.lineHeight = '';
      while (size > kSmallestFontPx && !fits()) {
        size -= 1;
        element.style.fontSize = size + 'px';
        element.style.lineHeight = Math.ceil(size * 1.15) + 'px';
      }
      grow(Math.max(kLinePx, Math.ceil(words.getBoundingClientRect().height)));
    }

    function show() {
      const asked = state.asks ? state.asks() : null;
      const text =
          state.message || state.lasting || asked || (state.barShown ? T.tapLine : T.keysLine);
      const hint = !state.message && !state.lasting && state.turnHint;
      if (element.textContent !== text + (hint ? '　' + T.turnHint : '')) {
        // One block of text, centred in the line as a whole.
        const words = document.createElement('span');
        words.textContent = text;
        if (hint) {
          const turn = document.createElement('span');
          turn.className = 'turn';
          turn.textContent = '　' + T.turnHint;
          words.appendChild(turn);
        }
        element.replaceChildren(words);
        fitText();
      }
      element.classList.toggle('hint', hint);
    }

    return {
      // Shows `text`, for `ms` milliseconds if given, else until the next.
      tell(text, ms) {
        state.message = text;
        clearTimeout(state.messageTimer);
        if (ms) state.messageTimer = setTimeout(() => {
          state.message = null;
          show();
        }, ms);
        show();
      },

      keep(text) {
        state.lasting = text;
        show();
      },

      // What the screen asks: `asks` gives it as words, or null.
      asking(asks) {
        state.asks = asks;
        show();
      },

      // What the usual line depends on: the bar shown, the screen small.
      fit(barShown, small) {
        state.barShown = barShown, state.turnHint = small;
        element.textContent = '';
        show();
      },

      // The words again, in the page's language now.
      reword() {
        show();
      },
    };
  };
})();
