// The line of notes under the screen: a passing message when there is one,
// else a lasting one (an ignored ?rate), else the hint to turn a small
// screen, else the keys' line for the keyboard or for the bar. Returns what
// page.js calls.
'use strict';
(function() {
  const T = ifsdraw.texts;

  ifsdraw.notes = function(element) {
    const state = {
      message: null,     // a passing message, shown instead of the usual line
      messageTimer: null,
      lasting: null,     // a note that stays (an ignored ?rate)
      turnHint: false,   // the screen is small: turning the device helps
      barShown: false,
    };

    function show() {
      const hint = !state.message && !state.lasting && state.turnHint;
      element.textContent =
          state.message || state.lasting || (hint ? T.turnHint : state.barShown ? T.tapLine : T.keysLine);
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

      // What the usual line depends on: the bar shown, the screen small.
      fit(barShown, small) {
        state.barShown = barShown, state.turnHint = small;
        show();
      },
    };
  };
})();
