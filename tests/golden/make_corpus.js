// Made the golden corpus once, with the program as it stood before any
// change to what saved files mean; it is kept as that program made it and
// is never made again. Rerunning this over the corpus would only hide a
// change in what old files draw: the script refuses to write over one.
//
//   node tests/golden/make_corpus.js build/test/ifsdraw-headless [--out DIR]
//   node tests/golden/make_corpus.js OLD/ifsdraw-headless --sessions revision-2
//   node tests/golden/make_corpus.js OLD/ifsdraw-headless --sessions revision-3
//
// The second made revision-2/ once, with the build of behaviour revision 2
// (commit 709ec63): its sessions edit the drawing as revision 2 did. The
// third made revision-3/ once, with the build of behaviour revision 3
// (commit 612dd89).
//
// For every session of the table below it writes
//   NAME.png       the picture the headless runner saves at the session's
//                  end: its keys (ifsdraw-keys) and its moment (ifsdraw-moment)
//   NAME.keys.png  the same file without its moment: a key-only recipe,
//                  re-run step by step when it is opened
// and one line per item (picture, key-only picture, link) in corpus.tsv:
//   session  kind  source  state  then  opened  more
// where `source` is the file's name or the link itself, `state` the running
// state the moment holds, `then` what the program does next ("waits" for a
// key, "draws" a point, or "moves" on: a command or a set-up runs first),
// and `opened` and `more` are the screen's pixels
// (FNV-1a 64 of the 640x432 RGB bytes, row by row, in hexadecimal) as
// `--replay` opens the item and after `--points 100000` more.
// An item that would be re-run step by step (a key-only picture, an exact
// link) is left out where the re-run would take more than seconds.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {readPng} = require('../browser/png');
const {screenHash} = require('./corpus');

const headless = process.argv[2];
const sessionsAt = process.argv.indexOf('--sessions');
const sessionsName = sessionsAt > 0 ? process.argv[sessionsAt + 1] : 'first';
const outAt = process.argv.indexOf('--out');
const out = outAt > 0 ? process.argv[outAt + 1] : sessionsName === 'first' ? __dirname : path.join(__dirname, sessionsName);

// Catalogue entry `entry` taken from the selection grid (three names a row).
function selection(entry) {
  return '1' + '<Down>'.repeat(Math.floor((entry - 1) / 3)) + '<Right>'.repeat((entry - 1) % 3) + '<Return>';
}
const demo = (entry) => selection(entry) + '0,0<Return>';
const kGasket = demo(16);
// Own sets, typed field by field: "A B P C D Q" a map.
function own(maps) {
  return '2' + maps.length + '<Return>' + maps.map((m) => m.split(' ').map((v) => v + '<Return>').join('')).join('');
}
const kRunaway = own(['2 0 0 0 2 0']) + '1,1<Return>';
const kFern = own(['0 0 0 0 .16 0', '.85 .04 0 -.04 .85 1.6', '.2 -.26 0 .23 .22 1.6', '-.15 .28 0 .26 .24 .44']) + '0,0<Return>';
const kFive = own(['.5 0 0 0 .5 0', '.5 0 .5 0 .5 0', '.5 0 0 0 .5 .5', '.5 0 .25 0 .5 .25', '.3 .1 .2 -.1 .3 .1']) + '0,0<Return>';

// name, keys (each ends on a hold, where the picture is taken), what it is
// there for, and whether re-running it step by step takes seconds at most
// (false for holds of more than 10^9 steps).
const kSessions = [
  ['start-up', '<steps 3>', 'during start-up, before the menu shows', true],
  ['main-menu', '<steps 400>', 'the main menu waiting for a key', true],
  ['selection', '1<Down><Right><Right><steps 300>', 'the selection grid after moves', true],
  ['catalogue-loading', selection(5) + '<steps 8>', 'a catalogue entry being loaded', true],
  ['count-typed', '2<steps 40>4<steps 25>', 'a moment at a prompt: the count half typed', true],
  ['set-up', selection(9) + '<steps 55>', 'the drawing set-up under way', true],
  ['outlines', selection(9) + '<steps 70>', 'the set-up drawing the outlines', true],
  ['form-half-way', '23<Return>.5<Return>0<Return>0<Return>0<steps 30>',
   'the coefficient form half way, an answer half typed', true],
  ['table', own(['.5 0 0 0 .5 0', '.5 0 .5 0 .5 .5']) + '<steps 25>', 'the coefficient table being drawn', true],
  ['start-point-typed', selection(2) + '0,<steps 50>', 'a moment at the start-point prompt, half typed', true],
  ['key-help', demo(2) + '<steps 2>', 'the key help shown before the drawing', true],
  ['drawing', kGasket + '<steps 400000>', 'the gasket drawing', true],
  ['drawing-mid-pass', demo(1) + '<steps 123457>', 'a drawing stopped inside a pass', true],
  ['fern-four-maps', kFern + '<steps 800000>', 'an own set of four maps drawing', true],
  ['five-maps', kFive + '<steps 600000>', 'an own set of five maps drawing', true],
  ['f2-queue', kGasket + '<steps 60000><F2><F2><F2><steps 90000>', 'three F2 pressed at once, then drawing', true],
  ['f2-queue-mid', demo(24) + '<steps 60000><F2><F2><F2><F2><steps 40>', 'inside a queue of four F2', true],
  ['f2-f1-queue', demo(9) + '<steps 50000><F2><F1><steps 200>', 'F2 then F1 at once: the form after the zoom', true],
  ['f1-form-half-way', kGasket + '<steps 40000><F1>.5<Return>0<Return>0<Return>.5<steps 20>',
   'F1 half way through the form, an answer half typed', true],
  ['f3-menu', demo(7) + '<steps 30000><F3><steps 100>', 'back at the menu after F3', true],
  ['f2-at-prompt', kGasket + '<steps 20000><F1><steps 30><F2><steps 5000>', 'F2 taken at the form\'s prompt', true],
  ['overflow', kRunaway + '<steps 3000>', 'the overflow message waiting for a key', true],
  ['overflow-shown', kRunaway + '<steps 1975>', 'the overflow message just written, waiting', true],
  ['after-overflow', kRunaway + '<steps 3000>1<steps 200>', 'a key after the overflow: the menu again', true],
  ['long-hold', kGasket + '<steps 1200000000>', 'a hold of more than 10^9 steps', false],
  ['f2-after-long-hold', demo(9) + '<steps 1100000000><F2><steps 300000>', 'F2 after a hold of more than 10^9 steps',
   false],
];

// Revision 2's edits while drawing, in sessions whose keys later revisions
// took in another way: a value beyond its field, a finished form and undo,
// an edit that overflows (undo and a key at its message), zoom, pan, fit,
// undo and redo, and maps added and removed.
const kTabs17 = '<Tab>'.repeat(17);
const kRevision2Sessions = [
  ['view-edits', '<revision 2>' + kGasket + '<steps 30000><zoom-in 300 300><steps 20000><pan 40 -20><steps 20000>' +
   '<zoom-out 200 150><steps 10000><undo><steps 5000><undo><steps 5000><redo><steps 20000><fit><steps 30000>',
   'zoom, pan, undo, redo and fit', true],
  ['form-then-undo', '<revision 2>' + kGasket + '<steps 20000><move 1 0.2 0.1><steps 10000><F1>.3<Return>' + kTabs17 +
   '.1,.1<Return><steps 20000><undo><steps 30000>', 'a form finished after an edit, then undo', true],
  ['value-beyond-field', '<revision 2>' + kGasket + '<steps 20000><set 3 D 0.123456><steps 10000>' +
   '<set 2 A 123456789><steps 3000>', 'values beyond three decimals and beyond the field', true],
  ['overflowing-pan', '<revision 2>' + kGasket + '<steps 20000><pan 0 3E+38><steps 2000><pan 10 3E+38><steps 2000>' +
   '<undo><steps 500>', 'a pan that overflows, then undo at the message', true],
  ['overflowing-drag', '<revision 2>' + kGasket + '<steps 20000><set 2 P 0.3><ac 1 0.6 0><ac 1 999999 0>' +
   '<steps 3000><undo><steps 200>x<steps 300>', 'an edit whose drawing overflows, then undo and a key', true],
  ['add-remove', '<revision 2>' + kFive + '<steps 30000><remove 5><steps 20000><add 2><steps 20000><remove 1>' +
   '<steps 10000><add 3><steps 5000><undo><steps 30000>', 'maps added and removed, then undo', true],
];
// Revision 3's behaviour, in sessions that each end where a later revision
// could draw otherwise: weights by hand and from a .ifs file, a set taken
// from a file's grid, a finished form undone, drags, the view's edits, maps
// added and removed under weights, values kept to their fields, edits that
// overflow undone at the message, and moments at prompts. A fifth column
// opens the run on a file of sets (weighted-sets.ifs, kept beside them).
const kSetsFile = path.join(__dirname, 'revision-3', 'weighted-sets.ifs');
const openSets = (entry) => ['--ifs', kSetsFile, ...(entry ? ['--ifs-entry', entry] : [])];
// Four maps of different areas, in view: by area differs from even.
const kUneven = own(['.6 0 0 0 .6 0', '.3 0 .6 0 .3 0', '.3 0 0 0 .3 .6', '.2 .1 .6 -.1 .2 .6']) + '0,0<Return>';
const kRevision3Sessions = [
  ['hand-weights', '<revision 3>' + kUneven + '<steps 30000><weight 2 0.6><steps 20000><weight 1 0.2><steps 20000>' +
   '<even><steps 20000><by-area><steps 20000><undo><steps 10000><weight 4 0.35><steps 30000>',
   'one map\'s weight by hand, all even, by area, undo', true],
  ['file-weights', '<revision 3>0,0<Return><steps 300000>', 'a set opened from a .ifs file, drawn by its weights',
   true, openSets('Small fern')],
  ['file-grid', '<revision 3><steps 200><Down><Right><Return>0,0<Return><steps 60000><F2><steps 150000>',
   'a set taken from a file\'s selection grid, then F2', true, openSets()],
  ['file-start-point', '<revision 3>.1,<steps 30>', 'a set opened from a file, its start point half typed', true,
   openSets('Spiral arm')],
  ['form-then-undo', '<revision 3>' + kGasket + '<steps 20000><move 1 0.2 0.1><steps 10000><F1>.3<Return>' + kTabs17 +
   '.1,.1<Return><steps 20000><undo><steps 20000><undo><steps 20000><redo><steps 30000>',
   'a form finished after an edit, undone as one step, then the edit', true],
  ['drags', '<revision 3>' + kGasket + '<steps 20000><move 2 0.3 0.1><move+ 2 0.35 0.15><move+ 2 0.4 0.2>' +
   '<steps 15000><ac 1 0.6 0.1><ac+ 1 0.65 0.15><steps 15000><bd 3 0.1 0.55><bd+ 3 0.15 0.6><steps 15000>' +
   '<undo><steps 10000><undo><steps 30000>', 'drags of a map and its columns, each undone whole', true],
  ['view-edits', '<revision 3>' + kGasket + '<steps 30000><zoom-in 300 300><steps 20000><zoom-in 420 120>' +
   '<steps 20000><pan 40 -20><steps 20000><zoom-out 200 150><steps 10000><undo><steps 5000><redo><steps 10000>' +
   '<fit><steps 30000>', 'zoom in and out, pan, undo, redo and fit', true],
  ['add-remove', '<revision 3>' + kFive + '<steps 30000><weight 5 0.4><steps 10000><add 5><steps 20000><remove 1>' +
   '<steps 20000><remove 2><steps 10000><add 3><steps 5000><undo><steps 30000>',
   'maps added and removed under weights, then undo', true],
  ['remove-sole-weight', '<revision 3>' + kGasket + '<steps 20000><weight 2 0><weight 3 0><steps 10000><remove 1>' +
   '<steps 30000>', 'the one map with weight removed: the others even again', true],
  ['values-in-fields', '<revision 3>' + kGasket + '<steps 20000><set 3 D 0.123456><steps 10000><set 2 A 123456789>' +
   '<steps 3000><undo><steps 5000><set 1 P -0.98765><steps 10000><set 3 Q 150><steps 20000>',
   'values kept to what their fields show, one undone at its overflow', true],
  ['overflowing-edit-undo', '<revision 3>' + kGasket + '<steps 20000><set 2 P 0.3><ac 1 99 0><steps 3000><undo>' +
   '<steps 30000>', 'an edit whose drawing overflows, undone at the message', true],
  ['overflowing-pan-undo', '<revision 3>' + kGasket + '<steps 20000><pan 0 3E+38><steps 2000><pan 10 3E+38>' +
   '<steps 2000><undo><steps 10000><undo><steps 20000>', 'a pan that overflows, undone at the message, then the pan before',
   true],
  ['form-after-weights', '<revision 3>' + kGasket + '<steps 20000><weight 1 0.2><steps 10000><F1><Tab><Tab>.7<steps 40>',
   'the form after a weight by hand, an answer half typed', true],
];
const sessions = {first: kSessions, 'revision-2': kRevision2Sessions, 'revision-3': kRevision3Sessions}[sessionsName];

function run(...args) {
  return execFileSync(headless, args, {encoding: 'utf8', maxBuffer: 1 << 26});
}

function hashOf(pngFile) {
  const picture = readPng(fs.readFileSync(pngFile));
  if (picture.width !== 640 || picture.height !== 432) throw new Error(`${pngFile} is not 640x432`);
  return screenHash(picture);
}

// The PNG's chunks without the iTXt chunk named `keyword`.
function withoutChunk(bytes, keyword) {
  const parts = [bytes.subarray(0, 8)];
  let removed = 0;
  for (let offset = 8; offset < bytes.length;) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const chunk = bytes.subarray(offset, offset + 12 + length);
    const named = bytes.toString('latin1', offset + 8, offset + 8 + keyword.length + 1) === keyword + '\0';
    if (type === 'iTXt' && named) removed++;
    else parts.push(chunk);
    offset += 12 + length;
  }
  if (removed !== 1) throw new Error(`${removed} chunks named ${keyword}`);
  return Buffer.concat(parts);
}

// The running state a picture's moment holds: the byte after the version
// and five 8-byte words of the inflated m1 bytes.
function stateOf(pngFile) {
  const {readTextChunks} = require('../browser/png');
  const text = readTextChunks(fs.readFileSync(pngFile))['ifsdraw-moment'];
  if (!text || !text.startsWith('m1.')) throw new Error(`${pngFile} has no moment`);
  const bytes = zlib.inflateRawSync(Buffer.from(text.slice(3), 'base64url'));
  return bytes[1 + 5 * 8];
}

function main() {
  if (!headless) throw new Error('usage: make_corpus.js HEADLESS [--out DIR]');
  const table = path.join(out, 'corpus.tsv');
  if (fs.existsSync(table)) throw new Error(`${table} exists: the corpus is made once and kept`);
  fs.mkdirSync(out, {recursive: true});
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-golden-'));
  const opened = path.join(scratch, 'opened.png');
  const lines = ['# session\tkind\tsource\tstate\tthen\topened\tmore'];
  const expect = (source) => {
    run('--replay', source, '--png', opened);
    const first = hashOf(opened);
    run('--replay', source, '--points', '100000', '--png', opened);
    return [first, hashOf(opened)];
  };
  // What comes after the moment: one more point changes one pixel at most
  // where the program draws on.
  const then = (source, [first, more]) => {
    if (first === more) return 'waits';
    run('--replay', source, '--png', opened);
    const at = readPng(fs.readFileSync(opened));
    run('--replay', source, '--points', '1', '--png', opened);
    const next = readPng(fs.readFileSync(opened));
    let differing = 0;
    for (let i = 0; i < at.rgba.length; i += 4)
      if (at.rgba[i] !== next.rgba[i] || at.rgba[i + 1] !== next.rgba[i + 1] || at.rgba[i + 2] !== next.rgba[i + 2])
        differing++;
    return differing <= 1 ? 'draws' : 'moves';
  };
  if (!sessions) throw new Error(`no sessions named ${sessionsName}`);
  for (const [name, keys, what, rerun, opening = []] of sessions) {
    const started = Date.now();
    const picture = path.join(out, `${name}.png`);
    run(...opening, '--keys', keys, '--points', '0', '--png', picture);
    const state = stateOf(picture);
    const [pictureOpened, pictureMore] = expect(picture);
    if (pictureOpened !== hashOf(picture)) throw new Error(`${name}: the picture does not open as it shows`);
    const next = then(picture, [pictureOpened, pictureMore]);
    lines.push([name, 'picture', `${name}.png`, state, next, pictureOpened, pictureMore].join('\t'));
    const link = run('--replay', picture, '--print-link').trim();
    if (!link.startsWith('k1.')) throw new Error(`${name}: --print-link gave ${link}`);
    if (rerun) {
      const keysOnly = path.join(out, `${name}.keys.png`);
      fs.writeFileSync(keysOnly, withoutChunk(fs.readFileSync(picture), 'ifsdraw-moment'));
      const [keysOpened, keysMore] = expect(keysOnly);
      if (keysOpened !== pictureOpened || keysMore !== pictureMore) throw new Error(`${name}: key-only differs`);
      lines.push([name, 'keys', `${name}.keys.png`, state, next, keysOpened, keysMore].join('\t'));
      const linkExpected = expect(link);
      lines.push([name, 'link', link, state, then(link, linkExpected), ...linkExpected].join('\t'));
    }
    console.log(`${name}: state ${state}, ${next}, ${what} (${Date.now() - started} ms)`);
  }
  fs.writeFileSync(table, lines.join('\n') + '\n');
  fs.rmSync(scratch, {recursive: true, force: true});
}

main();
