// The bar of keys on the screen, for a phone or a tablet without a keyboard.
// A key of the program sends exactly the console key that the keyboard's
// key sends (through the page's sendKey); the page's own keys (Save, About)
// run an action. Keys act on pointerdown; a held arrow or Backspace repeats
// as a keyboard's key does. A page key whose action the browser allows only
// on a user's gesture (a file chooser, sharing) acts on the click instead:
// a touch's pointerdown is no such gesture.
//
// More keys of the page go in with
//   ifsdraw.bar.addKey({name: 'open', label: 'Open', note: '...', title: '...', action: () => ...})
// which puts them among Save and About; the layout makes room for them.
'use strict';
(function() {
  const kRepeatDelayMs = 500;
  const kRepeatEveryMs = 50;
  const T = ifsdraw.texts;
  const K = T.keys;

  const P = ifsdraw.protocol;
  const kKeys = P.keys;

  // The groups of keys, in their usual order. The program says what it can
  // take now; the groups that serve it come first and the rest are dimmed.
  const kGroups = [
    ['digits', '0123456789'.split('').map((c) => ({label: c, key: c.charCodeAt(0)}))],
    ['signs', '.-+e,'.split('').map((c) => ({label: c, key: c.charCodeAt(0)}))],
    ['arrows', [
      {label: '←', note: K.left, name: 'Left', key: kKeys.left, repeat: true},
      {label: '↑', note: K.up, name: 'Up', key: kKeys.up, repeat: true},
      {label: '↓', note: K.down, name: 'Down', key: kKeys.down, repeat: true},
      {label: '→', note: K.right, name: 'Right', key: kKeys.right, repeat: true},
    ]],
    ['edit', [
      {label: '⌫', note: K.backspace, name: 'Backspace', key: kKeys.backspace, repeat: true},
      {label: '⏎', note: K.enter, name: 'Return', key: kKeys.enter},
    ]],
    // F1, F2, ... as many as the program has; each with its note (texts.js).
    ['fkeys', Array.from({length: kKeys.functionKeys}, (_, n) => {
      const name = 'F' + (n + 1);
      return {label: name, note: K['f' + (n + 1)], name, key: kKeys.f1 + n};
    })],
    ['page', []],
  ];

  // What the program waits for (console's Awaited) -> the groups that serve it.
  const A = P.awaited;
  const kServing = {
    [A.nothing]: [],                           // running
    [A.anyKey]: ['edit', 'digits', 'signs'],   // any key
    [A.choice]: ['digits'],                    // a menu choice
    [A.gridMove]: ['arrows', 'edit'],          // a move on a grid of items
    [A.answer]: ['digits', 'signs', 'edit'],   // an answer at a prompt
  };

  const element = document.getElementById('bar');
  const groups = new Map();
  let sendKey = null;
  const repeating = new Map();  // pointerId -> timer of a held key

  function makeKey(key) {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;
    button.className = 'key' + (key.note ? ' noted' : key.label.length > 1 ? ' word' : '');
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = key.label;
    button.appendChild(name);
    if (key.note) {
      const note = document.createElement('span');
      note.className = 'note';
      note.textContent = key.note;
      button.appendChild(note);
    }
    button.title = key.title || (key.note ? key.label + ' ' + key.note : key.label);
    button.setAttribute('aria-label', button.title);
    // The key's name: as key scripts name it (1, Return, F2), or the
    // page's own (save, about).
    button.dataset.name = key.name || key.label;
    button.ifsdrawKey = key;
    return button;
  }

  for (const [name, keys] of kGroups) {
    const group = document.createElement('div');
    group.className = 'group';
    group.dataset.group = name;
    for (const key of keys) group.appendChild(makeKey(key));
    element.appendChild(group);
    groups.set(name, group);
  }

  function press(key) {
    if (key.action) key.action();
    else sendKey(key.key);
  }

  function stopRepeat(pointerId) {
    const timer = repeating.get(pointerId);
    if (timer === undefined) return;
    clearTimeout(timer.delay);
    clearInterval(timer.every);
    timer.button.classList.remove('down');
    repeating.delete(pointerId);
  }

  element.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('.key');
    if (!button) return;
    // No focus, no text selection, no emulated mouse events, no zoom.
    event.preventDefault();
    const key = button.ifsdrawKey;
    stopRepeat(event.pointerId);
    button.classList.add('down');
    const timer = {button, delay: 0, every: 0};
    repeating.set(event.pointerId, timer);
    if (key.onClick) return;
    if (key.repeat) {
      timer.delay = setTimeout(() => {
        timer.every = setInterval(() => press(key), kRepeatEveryMs);
      }, kRepeatDelayMs);
    }
    press(key);
  });
  element.addEventListener('click', (event) => {
    const button = event.target.closest('.key');
    if (button && button.ifsdrawKey.onClick) button.ifsdrawKey.action();
  });
  for (const type of ['pointerup', 'pointercancel', 'pointerleave'])
    element.addEventListener(type, (event) => stopRepeat(event.pointerId), true);
  element.addEventListener('contextmenu', (event) => event.preventDefault());
  // A page hidden while a key is held gets no pointerup.
  document.addEventListener('visibilitychange', () => {
    for (const id of Array.from(repeating.keys())) stopRepeat(id);
  });

  ifsdraw.bar = {
    element,

    // The page's function that sends a console key to the program.
    connect(send) {
      sendKey = send;
    },

    // Adds a key of the page: `name` (its own, for tests), `label` (short),
    // `note` (what it does), `title` (for a pointer's tooltip and screen
    // readers), `action` (run on pointerdown, or on the click with
    // `onClick: true`).
    addKey(key) {
      const button = makeKey(key);
      groups.get('page').appendChild(button);
      window.dispatchEvent(new Event('ifsdraw-bar-changed'));
      return button;
    },

    keyCount() {
      return element.querySelectorAll('.key').length;
    },

    // `awaited`: what the waiting program takes (0 while it runs);
    // `functionKeys`: whether any function key is armed.
    serve(awaited, functionKeys) {
      const serving = new Set(kServing[awaited] || []);
      if (functionKeys) serving.add('fkeys');
      serving.add('page');
      for (const [name, group] of groups) {
        group.classList.toggle('now', serving.has(name) && name !== 'page');
        group.classList.toggle('later', !serving.has(name));
      }
    },
  };
})();
