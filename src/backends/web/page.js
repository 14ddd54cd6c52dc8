// The page: paints the program's screen on the canvas (screen.js), sends it
// the keys of the keyboard and of the bar on the screen (bar.js), and
// downloads the pictures it saves (Ctrl+S, Save); moments.js opens pictures
// and links and shares a link to the moment the program is at (Open,
// Ctrl+O, Share, Ctrl+Shift+L). The program runs in a Web Worker
// (ifsdraw.js), so nothing it does can hold the page up; the numbers they
// share are in protocol.js, written from the program's headers. With ?stats
// in the address, the page logs its figures to the browser console once a
// second.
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
  root.lang = ifsdraw.language;
  const canvas = document.getElementById('screen');
  const toggle = document.getElementById('toggle');
  const about = document.getElementById('about');
  const notes = ifsdraw.notes(document.getElementById('notice'));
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
  };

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

  // For tests: "waiting" once the program waits with every key taken
  // (data-keys counts the keys sent).
  const screen = ifsdraw.screen(canvas, (frame, started) => {
    state.presents++;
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
    const size = ifsdraw.layout(state.barShown, bar.keyCount());
    screen.fit(size);
    toggle.textContent = T.keys.toggle;
    toggle.setAttribute('aria-pressed', String(state.barShown));
    notes.fit(state.barShown, size.small);
  }
  toggle.title = T.toggleTitle;
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  window.addEventListener('ifsdraw-bar-changed', layout);

  function showBar(shown) {
    state.barShown = shown;
    layout();
  }
  toggle.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    state.barChoice = state.barShown ? 'hidden' : 'shown';
    try {
      localStorage.setItem('ifsdraw-bar', state.barChoice);
    } catch (error) {}
    showBar(state.barChoice === 'shown');
  });

  // --- The worker's messages ---

  const kHeard = {
    // The program's reasons for refusing, each code's name and English
    // wording: texts.js words the codes it is sent.
    reasons: (message) => {
      self.ifsdraw.reasons = message.reasons;
    },
    palette: (message) => screen.setPalette(message.palette),
    frame: (message) => {
      // A frame sent before the program answered an opening may show the
      // screen it leaves.
      message.afterOpens = moments.settled();
      screen.take(message);
      state.points = message.points;
      hear(message);
    },
    picture: (message) => download(message.picture),
    saveFailed: () => tell(T.saveFailed, 4000),
    opened: (message) => moments.opened(message),
    refused: (message) => moments.refused(message.refused, message.reason),
    openProgress: (message) => moments.progress(message.done),
    abandoned: () => moments.abandoned(),
    link: (message) => moments.handOn(message.link, message.exact),
    noLink: () => tell(T.noLink, 8000),
    failed: () => tell(T.cannotStart),
  };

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
        hint.textColumn === last.textColumn && hint.textRow === last.textRow)
      return;
    state.hint = hint, state.hintServed = true;
    bar.serve(hint.awaited, hint.functionKeysArmed);
  }

  worker.onerror = function() {
    tell(T.cannotStart);
  };

  // --- Saved pictures ---

  // ifsdraw-YYYYMMDD-HHMMSS.png in local time, the name the window gives.
  function pictureName(now) {
    const two = (n) => String(n).padStart(2, '0');
    return 'ifsdraw-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
           two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
  }

  function download(bytes) {
    const url = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = pictureName(new Date());
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has read the file once the download has started.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  function save() {
    worker.postMessage({type: 'save'});
  }

  // --- Keys ---

  // Every key, from the keyboard or the bar, goes to the program here.
  function sendKey(key) {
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
  function isShareKey(event) {
    return event.ctrlKey && event.shiftKey && !event.altKey && !event.metaKey && event.code === 'KeyL';
  }

  document.addEventListener('keydown', function(event) {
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

  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (state.hint.awaited !== P.awaited.gridMove) return;
    const box = canvas.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) * kWidth / box.width / kCellWidth);
    const row = Math.floor((event.clientY - box.top) * kHeight / box.height / kCellHeight);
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
    const close = document.createElement('p');
    close.className = 'close';
    close.textContent = T.close;
    box.appendChild(close);
    about.hidden = false;
  }
  function closeAbout() {
    about.hidden = true;
  }
  about.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    closeAbout();
  });

  bar.addKey({name: 'save', label: T.keys.save, title: T.keys.save + ' (Ctrl+S)', action: save});
  bar.addKey({name: 'open', label: T.keys.open, title: T.keys.open + ' (Ctrl+O)', action: moments.chooseFile,
              onClick: true});
  bar.addKey({name: 'share', label: T.keys.share, title: T.keys.share + ' (Ctrl+Shift+L)', action: moments.share,
              onClick: true});
  bar.addKey({name: 'about', label: '?', note: T.keys.about, title: T.aboutTitle, action: openAbout});
  layout();

  // --- Offline ---

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch(() => {});

  // --- Figures ---

  if (new URLSearchParams(location.search).has('stats')) {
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
