// The bar of keys on the screen, for a phone or a tablet without a keyboard.
// A key of the program sends exactly the console key that the keyboard's
// key sends (through the page's sendKey); the page's own keys (Save, About)
// run an action. Keys act on pointerdown; a held arrow or Backspace repeats
// as a keyboard's key does. A page key whose action the browser allows only
// on a user's gesture (a file chooser, sharing) acts on the click instead:
// a touch's pointerdown is no such gesture.
//
// Every key keeps its place whatever the screen: the keys the program
// cannot take now are dimmed, never moved, so that a finger finds a key
// where it found it before. The keys are reached with Tab and pressed with
// Enter or Space too.
//
// More keys of the page go in with
//   ifsdraw.bar.addKey({name: 'open', label: 'Open', note: '...', title: '...', action: () => ...})
// which puts them among Save and About (or, with `group: 'edits'`, among
// Undo, Redo, Fit and Tab); the layout makes room for them.
// A key whose words change with the language gives `words: () => ({label,
// note, title})`, asked again when the page's language changes.
'use strict';
(function() {
  const kRepeatDelayMs = 500;
  const kRepeatEveryMs = 50;
  const T = ifsdraw.texts;

  const P = ifsdraw.protocol;
  const kKeys = P.keys;

  // The groups of keys, in their order. The program says what it can take
  // now; the keys that serve it are lit and the rest are dimmed. A key's
  // `noteOf` names its note among the page's words (texts.js keys).
  const kGroups = [
    ['digits', '0123456789'.split('').map((c) => ({label: c, key: c.charCodeAt(0)}))],
    ['signs', '.-+e,'.split('').map((c) => ({label: c, key: c.charCodeAt(0)}))],
    ['arrows', [
      {label: '←', noteOf: 'left', name: 'Left', key: kKeys.left, repeat: true},
      {label: '↑', noteOf: 'up', name: 'Up', key: kKeys.up, repeat: true},
      {label: '↓', noteOf: 'down', name: 'Down', key: kKeys.down, repeat: true},
      {label: '→', noteOf: 'right', name: 'Right', key: kKeys.right, repeat: true},
    ]],
    ['edit', [
      {label: '⌫', noteOf: 'backspace', name: 'Backspace', key: kKeys.backspace, repeat: true},
      {label: '⏎', noteOf: 'enter', name: 'Return', key: kKeys.enter},
    ]],
    // F1, F2, ... as many as the program has; each with its note (texts.js).
    ['fkeys', Array.from({length: kKeys.functionKeys}, (_, n) => {
      const name = 'F' + (n + 1);
      return {label: name, noteOf: 'f' + (n + 1), name, key: kKeys.f1 + n};
    })],
    // Undo, redo, fit and Tab: lit when they can act (serveEdits).
    ['edits', []],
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
  // Keys of a serving group that do nothing there: nothing to erase on a
  // grid of items.
  const kIdle = {
    [A.gridMove]: new Set(['Backspace']),
  };

  const element = document.getElementById('bar');
  const groups = new Map();
  let sendKey = null;
  let served = {awaited: 0, functionKeys: false};
  let editsLit = new Set();  // the keys of the edits group that can act now
  const repeating = new Map();  // pointerId -> timer of a held key

  // The key's words now: its own (a key of the page may change them with
  // the language), or its label and the note the page's words give it.
  function wordsOf(key) {
    if (key.words) return key.words();
    const note = key.noteOf ? T.keys[key.noteOf] : key.note;
    return {label: key.label, note, title: key.title || (note ? key.label + ' ' + note : key.label)};
  }

  function label(button) {
    const words = wordsOf(button.ifsdrawKey);
    button.querySelector('.name').textContent = words.label;
    const note = button.querySelector('.note');
    if (note) note.textContent = words.note || '';
    button.title = words.title;
    button.setAttribute('aria-label', words.title);
  }

  function makeKey(key) {
    const button = document.createElement('button');
    button.type = 'button';
    const words = wordsOf(key);
    button.className = 'key' + (words.note ? ' noted' : words.label.length > 1 ? ' word' : '');
    const name = document.createElement('span');
    name.className = 'name';
    button.appendChild(name);
    if (words.note) {
      const note = document.createElement('span');
      note.className = 'note';
      button.appendChild(note);
    }
    // The key's name: as key scripts name it (1, Return, F2), or the
    // page's own (save, about).
    button.dataset.name = key.name || key.label;
    button.ifsdrawKey = key;
    label(button);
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

  // Once a key is pressed from the keyboard, the keys typed next go to the
  // program again (an Enter would press the key once more). `from`: the
  // key pressed, left only when it still has the focus (an action may have
  // moved it on, as About does).
  function focusProgram(from) {
    if (from && document.activeElement !== from) return;
    const screen = document.getElementById('screen');
    if (screen) screen.focus({preventScroll: true});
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
    if (!button) return;
    // A click of no pointer (detail 0) is the keyboard's Enter or Space on
    // the focused key: the pointerdown that presses the others never came.
    if (button.ifsdrawKey.onClick) button.ifsdrawKey.action();
    else if (event.detail === 0) press(button.ifsdrawKey);
    if (event.detail === 0) focusProgram(button);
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

    focusProgram,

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
      groups.get(key.group || 'page').appendChild(button);
      window.dispatchEvent(new Event('ifsdraw-bar-changed'));
      return button;
    },

    keyCount() {
      return element.querySelectorAll('.key').length;
    },

    // `awaited`: what the waiting program takes (0 while it runs);
    // `functionKeys`: whether any function key is armed.
    serve(awaited, functionKeys) {
      served = {awaited, functionKeys};
      const serving = new Set(kServing[awaited] || []);
      if (functionKeys) serving.add('fkeys');
      serving.add('page');
      const idle = kIdle[awaited] || new Set();
      for (const [name, group] of groups) {
        for (const button of group.children) {
          const lit = name === 'edits' ? editsLit.has(button.dataset.name)
                                       : serving.has(name) && !idle.has(button.dataset.name);
          button.classList.toggle('now', lit && name !== 'page');
          button.classList.toggle('later', !lit);
          // Still focusable and pressable, so that a key keeps its place
          // for the keyboard too; a screen reader hears that it is of no use.
          if (lit) button.removeAttribute('aria-disabled');
          else button.setAttribute('aria-disabled', 'true');
        }
      }
    },

    // `names`: the keys of the edits group (undo, redo, fit, tab) that can
    // act now; the others are dimmed.
    serveEdits(names) {
      const lit = new Set(names);
      if (lit.size === editsLit.size && [...lit].every((name) => editsLit.has(name))) return;
      editsLit = lit;
      this.serve(served.awaited, served.functionKeys);
    },

    // The keys' words again, in the page's language now.
    relabel() {
      for (const button of element.querySelectorAll('.key')) label(button);
    },
  };
})();
