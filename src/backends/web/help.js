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
        // row stays in sight. Where that would leave the screen (the form's
        // first row, its edges) it goes the other side, or along: always in
        // sight.
        const width = layer.clientWidth, height = layer.clientHeight;
        const cell = {x: width * kCellWidth / kWidth, y: height * kCellHeight / kHeight};
        const w = label.offsetWidth, h = label.offsetHeight;
        const over = hint.fieldRow * cell.y - h, under = (hint.fieldRow + 1) * cell.y;
        let top = upper ? over : under;
        if (top < 0) top = under;
        else if (top + h > height) top = over;
        const middle = (hint.fieldColumn + hint.fieldWidth / 2) * cell.x;
        label.style.left = Math.min(Math.max(0, middle - w / 2), Math.max(0, width - w)) + 'px';
        label.style.top = Math.min(Math.max(0, top), Math.max(0, height - h)) + 'px';
        const upperRow = upper ? hint.fieldRow : hint.fieldRow - 1;
        formula.style.left = Math.min(hint.besideForm * cell.x, Math.max(0, width - formula.offsetWidth - 4)) + 'px';
        formula.style.top = (upperRow + 1) * cell.y + 'px';
        formula.setAttribute('aria-hidden', 'true');
      },
    };
  };
})();
