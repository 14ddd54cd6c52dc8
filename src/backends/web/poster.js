// Posters from the page: Poster (or Ctrl+P) asks the program for the
// poster of its moment, which poster workers (ifsdraw-poster.js, one per
// core up to kMostWorkers) draw with the native poster's engine, each a
// share of the chains; the first adds up the others' counts and makes the
// PNG, which carries the recipe as the native poster's does, and the page
// downloads it. The line of notes shows how far it is and the time left;
// Poster, Ctrl+P or Escape again cancels it, ending the workers.
//
// The size is the native poster's default (3840 wide), or what ?poster=
// says in the poster's own words ("size=800 points=4000000"). A poster
// whose buffers would not fit the device's memory (half of what
// navigator.deviceMemory tells, or ?poster-memory=MiB) is refused with the
// largest size that fits. ?poster-workers=N sets the number of workers.
'use strict';
(function() {
  const T = ifsdraw.texts;
  const root = document.documentElement;
  const kMostWorkers = 8;
  const kMiB = 1 << 20;
  // A worker's memory: 32-bit wasm addresses 4 GiB; some of it is the
  // program's own.
  const kInstanceCap = 3 * 1024 * kMiB;

  const query = new URLSearchParams(location.search);
  const kSettings = query.get('poster') || '';

  function wholeParam(name, least, most) {
    const text = query.get(name);
    if (text === null || !/^[0-9]+$/.test(text)) return null;
    const n = Number(text);
    return n >= least && n <= most ? n : null;
  }

  function workerCount() {
    return wholeParam('poster-workers', 1, 64) || Math.max(1, Math.min(navigator.hardwareConcurrency || 2,
                                                                       kMostWorkers));
  }

  function memoryCap() {
    const mib = wholeParam('poster-memory', 1, 1 << 30);
    if (mib !== null) return mib * kMiB;
    // navigator.deviceMemory is the device's memory in GiB, rounded down
    // (and at most 8); where it is not told, 4.
    return (navigator.deviceMemory || 4) * 1024 * kMiB / 2;
  }

  // `program`: the program's worker; `tell(text, ms)`: the line of notes;
  // `download(bytes, name)`: hands a file to the reader.
  ifsdraw.poster = function(program, tell, download) {
    let job = null;  // the poster being made

    const cancelKey = document.createElement('button');
    cancelKey.type = 'button';
    cancelKey.id = 'cancel-poster';
    cancelKey.hidden = true;
    cancelKey.addEventListener('click', () => cancel());
    const line = document.getElementById('line');
    if (line) line.insertBefore(cancelKey, document.getElementById('toggle'));
    else document.body.appendChild(cancelKey);

    // The poster's wasm, compiled once and handed to every worker.
    let compiled = null;
    function module() {
      if (!compiled) {
        compiled = fetch('ifsdraw-poster.wasm').then((response) => {
          if (!response.ok) throw new Error(response.status);
          return response.arrayBuffer();
        }).then((bytes) => WebAssembly.compile(bytes));
        compiled.catch(() => {
          compiled = null;
        });
      }
      return compiled;
    }

    function shown(state) {
      root.dataset.poster = state;
      cancelKey.hidden = state !== 'preparing' && state !== 'drawing';
      cancelKey.textContent = T.posterCancel;
    }

    function end(state, text, ms) {
      if (job) for (const worker of job.workers) worker.terminate();
      job = null;
      shown(state);
      tell(text, ms);
    }

    function start() {
      job = {workers: [], parts: 0, drawn: 0, points: 0, plan: null, started: 0, countsIn: 0, leadDone: false,
             overflowed: false, order: null};
      shown('preparing');
      tell(T.posterPreparing);
      module();  // fetched meanwhile
      program.postMessage({type: 'poster', settings: kSettings});
    }

    function cancel() {
      if (job) end('cancelled', T.posterCancelled, 6000);
    }

    function toggle() {
      if (job) cancel();
      else start();
    }

    function sizeOf(width, height) {
      return width + '×' + height;
    }

    function refused(reason) {
      if (reason.kind === 'memory') {
        const largest = reason.width > 0 ? sizeOf(reason.width, reason.height) : null;
        const size = sizeOf(reason.asked[0], reason.asked[1]);
        return end('refused', T.posterTooLarge(size, Math.ceil(reason.needed / kMiB), Math.floor(reason.cap / kMiB),
                                               largest), 20000);
      }
      if (reason.kind === 'noMemory') return end('refused', T.posterNoMemory, 20000);
      end('refused', T.posterRefused(reason.text), 20000);
    }

    function progress() {
      const plan = job.plan, done = Math.min(job.points / plan.points, 1);
      const seconds = (performance.now() - job.started) / 1000;
      const left = done > 0.02 && done < 1 ? Math.ceil(seconds * (1 - done) / done) : null;
      tell(T.posterDrawing(sizeOf(plan.width, plan.height), Math.floor(done * 100), left));
    }

    // The program's answer: the poster of its moment, or why there is none.
    function ordered(order) {
      if (!job) return;
      job.order = order;
      module().then((wasm) => {
        if (!job || job.order !== order) return;
        job.wasm = wasm;
        const lead = spawn(0);
        lead.postMessage({type: 'plan', module: wasm, order, parts: workerCount(), cap: memoryCap(),
                          instanceCap: kInstanceCap});
      }, () => end('refused', T.posterFailed, 10000));
    }

    function spawn(part) {
      const worker = new Worker('ifsdraw-poster.js');
      worker.onmessage = (event) => heard(part, event.data);
      worker.onerror = () => end('refused', T.posterFailed, 10000);
      job.workers[part] = worker;
      return worker;
    }

    // The lead planned: every part draws its share.
    function planned(plan) {
      job.plan = plan;
      job.parts = plan.parts;
      job.started = performance.now();
      shown('drawing');
      progress();
      for (let part = 0; part < plan.parts; part++) {
        const worker = part === 0 ? job.workers[0] : spawn(part);
        if (part > 0)
          worker.postMessage({type: 'plan', module: job.wasm, order: job.order, parts: plan.parts,
                              cap: memoryCap(), instanceCap: kInstanceCap});
        worker.postMessage({type: 'draw', part, parts: plan.parts});
      }
    }

    // Every part's counts are with the lead: it makes the picture.
    function finishWhenAllIn() {
      if (!job.leadDone || job.countsIn < job.parts - 1) return;
      tell(T.posterEncoding(sizeOf(job.plan.width, job.plan.height)));
      job.workers[0].postMessage({type: 'finish', overflowed: job.overflowed, chunks: job.order.chunks});
    }

    function heard(part, message) {
      if (!job) return;
      switch (message.type) {
        case 'planned':
          // Each further part plans the same poster; only the lead's counts.
          if (part === 0 && !job.plan) planned(message);
          break;
        case 'refused':
          refused(message.reason);
          break;
        case 'failed':
          end('refused', T.posterFailed, 10000);
          break;
        case 'drew':
          job.points += message.points;
          if (!job.shownAt || performance.now() - job.shownAt > 250) {
            job.shownAt = performance.now();
            progress();
          }
          break;
        case 'drawn':
          job.leadDone = true;
          job.overflowed = job.overflowed || message.overflowed;
          finishWhenAllIn();
          break;
        case 'counts':
          job.overflowed = job.overflowed || message.overflowed;
          job.workers[0].postMessage({type: 'add', blocks: message.blocks, counters: message.counters},
                                     [message.blocks.buffer, message.counters.buffer]);
          job.workers[part].terminate();
          job.countsIn++;
          finishWhenAllIn();
          break;
        case 'poster': {
          const name = posterName(new Date());
          end('done', T.posterSaved(name) + (message.warning ? ' (' + message.warning + ')' : ''), 8000);
          download(message.png, name);
          break;
        }
      }
    }

    // ifsdraw-poster-YYYYMMDD-HHMMSS.png in local time, the name the window gives.
    function posterName(now) {
      const two = (n) => String(n).padStart(2, '0');
      return 'ifsdraw-poster-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
             two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.png';
    }

    return {
      toggle,
      cancel,
      running: () => job !== null,
      ordered,
      orderRefused: (reason) => {
        if (job) end('refused', T.posterRefused(T.reason(reason)), 20000);
      },
      relabel: () => {
        cancelKey.textContent = T.posterCancel;
      },
    };
  };
})();
