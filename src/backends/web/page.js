// The page: paints the program's screen on the canvas, sends it the keys,
// and downloads the pictures it saves (Ctrl+S).
// The program runs in a Web Worker (ifsdraw.js), so nothing it does can hold
// the page up. With ?stats in the address, the page logs its figures to the
// browser console once a second.
'use strict';
(function() {
  const kWidth = 640, kHeight = 432;
  // Console key codes of the keys that are not characters.
  const kNamedKeys = new Map([
    ['Enter', 13], ['Backspace', 8], ['ArrowRight', 28], ['ArrowLeft', 29], ['ArrowUp', 30], ['ArrowDown', 31],
    ['F1', 0x101], ['F2', 0x102], ['F3', 0x103],
  ]);

  const root = document.documentElement;
  const canvas = document.getElementById('screen');
  const help = document.getElementById('keys');
  const kKeysLine = help.textContent;
  const context = canvas.getContext('2d', {alpha: false});
  const image = context.createImageData(kWidth, kHeight);
  const pixels = new Uint32Array(image.data.buffer);
  const palette = new Uint32Array(16);

  let worker;
  try {
    // The worker reads ?rate=N from its own address.
    worker = new Worker('ifsdraw.js' + location.search);
  } catch (error) {
    help.textContent = 'ifsdraw を起動できません。このページは Web サーバーから開いてください。';
    return;
  }

  let keysSent = 0;
  let latest = null;      // the newest frame from the program, not yet shown
  let dirtyTop = kHeight, dirtyBottom = 0;  // rows of `image` not yet on the canvas
  let painting = false;   // a paint is asked for the next animation frame
  let points = 0;         // points drawn so far, as the program last said
  let presents = 0;       // screens painted
  let longestHeldMs = 0;  // longest time one of the page's handlers took

  function held(since) {
    longestHeldMs = Math.max(longestHeldMs, performance.now() - since);
  }

  // --- Screen ---

  // The largest whole zoom, in device pixels, at which the screen and the
  // line of keys fit; a window too small even for zoom 1 gets the screen
  // shrunk to fit.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const lineHeight = help.offsetHeight + 8;
    const fit = Math.min(window.innerWidth * ratio / kWidth, (window.innerHeight - lineHeight) * ratio / kHeight);
    const zoom = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.1);
    canvas.style.width = kWidth * zoom / ratio + 'px';
    canvas.style.height = kHeight * zoom / ratio + 'px';
  }
  window.addEventListener('resize', layout);
  layout();

  function paint() {
    const started = performance.now();
    painting = false;
    const screen = latest;
    latest = null;
    if (dirtyTop < dirtyBottom) {
      context.putImageData(image, 0, 0, 0, dirtyTop, kWidth, dirtyBottom - dirtyTop);
      dirtyTop = kHeight, dirtyBottom = 0;
    }
    presents++;
    // For tests: "waiting" once the program waits with every key taken
    // (data-keys counts the keys sent).
    root.dataset.state = screen.waiting && screen.keysTaken === keysSent ? 'waiting' : 'running';
    held(started);
  }

  worker.onmessage = function(event) {
    const started = performance.now();
    const message = event.data;
    if (message.palette) {
      const rgb = message.palette;
      for (let i = 0; i < 16; i++)
        palette[i] = (0xff000000 | rgb[i * 3 + 2] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3]) >>> 0;
    } else if (message.frame) {
      latest = message;
      const changed = message.pixels;
      if (changed) {
        const first = message.top * kWidth;
        for (let i = 0; i < changed.length; i++) pixels[first + i] = palette[changed[i] & 15];
        dirtyTop = Math.min(dirtyTop, message.top);
        dirtyBottom = Math.max(dirtyBottom, message.top + changed.length / kWidth);
      }
      points = message.points;
      if (!painting) {
        painting = true;
        requestAnimationFrame(paint);
      }
    } else if (message.picture) {
      download(message.picture);
    } else if (message.saveFailed) {
      tellSaveFailed();
    }
    held(started);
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

  // The line of keys says for a few seconds that a picture could not be made.
  let restoreHelp = null;
  function tellSaveFailed() {
    help.textContent = '画像を保存できませんでした';
    clearTimeout(restoreHelp);
    restoreHelp = setTimeout(() => { help.textContent = kKeysLine; }, 4000);
  }

  worker.onerror = function() {
    help.textContent = 'ifsdraw を起動できませんでした。';
  };

  // --- Keys ---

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

  document.addEventListener('keydown', function(event) {
    if (isSaveKey(event)) {
      event.preventDefault();
      if (!event.repeat) worker.postMessage({save: true});  // a held Ctrl+S saves once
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
    worker.postMessage({key: key});
    keysSent++;
    root.dataset.keys = keysSent;
    root.dataset.state = 'running';
  });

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
