// One value typed over the screen: a tap on a value in the table beside the
// drawing area, or on a map's weight, opens an input over it; Return sends
// the number typed as an edit, Escape drops it.
'use strict';
(function() {
  const S = ifsdraw.mapSizes;
  const P = ifsdraw.protocol;
  const E = P.edits;
  const number = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

  // A single-precision value as the program writes it: seven digits at
  // most, no 0 before the point (-.06, not -0.05999999865889549).
  const programText = (v) => String(Number(v.toPrecision(7))).replace(/^(-?)0\./, '$1.');

  // `m.stage`: where the input goes; `m.state.input`: the one open;
  // `m.geometry`, `m.edits`; `m.tell(text, ms)`: the notice line.
  ifsdraw.mapInput = function(m) {
    const {stage, state, geometry, edits, tell} = m;
    const {view, mapOf} = geometry;
    const {send, expect} = edits;
    const T = ifsdraw.texts;

    // An input over text cell (column, row), `width` cells wide, holding
    // `value`; Return gives its number to `done`, Escape drops it.
    function askValue(column, row, width, value, done, extra = []) {
      close();
      const box = document.createElement('div');
      box.className = 'value-input';
      box.style.left = (100 * column * S.cellWidth / S.width) + '%';
      box.style.top = (100 * row * S.cellHeight / S.height) + '%';
      box.style.minWidth = (100 * width * S.cellWidth / S.width) + '%';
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
          close();
        } else if (event.key === 'Enter') {
          event.preventDefault();
          const text = input.value.trim();
          if (!number.test(text) || !Number.isFinite(Number(text))) {
            tell(T.edits.notNumber(text), 4000);
            return;
          }
          close();
          done(Number(text));
        }
      });
      input.addEventListener('blur', () => setTimeout(() => {
        if (state.input === box && !box.contains(document.activeElement)) close();
      }, 0));
      input.focus();
      input.select();
    }
    function close() {
      if (!state.input) return;
      state.input.remove();
      state.input = null;
    }

    // A tap on value `letter` of map `map` in the table.
    function askTableValue(cell) {
      if (cell.map > view().count) return;
      const field = P.fieldLetters.indexOf(cell.letter);
      const key = cell.letter.toLowerCase();
      // The editor starts with the text the table shows.
      const shown = ifsdraw.screenText ? ifsdraw.screenText(cell.column, cell.row, cell.width) : '';
      const text = number.test(shown) ? shown : programText(mapOf(cell.map)[key]);
      askValue(cell.column, cell.row, cell.width, text, (v) => {
        expect(cell.map, {[key]: ifsdraw.snapValue(v)});
        send({kind: E.set, item: cell.map, field, x: v});
      });
    }

    // A tap on map i's weight `label`, with the commands that set all weights.
    function askWeight(i, label) {
      const cell = {column: Math.floor(parseFloat(label.style.left) * S.width / 100 / S.cellWidth),
                    row: Math.floor(parseFloat(label.style.top) * S.height / 100 / S.cellHeight)};
      const command = (name, kind) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = T.edits[name];
        button.dataset.name = name;
        button.addEventListener('pointerdown', (event) => {
          event.preventDefault();
          close();
          send({kind});
        });
        return button;
      };
      // As the label shows it.
      askValue(cell.column, cell.row, 6, view().weight[i - 1].toFixed(3),
               (v) => send({kind: E.weight, item: i, x: v}),
               [command('even', E.weightsEven), command('byArea', E.weightsByArea)]);
    }

    return {askTableValue, askWeight, close};
  };
})();
