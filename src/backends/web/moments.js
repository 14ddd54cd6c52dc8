// Opening pictures, links and files of sets, sharing a link to the
// program's moment, and exporting the set on screen: a picture or a .ifs
// file dropped on the page or chosen with Open, the sets that come with the
// program (Sets), a #k1... link in the address, and Share. The page (page.js) gives the worker, its line of
// notes, and hands on the worker's answers (opened, refused, a link).
'use strict';
(function() {
  const T = ifsdraw.texts;
  const root = document.documentElement;

  // `worker`: the program's; `tell(text, ms)`: a passing note on the line of
  // notes. Returns what page.js calls.
  ifsdraw.moments = function(worker, tell) {
    // --- Opening pictures and links ---

    // Larger files are refused before they are read; the program's own
    // pictures are far smaller.
    const kMostMiB = 64;
    const kPngSignature = [137, 80, 78, 71, 13, 10, 26, 10];

    // Pictures and links given to the program, not yet answered, oldest
    // first (the program answers in turn): {kind, link: the address's
    // fragment it came from, if it did}. A few at most wait: more are
    // refused at once, so that a flood of drops cannot pile up.
    const kMostWaiting = 4;
    const waiting = [];

    // The cancel control shows while something is being opened (Escape
    // does the same).
    const cancelKey = document.createElement('button');
    cancelKey.type = 'button';
    cancelKey.id = 'cancel-open';
    cancelKey.textContent = T.cancelOpen;
    cancelKey.hidden = true;
    cancelKey.addEventListener('click', () => cancel());
    // A picture or link refused because checking it would take long can be
    // re-run step by step when the user asks: the key shows after such a
    // refusal, until something else is opened.
    const rerunKey = document.createElement('button');
    rerunKey.type = 'button';
    rerunKey.id = 'rerun-open';
    rerunKey.textContent = T.rerunOpen;
    rerunKey.hidden = true;
    let rerunnable = null;  // {kind, link, bytes}: what the key re-runs
    rerunKey.addEventListener('click', () => rerun());
    const line = document.getElementById('line');
    for (const key of [cancelKey, rerunKey]) {
      if (line) line.insertBefore(key, document.getElementById('toggle'));
      else document.body.appendChild(key);
    }

    // Over the screen, where the eyes are, while something is being
    // opened: how far the check has come, as words and as a bar.
    const shown = document.createElement('div');
    shown.id = 'open-progress';
    shown.hidden = true;
    const shownWords = document.createElement('div');
    const shownBar = document.createElement('div');
    shownBar.className = 'bar';
    const shownDone = document.createElement('div');
    shownBar.appendChild(shownDone);
    shown.append(shownWords, shownBar);
    (document.getElementById('stage') || document.body).appendChild(shown);
    function showProgress(done) {
      shown.hidden = waiting.length === 0;
      shownWords.textContent = done === null ? T.opening : T.openingAt(Math.floor(done * 100));
      shownDone.style.width = (done === null ? 0 : Math.min(100, done * 100)) + '%';
    }

    function counted() {
      root.dataset.opening = waiting.length;
      cancelKey.hidden = waiting.length === 0;
      showProgress(null);
    }

    // Cancels the opening in progress: the program goes on as it was.
    function cancel() {
      if (waiting.length > 0) worker.postMessage({type: 'cancelOpen'});
    }

    // How far the check of the oldest opening has come.
    function progress(done) {
      if (waiting.length === 0) return;
      tell(T.openingAt(Math.floor(done * 100)));
      showProgress(done);
    }

    // The program gave up the oldest opening (cancelled, or replaced by a
    // newer one).
    function abandoned() {
      answered();
      tell(waiting.length > 0 ? T.opening : T.openCancelled, waiting.length > 0 ? 0 : 6000);
    }

    // False, with the reason told, when too many wait already.
    function opening(kind, link, bytes) {
      if (waiting.length >= kMostWaiting) {
        tell(T.refused(kind, T.tooMany), 10000);
        return false;
      }
      rerunnable = null;
      rerunKey.hidden = true;
      waiting.push({kind, link, bytes});
      counted();
      root.dataset.state = 'running';
      tell(T.opening);
      return true;
    }

    function answered() {
      const item = waiting.shift();
      counted();
      return item;
    }

    function opened(message) {
      answered();
      if (message.opened === 'sets') {
        const leftOut = (message.leftOut || []).map((reason) => T.reason(reason));
        tell(leftOut.length > 0 ? T.openedSetsLeftOut(leftOut.join('; ')) : T.openedSets, leftOut.length ? 15000 : 6000);
      } else if (message.opened === 'picture') {
        // A reload goes on from the picture's session, not from an older link.
        if (location.hash) history.replaceState(null, '', location.pathname + location.search);
        tell(T.openedPicture, 6000);
      } else {
        tell(message.exact ? T.openedLink : T.openedFresh, 6000);
      }
    }

    // The program refused what it was given (or the page did, before giving
    // it): the screen and the drawing stay as they were.
    // A refused link leaves the address, so that a reload does not refuse
    // it again.
    function refused(kind, reason) {
      let item = null;
      if (kind === 'picture' || kind === 'link' || kind === 'sets') {
        item = answered();
        if (item && item.link && location.hash === item.link)
          history.replaceState(null, '', location.pathname + location.search);
      }
      const table = ifsdraw.reasons || [];
      const name = reason && table[reason.code] ? table[reason.code].name : '';
      const offered = item && (name === 'CheckTooLong' || name === 'RerunTooLong') && (item.link || item.bytes);
      if (offered) {
        rerunnable = item;
        rerunKey.hidden = false;
      }
      tell(T.refused(kind, T.reason(reason)) + (offered ? T.rerunOffer : ''), offered ? 30000 : 10000);
    }

    // Re-runs every step of what was refused as too long to check, with
    // progress and Cancel as any opening.
    function rerun() {
      const item = rerunnable;
      if (!item) return;
      if (item.kind === 'link') {
        if (opening('link', item.link)) worker.postMessage({type: 'open', link: item.link, rerun: true});
      } else if (opening('picture', undefined, item.bytes)) {
        const copy = item.bytes.slice(0);
        worker.postMessage({type: 'open', picture: copy, rerun: true}, [copy]);
      }
    }

    // The page checks what it can say in the reader's language; the program
    // reads the rest.
    async function openFile(file) {
      const kind = /\.ifs$/i.test(file.name) ? 'sets' : 'picture';
      if (file.size > kMostMiB * 1024 * 1024) return tell(T.refused(kind, T.tooLarge(kMostMiB)), 10000);
      if (file.size === 0) return tell(T.refused(kind, T.emptyFile), 10000);
      let bytes;
      try {
        bytes = await file.arrayBuffer();
      } catch (error) {
        return tell(T.refused(kind, T.unreadable), 10000);
      }
      // The program reads a file of sets and says what is wrong with it.
      if (kind === 'sets') return openSets(bytes);
      const head = new Uint8Array(bytes, 0, Math.min(8, bytes.byteLength));
      if (head.length < 8 || kPngSignature.some((b, i) => head[i] !== b))
        return tell(T.refused('picture', T.notPng), 10000);
      // A copy stays, should the user ask for a re-run of a refused picture.
      if (opening('picture', undefined, bytes.slice(0))) worker.postMessage({type: 'open', picture: bytes}, [bytes]);
    }

    function openSets(bytes) {
      if (opening('sets')) worker.postMessage({type: 'open', sets: bytes}, [bytes]);
    }

    // The sets that come with the program, kept with the page for offline use.
    async function openShippedSets() {
      let bytes;
      try {
        const response = await fetch('ifsdraw-sets.ifs');
        if (!response.ok) throw new Error(String(response.status));
        bytes = await response.arrayBuffer();
      } catch (error) {
        return tell(T.refused('sets', T.unreadable), 10000);
      }
      openSets(bytes);
    }

    // A link in the address: it leaves the address if it is refused.
    function openLink(link) {
      if (opening('link', link, undefined)) {
        worker.postMessage({type: 'open', link: link});
      } else if (location.hash === link) {
        history.replaceState(null, '', location.pathname + location.search);
      }
    }

    // A link in the address opens once the program starts; a new one typed
    // or followed later opens too. (Share's own replaceState fires nothing.)
    if (location.hash.length > 1) openLink(location.hash);
    window.addEventListener('hashchange', () => {
      if (location.hash.length > 1) openLink(location.hash);
    });

    // Dropped on the page: one PNG file or one .ifs file.
    document.addEventListener('dragover', (event) => {
      if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes('Files')) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
      if (!event.dataTransfer) return;
      event.preventDefault();
      const files = event.dataTransfer.files;
      if (files.length !== 1) {
        if (files.length > 1) tell(T.refused('picture', T.oneAtATime), 10000);
        return;
      }
      // A folder comes as a file that cannot be read; say what it is.
      const item = event.dataTransfer.items && event.dataTransfer.items[0];
      const entry = item && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      if (entry && entry.isDirectory) return tell(T.refused('picture', T.folder), 10000);
      openFile(files[0]);
    });

    // Phones cannot drop: the Open key and Ctrl+O choose a file.
    const chooser = document.createElement('input');
    chooser.type = 'file';
    chooser.accept = 'image/png,.ifs';
    chooser.hidden = true;
    chooser.id = 'open-file';
    document.body.appendChild(chooser);
    chooser.addEventListener('change', () => {
      if (chooser.files.length === 1) openFile(chooser.files[0]);
      chooser.value = '';
    });
    function chooseFile() {
      chooser.click();
    }

    // --- Sharing a link ---

    function share() {
      worker.postMessage({type: 'share'});
    }

    // The link goes in the address (never to a server: it is the fragment),
    // then to the system's share sheet where there is one, else the clipboard.
    async function handOn(link, exact) {
      history.replaceState(null, '', location.pathname + location.search + '#' + link);
      // The link never sets the language: it opens in the viewer's own.
      const shared = new URL(location.href);
      shared.searchParams.delete('lang');
      const url = shared.href;
      const promise = exact ? '' : T.notExact;
      if (navigator.share) {
        try {
          await navigator.share({title: 'ifsdraw', url});
          return tell(T.shared + promise, 10000);
        } catch (error) {
          // Cancelled by the user: the link stays in the address.
          if (error && error.name === 'AbortError') return tell(T.inAddress + promise, 10000);
        }
      }
      try {
        await navigator.clipboard.writeText(url);
        tell(T.copied + promise, 10000);
      } catch (error) {
        tell(T.inAddress + promise, 10000);
      }
    }

    return {
      chooseFile, share, opened, refused, handOn, progress, abandoned, cancel, openShippedSets,
      // No picture or link waits for the program's answer: the frames show
      // the session the user has.
      settled: () => waiting.length === 0,
    };
  };
})();
