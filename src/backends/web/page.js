// The page: paints the program's screen on the canvas (screen.js), sends it
// the keys of the keyboard and of the bar on the screen (bar.js), and
// downloads the pictures it saves (Ctrl+S, Save) and its posters (Ctrl+P,
// Poster: poster.js); moments.js opens pictures
// and links and shares a link to the moment the program is at (Open,
// Ctrl+O, Share, Ctrl+Shift+L). The program runs in a Web Worker
// (ifsdraw.js), so nothing it does can hold the page up; the numbers they
// share are in protocol.js, written from the program's headers. With ?stats
// in the address, the page logs its figures to the browser console once a
// second.
//
// The reader chooses the language of the screen and of the page's words
// (?lang=en|ja, or the language key, remembered): the worker is told, and
// the program's screen shows its words in it, its drawing untouched. The
// screen's text is mirrored, as text, into an element that screen readers
// read; the notice line says what the screen asks, as a status.
'use strict';
(function() {
  const kWidth = 640, kHeight = 432;
  const kCellWidth = 8, kCellHeight = 18;
  const P = ifsdraw.protocol;
  // Console key codes of the keys that are not characters, by the browser's
  // names: F1, F2, ... as many as the program has.
  const kNamedKeys = new Map([
    ['Enter', P.keys.enter], ['Backspace', P.keys.backspace], ['ArrowRight', P.keys.right],
    ['ArrowLeft', P.keys.left], ['ArrowUp', P.keys.up], ['ArrowDown', P.keys.down],
    ...Array.from({length: P.keys.functionKeys}, (_, n) => ['F' + (n + 1), P.keys.f1 + n]),
  ]);

  const T = ifsdraw.texts;
  const bar = ifsdraw.bar;
  const root = document.documentElement;
  const canvas = document.getElementById('screen');
  const toggle = document.getElementById('toggle');
  const about = document.getElementById('about');
  const readerRows = document.getElementById('reader-rows');
  const lineKeys = {language: document.getElementById('language'), about: document.getElementById('about-key')};
  // The line of notes grows when its words need more room than its 44 px.
  let lineHeight = 44, laidOut = false;
  const notes = ifsdraw.notes(document.getElementById('notice'), (height) => {
    if (height === lineHeight) return;
    lineHeight = height;
    if (laidOut) layout();
  });
  const highlighted = document.getElementById('reader-now');
  const languageTip = ifsdraw.languageTip(document.getElementById('language-tip'));
  const help = ifsdraw.help(document.getElementById('help'));
  // The maps' drags and pinches while the program draws are not the page's zoom.
  const pinch = ifsdraw.pinch(document.getElementById('stage'), (event) => maps && maps.claims(event));
  let maps = null;
  const tell = notes.tell;

  // The page's state, in one place.
  const state = {
    keysSent: 0,
    points: 0,            // points drawn so far, as the program last said
    presents: 0,          // screens painted
    longestHeldMs: 0,     // longest time one of the page's handlers took
    // What the program can take now (canvas_console.cpp, WaitHint): what
    // it waits for (P.awaited), whether a function key acts, and the cell
    // where its last text began.
    hint: {awaited: P.awaited.nothing, functionKeysArmed: false, textColumn: 0, textRow: 0},
    hintServed: false,    // the bar has served a hint
    gridTarget: null,     // the grid cell the tapped moves lead to, until taken
    barChoice: null,      // 'shown' or 'hidden', once the user chose
    barShown: false,
    keyboardSeen: false,
    editsDone: 0,         // edits the program has run
    changed: false,       // an edit ran since the last frame
  };
  const stats = new URLSearchParams(location.search).has('stats');

  function held(since) {
    state.longestHeldMs = Math.max(state.longestHeldMs, performance.now() - since);
  }

  // ?rate must be a whole number of points a second from 1 to 10^12, as in
  // the window; anything else is said, and ignored (by the worker too:
  // canvas_console.cpp reads it the same way).
  const rate = new URLSearchParams(location.search).get('rate');
  if (rate !== null && !(/^[0-9]+$/.test(rate) && Number(rate) >= 1 && Number(rate) <= 1e12))
    notes.keep(T.rateIgnored(rate));

  let worker;
  try {
    // The worker reads ?rate=N from its own address.
    worker = new Worker('ifsdraw.js' + location.search);
  } catch (error) {
    tell(T.cannotOpen);
    return;
  }
  // The page fetches the program (through its service worker, offline too)
  // and hands it to the worker.
  fetch('ifsdraw.wasm').then((response) => {
    if (!response.ok) throw new Error(response.status);
    return response.arrayBuffer();
  }).then((bytes) => worker.postMessage({type: 'wasm', wasm: bytes}, [bytes]), () => tell(T.cannotStart));
  const moments = ifsdraw.moments(worker, tell);
  maps = ifsdraw.maps(document.getElementById('stage'), canvas, worker, tell);
  ifsdraw.shownMaps = maps;  // for tests: where the maps lie
  ifsdraw.tell = tell;  // for tests: a passing message on the line of notes
  const posters = ifsdraw.poster(worker, tell, (bytes, name) => download(bytes, 'image/png', '.png', name, false));

  // --- Language ---

  function tellLanguage() {
    worker.postMessage({type: 'language', language: P.languages[ifsdraw.screenLanguage]});
  }
  tellLanguage();

  // The words of the page's own elements, in its language now.
  function wordPage() {
    root.lang = ifsdraw.language;
    canvas.setAttribute('aria-label', T.canvasLabel);
    readerRows.setAttribute('aria-label', T.readerLabel);
    toggle.title = T.toggleTitle;
    toggle.setAttribute('aria-label', T.toggleTitle);
    toggle.textContent = T.keys.toggle;
    const other = ifsdraw.textsIn(ifsdraw.screenLanguage);
    lineKeys.language.textContent = other.languageKey;
    lineKeys.language.title = other.languageTitle;
    lineKeys.language.lang = ifsdraw.screenLanguage === 'ja' ? 'en' : 'ja';
    lineKeys.about.title = T.aboutTitle;
    lineKeys.about.setAttribute('aria-label', T.aboutTitle);
    overflowUndo.textContent = T.overflowUndo;
    overflowUndo.title = T.overflowUndo + ' (Ctrl+Z)';
  }

  function switchLanguage() {
    ifsdraw.chooseLanguage(ifsdraw.screenLanguage === 'ja' ? 'en' : 'ja');
    languageTip.hide();
    tellLanguage();
    // Not settled until the program shows its screen in the new words.
    root.dataset.state = 'running';
    wordPage();
    bar.relabel();
    posters.relabel();
    notes.reword();
    help.show(state.hint, T);
    announceHighlight(true);
    if (!about.hidden) openAbout();
  }

  // For tests: "waiting" once the program waits with every key taken
  // (data-keys counts the keys sent); data-frames counts the screens
  // painted and data-points the points drawn in them.
  const screen = ifsdraw.screen(canvas, (frame, started) => {
    state.presents++;
    root.dataset.frames = state.presents;
    if (frame) root.dataset.points = frame.points;
    const settled = frame.waiting && frame.keysTaken === state.keysSent && frame.afterOpens;
    root.dataset.state = settled ? 'waiting' : 'running';
    held(started);
  });

  // --- Screen and bar ---

  try {
    state.barChoice = localStorage.getItem('ifsdraw-bar');
  } catch (error) {}
  const coarseOnly = matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
  state.barShown = state.barChoice ? state.barChoice === 'shown' : coarseOnly;

  function layout() {
    pinch.reset();
    const size = ifsdraw.layout(state.barShown, bar.keyCount(), lineHeight);
    screen.fit(size);
    toggle.setAttribute('aria-pressed', String(state.barShown));
    laidOut = true;
    notes.fit(state.barShown, size.small);
    languageTip.place();
    help.show(state.hint, T);
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  window.addEventListener('ifsdraw-bar-changed', layout);

  function showBar(shown) {
    state.barShown = shown;
    layout();
  }
  function toggleBar() {
    state.barChoice = state.barShown ? 'hidden' : 'shown';
    try {
      localStorage.setItem('ifsdraw-bar', state.barChoice);
    } catch (error) {}
    showBar(state.barChoice === 'shown');
  }
  // The page's buttons act on pointerdown, and on the keyboard's Enter or
  // Space (a click of no pointer, detail 0).
  function onPress(button, action) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      action();
    });
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) return;
      action();
      bar.focusProgram(button);
    });
  }
  onPress(toggle, toggleBar);

  // --- The worker's messages ---

  const kHeard = {
    // The program's reasons for refusing, each code's name and English
    // wording: texts.js words the codes it is sent.
    reasons: (message) => {
      self.ifsdraw.reasons = message.reasons;
    },
    palette: (message) => {
      screen.setPalette(message.palette);
      maps.setPalette(message.palette);
    },
    maps: (message) => {
      if (message.editsDone > state.editsDone) state.changed = true;
      state.editsDone = message.editsDone;
      const was = maps.editable();
      maps.heard(message.maps, message.editsDone);
      serveEdits();
      if (maps.editable() !== was) notes.reword();  // the line tells of the edits while they can be made
    },
    frame: (message) => {
      // A frame sent before the program answered an opening may show the
      // screen it leaves.
      message.afterOpens = moments.settled();
      screen.take(message);
      // With ?stats, the points drawn in the frame after an edit ran.
      if (state.changed && stats) console.log('ifsdraw change: first_frame_points=' + (message.points - state.points));
      state.changed = false;
      state.points = message.points;
      hear(message);
    },
    picture: (message) => download(message.picture, 'image/png', '.png'),
    exported: (message) => download(message.text, 'text/plain', '.ifs'),
    exportRefused: (message) => tell(T.notExported(T.reason(message.reason)), 8000),
    saveFailed: () => tell(T.saveFailed, 4000),
    opened: (message) => moments.opened(message),
    refused: (message) => moments.refused(message.refused, message.reason),
    openProgress: (message) => moments.progress(message.done),
    abandoned: () => moments.abandoned(),
    link: (message) => moments.handOn(message.link, message.exact),
    posterOrder: (message) => posters.ordered(message.order),
    posterRefused: (message) => posters.orderRefused(message.reason),
    noLink: () => tell(T.noLink, 8000),
    failed: () => tell(T.cannotStart),
    text: (message) => mirror(message.rows),
  };

  // The screen's text for screen readers, a line a row.
  function mirror(rows) {
    while (readerRows.children.length < rows.length) readerRows.appendChild(document.createElement('p'));
    rows.forEach((row, i) => {
      const line = readerRows.children[i];
      if (line.textContent !== row) line.textContent = row;
    });
    announceHighlight(false);
  }

  // The text of the screen from text cell (column, row) on, up to `width`
  // cells: a full-width character takes two cells.
  function screenText(column, row, width) {
    const line = readerRows.children[row];
    if (!line) return '';
    let cell = 0, text = '';
    for (const c of line.textContent) {
      const wide = /[\u1100-\u115f\u2e80-\ua4cf\uac00-\ud7a3\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6]/.test(c);
      if (cell >= column && cell < column + width) text += c;
      cell += wide ? 2 : 1;
    }
    return text.trim();
  }
  ifsdraw.screenText = screenText;

  // On the selection grid the screen reader hears which demo is
  // highlighted, and hears it again as the arrows move the highlight.
  let highlightSaid = '';
  function announceHighlight(again) {
    const hint = state.hint;
    if (hint.awaited !== P.awaited.gridMove) {
      highlightSaid = '';
      return;
    }
    const name = screenText(hint.textColumn, hint.textRow, kGrid.columnStep - 1);
    if (!name || (name === highlightSaid && !again)) return;
    highlightSaid = name;
    highlighted.textContent = T.highlighted(name);
  }

  worker.onmessage = function(event) {
    const started = performance.now();
    const heard = kHeard[event.data.type];
    if (heard) heard(event.data);
    held(started);
  };

  // What the program can take now: the bar serves it.
  function hear(frame) {
    if (frame.waiting && frame.keysTaken === state.keysSent) state.gridTarget = null;
    const hint = frame.waiting ? frame.hint : {...frame.hint, awaited: P.awaited.nothing};
    const last = state.hint;
    if (state.hintServed && hint.awaited === last.awaited && hint.functionKeysArmed === last.functionKeysArmed &&
        hint.textColumn === last.textColumn && hint.textRow === last.textRow && !hintChanged(last, hint))
      return;
    state.hint = hint, state.hintServed = true;
    bar.serve(hint.awaited, hint.functionKeysArmed);
    serveEdits();
    notes.asking(() => asked(hint));
    help.show(hint, T);
    announceHighlight(false);
  }

  // The overflow message waits for any key, which leaves the drawing for
  // the main menu; Undo beside it takes back what overflowed instead.
  function atOverflow() {
    return state.hint.awaited === P.awaited.anyKey && maps.undoable();
  }
  const overflowUndo = document.createElement('button');
  overflowUndo.type = 'button';
  overflowUndo.className = 'overflow-undo';
  overflowUndo.hidden = true;
  document.getElementById('help-keys').appendChild(overflowUndo);
  function undoOverflow() {
    if (!atOverflow()) return;
    maps.undoAnyway();
    overflowUndo.hidden = true;
  }
  onPress(overflowUndo, undoOverflow);
  // The bar's undo, redo and fit while the program takes edits, and its
  // Tab on the form.
  function serveEdits() {
    const can = maps.can ? (maps.editable() ? maps.can() : {}) : {};
    const lit = Object.keys(can).filter((name) => can[name]);
    if (atOverflow()) lit.push('undo');
    overflowUndo.hidden = !atOverflow();
    if (state.hint.asks === P.asks.field) lit.push('Tab');
    bar.serveEdits(lit);
  }
  // Needs to know more of the hint than the bar: what it asks and whether
  // the last answer was refused.
  function hintChanged(last, hint) {
    return hint.asks !== last.asks || hint.field !== last.field || hint.refused !== last.refused;
  }

  // What the screen asks, in the page's words; why an answer was not taken.
  const kFieldLetters = 'ABPCDQ';
  function asked(hint) {
    const A = P.asks;
    const kind = {[A.menu]: 'menu', [A.selection]: 'selection', [A.count]: 'count', [A.field]: 'field',
                  [A.startPoint]: 'startPoint', [A.drawing]: 'drawing'}[hint.asks];
    if (hint.awaited === P.awaited.anyKey) return maps.undoable() ? T.asks.overflow : null;
    if (!kind) return null;
    if (hint.refused && T.why[kind]) return T.why[kind];
    // With the keys on the screen the hands are on it: taps and pinches.
    if (kind === 'drawing' && maps.editable()) return state.barShown ? T.asks.editingByTouch : T.asks.editing;
    if (kind !== 'field') return T.asks[kind];
    const map = Math.floor(hint.field / P.asks.fieldsPerMap) + 1;
    return T.asks.field(map, kFieldLetters[hint.field % P.asks.fieldsPerMap]);
  }

  worker.onerror = function() {
    tell(T.cannotStart);
  };

  // --- Saved pictures ---

  // ifsdraw-YYYYMMDD-HHMMSS.png (or .ifs) in local time, the name the
  // window gives.
  function savedName(now, extension) {
    const two = (n) => String(n).padStart(2, '0');
    return 'ifsdraw-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
           two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + extension;
  }

  // A picture (bytes) or a file of sets (text) downloaded, named `name` or
  // as the window names what it saves; the line of notes tells of it
  // unless `told` is false (a poster tells of its own).
  function download(data, type, extension, name = null, told = true) {
    const url = URL.createObjectURL(new Blob([data], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name || savedName(new Date(), extension);
    if (told) tell((extension === '.ifs' ? T.exported : T.saved)(link.download), 6000);
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has read the file once the download has started.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function save() {
    worker.postMessage({type: 'save'});
  }

  // The set on screen as a .ifs file; it is no key of the program's.
  function exportSet() {
    worker.postMessage({type: 'export'});
  }

  // --- Keys ---

  // Every key, from the keyboard or the bar, goes to the program here.
  function sendKey(key) {
    // The first key ends the tip on the language: the line says what the
    // screen asks from then on.
    if (state.keysSent === 0) languageTip.hide();
    worker.postMessage({type: 'key', key: key});
    state.keysSent++;
    root.dataset.keys = state.keysSent;
    root.dataset.state = 'running';
  }
  bar.connect(sendKey);

  function consoleKey(event) {
    if (kNamedKeys.has(event.key)) return kNamedKeys.get(event.key);
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return null;
    if (event.key.length !== 1) return null;
    const code = event.key.charCodeAt(0);
    return code >= 32 && code < 127 ? code : null;
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else root.requestFullscreen().catch(() => {});
  }

  // Ctrl+S (Command+S on a Mac) saves the program's picture; the browser's
  // own dialog for saving the page never opens.
  function isSaveKey(event) {
    return (event.ctrlKey || event.metaKey) && !event.altKey && (event.key === 's' || event.key === 'S');
  }

  // Ctrl+O opens a picture in place of the browser's own file dialog, and
  // Ctrl+Shift+L, which the browsers leave to the page, shares a link. By
  // the key's place, so that any keyboard layout has them.
  function isOpenKey(event) {
    return (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.code === 'KeyO';
  }
  // Ctrl+P makes a poster in place of the browser's print dialog.
  function isPosterKey(event) {
    return (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey && event.code === 'KeyP';
  }
  function isShareKey(event) {
    return event.ctrlKey && event.shiftKey && !event.altKey && !event.metaKey && event.code === 'KeyL';
  }

  document.addEventListener('keydown', function(event) {
    // Enter or Space on a focused button of the page presses it (its
    // click); Tab moves among them, as the browser does.
    const focused = event.target instanceof Element && event.target.closest('button');
    if (focused && (event.key === 'Enter' || event.key === ' ')) return;
    // On the coefficient form Tab keeps the value shown and goes on (Shift+Tab
    // goes back one); elsewhere, and from a focused button, it moves among
    // the page's buttons as the browser does.
    if (event.key === 'Tab' && !focused && about.hidden && state.hint.asks === P.asks.field &&
        !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      sendKey(event.shiftKey ? P.keys.backTab : P.keys.tab);
      return;
    }
    if (event.key === 'Tab') return;
    // A physical keyboard is there: the bar, shown only because the
    // pointer is coarse, steps aside.
    if (!state.keyboardSeen && event.isTrusted) {
      state.keyboardSeen = true;
      if (state.barShown && !state.barChoice) showBar(false);
    }
    if (!about.hidden && event.key === 'Escape') {
      closeAbout();
      return;
    }
    if (event.key === 'Escape' && !moments.settled()) {
      moments.cancel();
      return;
    }
    if (event.key === 'Escape' && posters.running()) {
      posters.cancel();
      return;
    }
    // The edits' keys while the program draws: undo, redo, fit, zoom, pan,
    // the chosen map's moves, turns, scales and weights (maps.js).
    if (maps.key(event)) {
      event.preventDefault();
      return;
    }
    if (atOverflow() && (event.ctrlKey || event.metaKey) && !event.shiftKey && event.code === 'KeyZ') {
      event.preventDefault();
      undoOverflow();
      return;
    }
    if (isPosterKey(event)) {
      event.preventDefault();
      if (!event.repeat) posters.toggle();
      return;
    }
    if (isSaveKey(event)) {
      event.preventDefault();
      if (!event.repeat) save();  // a held Ctrl+S saves once
      return;
    }
    if (isOpenKey(event) || isShareKey(event)) {
      event.preventDefault();
      if (!event.repeat) (isOpenKey(event) ? moments.chooseFile : moments.share)();
      return;
    }
    if (event.key === 'F11') {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    const key = consoleKey(event);
    if (key === null) return;
    // The browser's own use of the key (help, find again, scrolling, going
    // back) would take the page away from the program.
    event.preventDefault();
    if (key >= P.keys.f1 && event.repeat) return;  // a held function key acts once
    sendKey(key);
  });

  // --- Taps on the selection grid ---

  // The grid of items the arrow keys move over (P.selectionGrid): columns
  // of names every columnStep text columns, rows of them on every other
  // text row. A tap anywhere in an item's band picks it.
  const kGrid = P.selectionGrid;

  function gridCell(column, row) {
    const i = (column - kGrid.firstColumn) / kGrid.columnStep, j = (row - kGrid.firstRow) / kGrid.rowStep;
    const inside = (n, count) => Number.isInteger(n) && n >= 0 && n < count;
    return inside(i, kGrid.columns) && inside(j, kGrid.rows) ? {i, j} : null;
  }

  // The main menu's two choices, on its row: "1" left of the middle of the
  // gap between them, "2" right of it, a row above or below too.
  const kMenu = {row: 10, split: 33, first: 13, last: 57};

  function menuChoice(column, row) {
    if (Math.abs(row - kMenu.row) > 1 || column < kMenu.first || column > kMenu.last) return null;
    return column < kMenu.split ? '1' : '2';
  }

  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    const box = canvas.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) * kWidth / box.width / kCellWidth);
    const row = Math.floor((event.clientY - box.top) * kHeight / box.height / kCellHeight);
    if (state.hint.awaited === P.awaited.choice && state.hint.asks === P.asks.menu) {
      const choice = menuChoice(column, row);
      if (choice) sendKey(choice.charCodeAt(0));
      return;
    }
    if (state.hint.awaited !== P.awaited.gridMove) return;
    // An item's band starts three columns before its name and a row above.
    const i = Math.floor((column - kGrid.firstColumn + 3) / kGrid.columnStep);
    const j = Math.floor((row - kGrid.firstRow + kGrid.rowStep - 1) / kGrid.rowStep);
    if (i < 0 || i >= kGrid.columns || j < 0 || j >= kGrid.rows) return;
    const from = state.gridTarget || gridCell(state.hint.textColumn, state.hint.textRow);
    if (!from) return;
    if (from.i === i && from.j === j) {
      sendKey(P.keys.enter);
      return;
    }
    for (let n = i - from.i; n !== 0; n -= Math.sign(n)) sendKey(n > 0 ? P.keys.right : P.keys.left);
    for (let n = j - from.j; n !== 0; n -= Math.sign(n)) sendKey(n > 0 ? P.keys.down : P.keys.up);
    state.gridTarget = {i, j};
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- About ---

  function openAbout() {
    const box = about.firstElementChild;
    box.replaceChildren();
    const title = document.createElement('h1');
    title.textContent = T.aboutTitle;
    box.appendChild(title);
    for (const line of T.about) {
      const p = document.createElement('p');
      p.textContent = line;
      box.appendChild(p);
    }
    // While the program takes edits: the weights made even or by area.
    if (maps.editable()) {
      const weights = document.createElement('p');
      weights.textContent = T.edits.weights + ' ';
      for (const [name, action] of [['even', maps.even], ['byArea', maps.byArea]]) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'close';
        button.dataset.name = name;
        button.textContent = T.edits[name];
        button.addEventListener('pointerdown', (event) => {
          event.preventDefault();
          event.stopPropagation();
          action();
          closeAbout();
        });
        button.addEventListener('click', (event) => {
          if (event.detail === 0) {
            action();
            closeAbout();
          }
        });
        weights.appendChild(button);
      }
      box.appendChild(weights);
    }
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.textContent = T.close;
    box.appendChild(close);
    about.hidden = false;
    // It opens at its top, the close key focused without scrolling to it.
    close.focus({preventScroll: true});
    box.scrollTop = 0;
  }
  // The keys go to the program again once About is closed.
  function closeAbout() {
    about.hidden = true;
    bar.focusProgram(null);
  }
  about.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    closeAbout();
  });
  about.addEventListener('click', (event) => {
    if (event.detail === 0) closeAbout();
  });
  // The dialog keeps the focus while it is open.
  about.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') event.preventDefault();
  });

  // The page's keys, their words in the page's language.
  const pageKey = (name, shortcut) => () => ({label: T.keys[name], title: T.keys[name] + ' (' + shortcut + ')'});
  const editKey = (name, shortcut, action) =>
    bar.addKey({name, group: 'edits', action, words: () => ({label: T.keys[name], note: null,
                                                              title: T.keys[name] + (shortcut ? ' (' + shortcut + ')' : '')})});
  editKey('undo', 'Ctrl+Z', () => (atOverflow() ? undoOverflow() : maps.undo()));
  editKey('redo', 'Ctrl+Shift+Z', () => maps.redo());
  editKey('fit', 'Ctrl+F', () => maps.fit());
  editKey('add', 'Ctrl+D', () => maps.add());
  editKey('remove', 'Ctrl+Delete', () => maps.remove());
  editKey('Tab', 'Tab', () => {
    if (state.hint.asks === P.asks.field) sendKey(P.keys.tab);
  });
  bar.addKey({name: 'save', words: pageKey('save', 'Ctrl+S'), action: save});
  bar.addKey({name: 'open', words: pageKey('open', 'Ctrl+O'), action: moments.chooseFile, onClick: true});
  bar.addKey({name: 'sets', words: () => ({label: T.keys.sets, title: T.setsTitle}), action: moments.openShippedSets,
              onClick: true});
  bar.addKey({name: 'export', words: () => ({label: T.keys.export, title: T.exportTitle}), action: exportSet});
  bar.addKey({name: 'share', words: pageKey('share', 'Ctrl+Shift+L'), action: moments.share, onClick: true});
  bar.addKey({name: 'poster', words: pageKey('poster', 'Ctrl+P'), action: posters.toggle});
  bar.addKey({name: 'about', action: openAbout,
              words: () => ({label: '?', note: T.keys.about, title: T.aboutTitle})});
  bar.addKey({name: 'language', action: switchLanguage, words: () => {
    const other = ifsdraw.textsIn(ifsdraw.screenLanguage);
    return {label: ifsdraw.screenLanguage === 'ja' ? 'EN' : '日本', note: other.languageKey, title: other.languageTitle};
  }});
  onPress(lineKeys.language, switchLanguage);
  onPress(lineKeys.about, openAbout);
  wordPage();
  layout();

  // On the first visit, before any choice, a tip beside the language key
  // says how to switch.
  if (!ifsdraw.chosenLanguage) {
    let told = null;
    try {
      told = localStorage.getItem('ifsdraw-language-tip');
      localStorage.setItem('ifsdraw-language-tip', 'told');
    } catch (error) {}
    if (!told) languageTip.show(15000);
  }

  // --- Offline ---

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(() => {});

  // --- Figures ---

  if (stats) {
    let lastTime = performance.now(), lastPoints = 0, lastPresents = 0;
    setInterval(function() {
      const now = performance.now();
      const seconds = (now - lastTime) / 1000;
      const fps = (state.presents - lastPresents) / seconds;
      const mpts = (state.points - lastPoints) / seconds / 1e6;
      console.log('ifsdraw stats: fps=' + fps.toFixed(1) + ' mpts=' + mpts.toFixed(2) +
                  ' gap_ms=' + state.longestHeldMs.toFixed(1));
      lastTime = now, lastPoints = state.points, lastPresents = state.presents, state.longestHeldMs = 0;
    }, 1000);
  }
})();
