// The page: paints the program's screen on the canvas, sends it the keys of
// the keyboard and of the bar on the screen, and downloads the pictures it
// saves (Ctrl+S, Save); moments.js opens pictures and links and shares a
// link to the moment the program is at (Open, Ctrl+O, Share, Ctrl+Shift+L).
// The program runs in a Web Worker (ifsdraw.js), so nothing it does can hold
// the page up. With ?stats in the address, the page logs its figures to the
// browser console once a second.
'use strict';
(function() {
  const kWidth = 640, kHeight = 432;
  const kCellWidth = 8, kCellHeight = 18, kColumns = 80;
  // Console key codes of the keys that are not characters.
  const kNamedKeys = new Map([
    ['Enter', 13], ['Backspace', 8], ['ArrowRight', 28], ['ArrowLeft', 29], ['ArrowUp', 30], ['ArrowDown', 31],
    ['F1', 0x101], ['F2', 0x102], ['F3', 0x103],
  ]);
  const kReturn = 13, kRight = 28, kLeft = 29, kUp = 30, kDown = 31;
  // What the waiting program takes (console's Awaited).
  const kAwaitsGridMove = 3;

  const T = ifsdraw.texts;
  const bar = ifsdraw.bar;
  const root = document.documentElement;
  root.lang = ifsdraw.language;
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const toggle = document.getElementById('toggle');
  const about = document.getElementById('about');

  // The program's screen, one pixel per pixel, where the canvas shows it at
  // a scale above 1 (layout.js); at scale 1 the canvas is the screen.
  const source = document.createElement('canvas');
  source.width = kWidth, source.height = kHeight;
  const sourceContext = source.getContext('2d', {alpha: false});
  let view = canvas.getContext('2d', {alpha: false});
  let scale = 1;
  const image = sourceContext.createImageData(kWidth, kHeight);
  const pixels = new Uint32Array(image.data.buffer);
  const palette = new Uint32Array(16);

  // --- The line of notes ---

  let message = null;  // a passing message, shown instead of the usual line
  let messageTimer = null;
  let rateIgnored = null;
  let turnHint = false;

  function showNotice() {
    const hint = !message && !rateIgnored && turnHint;
    notice.textContent = message || rateIgnored || (hint ? T.turnHint : barShown ? T.tapLine : T.keysLine);
    notice.classList.toggle('hint', hint);
  }

  function tell(text, ms) {
    message = text;
    clearTimeout(messageTimer);
    if (ms) messageTimer = setTimeout(() => { message = null; showNotice(); }, ms);
    showNotice();
  }

  // ?rate must be a whole number of points a second from 1 to 10^12, as in
  // the window; anything else is said, and ignored (by the worker too:
  // canvas_console.cpp reads it the same way).
  const rate = new URLSearchParams(location.search).get('rate');
  if (rate !== null && !(/^[0-9]+$/.test(rate) && Number(rate) >= 1 && Number(rate) <= 1e12))
    rateIgnored = T.rateIgnored(rate);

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
  }).then((bytes) => worker.postMessage({wasm: bytes}, [bytes]), () => tell(T.cannotStart));
  const moments = ifsdraw.moments(worker, tell);

  let keysSent = 0;
  let latest = null;      // the newest frame from the program, not yet shown
  let dirtyTop = kHeight, dirtyBottom = 0;  // rows of `image` not yet on the canvas
  let painting = false;   // a paint is asked for the next animation frame
  let points = 0;         // points drawn so far, as the program last said
  let presents = 0;       // screens painted
  let longestHeldMs = 0;  // longest time one of the page's handlers took
  let awaited = 0;        // what the program takes now (0: it runs)
  let lastTextCell = 0;   // where its last text began: column + 80 * row
  let gridTarget = null;  // the grid cell the tapped moves lead to, until taken

  function held(since) {
    longestHeldMs = Math.max(longestHeldMs, performance.now() - since);
  }

  // --- Screen and bar ---

  let barChoice = null;  // 'shown' or 'hidden', once the user chose
  try {
    barChoice = localStorage.getItem('ifsdraw-bar');
  } catch (error) {}
  const coarseOnly = matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
  let keyboardSeen = false;
  let barShown = barChoice ? barChoice === 'shown' : coarseOnly;

  function layout() {
    const size = ifsdraw.layout(barShown, bar.keyCount());
    canvas.style.width = size.cssWidth + 'px';
    canvas.style.height = size.cssHeight + 'px';
    canvas.classList.toggle('smooth', !size.crisp);
    if (size.scale !== scale || canvas.width !== kWidth * size.scale) {
      // At scale 1 the canvas itself holds the screen.
      if (scale === 1) sourceContext.drawImage(canvas, 0, 0);
      scale = size.scale;
      canvas.width = kWidth * scale, canvas.height = kHeight * scale;
      view = canvas.getContext('2d', {alpha: false});
      view.imageSmoothingEnabled = false;
      view.drawImage(source, 0, 0, kWidth * scale, kHeight * scale);
    }
    turnHint = size.small;
    toggle.textContent = T.keys.toggle;
    toggle.setAttribute('aria-pressed', String(barShown));
    showNotice();
  }
  toggle.title = T.toggleTitle;
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  window.addEventListener('ifsdraw-bar-changed', layout);

  function showBar(shown) {
    barShown = shown;
    layout();
  }
  toggle.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    barChoice = barShown ? 'hidden' : 'shown';
    try {
      localStorage.setItem('ifsdraw-bar', barChoice);
    } catch (error) {}
    showBar(barChoice === 'shown');
  });

  function paint() {
    const started = performance.now();
    painting = false;
    const screen = latest;
    latest = null;
    if (dirtyTop < dirtyBottom) {
      const rows = dirtyBottom - dirtyTop;
      if (scale === 1) {
        view.putImageData(image, 0, 0, 0, dirtyTop, kWidth, rows);
      } else {
        sourceContext.putImageData(image, 0, 0, 0, dirtyTop, kWidth, rows);
        view.drawImage(source, 0, dirtyTop, kWidth, rows, 0, dirtyTop * scale, kWidth * scale, rows * scale);
      }
      dirtyTop = kHeight, dirtyBottom = 0;
    }
    presents++;
    // For tests: "waiting" once the program waits with every key taken
    // (data-keys counts the keys sent).
    const settled = screen.waiting && screen.keysTaken === keysSent && screen.afterOpens;
    root.dataset.state = settled ? 'waiting' : 'running';
    held(started);
  }

  worker.onmessage = function(event) {
    const started = performance.now();
    const message = event.data;
    if (message.reasons) {
      // The program's reasons for refusing, each code's name and English
      // wording: texts.js words the codes it is sent.
      self.ifsdraw.reasons = message.reasons;
      return;
    }
    if (message.palette) {
      const rgb = message.palette;
      for (let i = 0; i < 16; i++)
        palette[i] = (0xff000000 | rgb[i * 3 + 2] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3]) >>> 0;
    } else if (message.frame) {
      // A frame sent before the program answered an opening may show the
      // screen it leaves.
      message.afterOpens = moments.settled();
      latest = message;
      const changed = message.pixels;
      if (changed) {
        const first = message.top * kWidth;
        for (let i = 0; i < changed.length; i++) pixels[first + i] = palette[changed[i] & 15];
        dirtyTop = Math.min(dirtyTop, message.top);
        dirtyBottom = Math.max(dirtyBottom, message.top + changed.length / kWidth);
      }
      points = message.points;
      hear(message);
      if (!painting) {
        painting = true;
        requestAnimationFrame(paint);
      }
    } else if (message.picture) {
      download(message.picture);
    } else if (message.saveFailed) {
      tell(T.saveFailed, 4000);
    } else if (message.opened) {
      moments.opened(message);
    } else if (message.refused) {
      moments.refused(message.refused, message.reason);
    } else if (typeof message.openProgress === 'number') {
      moments.progress(message.openProgress);
    } else if (message.abandoned) {
      moments.abandoned();
    } else if (message.link) {
      moments.handOn(message.link, message.exact);
    } else if (message.noLink) {
      tell(T.noLink, 8000);
    } else if (message.failed) {
      tell(T.cannotStart);
    }
    held(started);
  };

  // What the program can take now (canvas_console.cpp, WaitHint).
  let lastHint = -1;
  function hear(frame) {
    const hint = frame.waiting ? frame.hint : frame.hint & ~7;
    if (frame.waiting && frame.keysTaken === keysSent) gridTarget = null;
    if (hint === lastHint) return;
    lastHint = hint;
    awaited = hint & 7;
    lastTextCell = hint >> 8;
    bar.serve(awaited, (hint & 0x38) !== 0);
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
    worker.postMessage({save: true});
  }

  // --- Keys ---

  // Every key, from the keyboard or the bar, goes to the program here.
  function sendKey(key) {
    worker.postMessage({key: key});
    keysSent++;
    root.dataset.keys = keysSent;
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
    if (!keyboardSeen && event.isTrusted) {
      keyboardSeen = true;
      if (barShown && !barChoice) showBar(false);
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
    if (key > 0xff && event.repeat) return;  // a held function key acts once
    sendKey(key);
  });

  // --- Taps on the selection grid ---

  // The grid of items the arrow keys move over: three columns of names
  // starting at text columns 5, 30 and 55, eight rows at text rows 7 to 21,
  // every other row. A tap anywhere in an item's band picks it.
  const kGridColumns = [5, 30, 55], kGridRows = 8, kGridFirstRow = 7;

  function gridCell(column, row) {
    const i = kGridColumns.indexOf(column), j = (row - kGridFirstRow) / 2;
    return i >= 0 && Number.isInteger(j) && j >= 0 && j < kGridRows ? {i, j} : null;
  }

  canvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    if (awaited !== kAwaitsGridMove) return;
    const box = canvas.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) * kWidth / box.width / kCellWidth);
    const row = Math.floor((event.clientY - box.top) * kHeight / box.height / kCellHeight);
    const i = Math.floor((column - 2) / 25), j = Math.floor((row - kGridFirstRow + 1) / 2);
    if (i < 0 || i > 2 || j < 0 || j >= kGridRows) return;
    const from = gridTarget || gridCell(lastTextCell % kColumns, Math.floor(lastTextCell / kColumns));
    if (!from) return;
    if (from.i === i && from.j === j) {
      sendKey(kReturn);
      return;
    }
    for (let n = i - from.i; n !== 0; n -= Math.sign(n)) sendKey(n > 0 ? kRight : kLeft);
    for (let n = j - from.j; n !== 0; n -= Math.sign(n)) sendKey(n > 0 ? kDown : kUp);
    gridTarget = {i, j};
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
      const fps = (presents - lastPresents) / seconds;
      const mpts = (points - lastPoints) / seconds / 1e6;
      console.log('ifsdraw stats: fps=' + fps.toFixed(1) + ' mpts=' + mpts.toFixed(2) +
                  ' gap_ms=' + longestHeldMs.toFixed(1));
      lastTime = now, lastPoints = points, lastPresents = presents, longestHeldMs = 0;
    }, 1000);
  }
})();
