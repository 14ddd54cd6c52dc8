// The help layer over the canvas, in the reader's language: on the
// coefficient form, the name of the value being typed (A, B, P, C, D or Q of
// map i) in a small label over its field, and the maps' formula beside the
// form. It lies over the program's screen, never in it, so no saved picture
// holds it; it takes no taps (the canvas under it does).
'use strict';
(function() {
  const kWidth = 640, kHeight = 432;
  const kCellWidth = 8, kCellHeight = 18;
  const kFieldLetters = 'ABPCDQ';

  // `layer`: the element laid over the canvas, as large as it.
  ifsdraw.help = function(layer) {
    const label = document.createElement('div');
    label.className = 'help-label';
    const formula = document.createElement('div');
    formula.className = 'help-formula';
    formula.append(document.createElement('div'), document.createElement('div'));
    formula.children[0].textContent = 'x′ = A·x + B·y + P';
    formula.children[1].textContent = 'y′ = C·x + D·y + Q';
    layer.append(label, formula);
    const percent = (part, whole) => (100 * part / whole) + '%';

    return {
      // What the screen asks now (the worker's hint) in the page's words
      // `T`; the layer shows only on the form.
      show(hint, T) {
        const onForm = hint.asks === ifsdraw.protocol.asks.field;
        layer.hidden = !onForm;
        if (!onForm) return;
        const perMap = ifsdraw.protocol.asks.fieldsPerMap;
        const map = Math.floor(hint.field / perMap) + 1, letter = hint.field % perMap;
        const upper = letter < 3;
        label.textContent = T.help.field(map, kFieldLetters[letter]);
        // Over an upper-row field, under a lower-row one: the map's other
        // row stays in sight.
        label.style.left = percent((hint.fieldColumn + hint.fieldWidth / 2) * kCellWidth, kWidth);
        label.style.top = percent((upper ? hint.fieldRow : hint.fieldRow + 1) * kCellHeight, kHeight);
        label.classList.toggle('above', upper);
        const upperRow = upper ? hint.fieldRow : hint.fieldRow - 1;
        formula.style.left = percent(hint.besideForm * kCellWidth, kWidth);
        formula.style.top = percent((upperRow + 1) * kCellHeight, kHeight);
        formula.setAttribute('aria-hidden', 'true');
      },
    };
  };
})();
