// The golden corpora (tests/golden, its revision-2/ and revision-3/) opened
// in the page: every link in the address, every picture and key-only
// picture dropped on the page. Each
// must show the screen the build that made the corpus drew. At ?rate=1 a
// drawing barely moves on meanwhile; a moment inside a command or a set-up
// goes on to where the program waits or draws, as the headless runner
// goes on from it.
//   node golden_test.js --site build/web --headless build/test/ifsdraw-headless
//                       --corpus tests/golden
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {readPng} = require('./png');
const {readCorpus, screenHash} = require('../golden/corpus');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);
const corpusDir = h.option('--corpus', path.join(__dirname, '..', 'golden'));
// The first corpus, then those of later behaviour revisions beside it.
const kCorpora = [['', corpusDir],
  ...['revision-2', 'revision-3'].map((name) => [`${name} `, path.join(corpusDir, name)])];

// The maps' colours, in which a drawing adds its points.
const kMapColours = new Set(['0,255,0', '255,255,0', '128,128,128', '255,128,128', '128,255,128']);
const kFewPoints = 100;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-golden-'));

// ?rate=1 holds a drawing nearly still, but is slow to carry a command or a
// set-up to its end: an item that moves on opens at ?rate=100, where more
// points may come.
const kFewPointsMovingOn = 3000;

// The screen the page must come to after opening `item`: the item's own
// where the program waits or draws on (a picture of the corpus with the
// same pixels), else where the headless runner comes to first.
function expectedScreen(item, items) {
  if (item.then !== 'moves') {
    const same = items.find((other) => other.kind === 'picture' && other.opened === item.opened);
    if (!same) throw new Error(`no picture in the corpus shows ${item.opened}`);
    const picture = readPng(fs.readFileSync(same.source));
    if (screenHash(picture) !== item.opened) throw new Error(`${same.source} is not as the corpus was made`);
    return picture;
  }
  const file = path.join(scratch, 'next.png');
  execFileSync(headless, ['--replay', item.source, '--points', '1', '--png', file]);
  return readPng(fs.readFileSync(file));
}

// '' when `shown` is `expected` but for the input cursor (the two pixel
// rows at the foot of one text cell) and, where `points` allows, a few
// points in the maps' colours on the plane.
function matches(shown, expected, points, allowed) {
  if (shown.width !== h.kWidth || shown.height !== h.kHeight) return `canvas is ${shown.width}x${shown.height}`;
  let cursorCell = -1, added = 0;
  for (let i = 0; i < h.kWidth * h.kHeight; i++) {
    const rgb = [0, 1, 2].map((k) => shown.rgba[i * 4 + k]);
    if (rgb.every((value, k) => value === expected.rgba[i * 4 + k])) continue;
    const x = i % h.kWidth, y = Math.floor(i / h.kWidth);
    const cell = Math.floor(y / 18) * 80 + Math.floor(x / 8);
    if (y % 18 >= 16 && (cursorCell < 0 || cursorCell === cell)) {
      cursorCell = cell;
      continue;
    }
    if (points && y < 400 && kMapColours.has(rgb.join(',')) && ++added <= allowed) continue;
    return `pixel (${x}, ${y}) is ${rgb}, expected ${[0, 1, 2].map((k) => expected.rgba[i * 4 + k])}`;
  }
  return '';
}

async function expectScreen(page, expected, points, allowed, what) {
  // Frame by frame until the screen is the one expected, or the program
  // waits for a key on another. (Whether it waits is read only once a frame
  // of the opened session has come: until then it may be the session's before.)
  const first = await page.evaluate(() => Number(document.documentElement.dataset.frames || 0));
  for (;;) {
    const frames = await page.evaluate(() => Number(document.documentElement.dataset.frames || 0));
    const problem = matches(await h.canvasPicture(page), expected, points, allowed);
    if (!problem) return;
    const waiting = await page.evaluate(() => document.documentElement.dataset.state === 'waiting');
    if (waiting && frames > first) throw new Error(`${what}: ${problem}`);
    await page.waitForFunction((n) => {
      const root = document.documentElement.dataset;
      return Number(root.frames || 0) > n;
    }, frames, {timeout: 30000}).catch(() => {
      throw new Error(`${what}: ${problem}`);
    });
  }
}

const noticeMatching = (page, pattern) => h.noticeMatching(page, pattern, 60000);

// Drops `file` on the page, as a desktop's file manager does.
const drop = (page, file) =>
    h.dropFiles(page, [{bytes: fs.readFileSync(file), name: path.basename(file), type: 'image/png'}]);

async function main() {
  if (!h.canRun(site, headless, 'moments inside a command')) return 1;
  const server = await h.serveSite(site);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch();
  try {
    // The corpus shows the screen in Japanese: a reader whose browser prefers it.
    const context = await browser.newContext({viewport: {width: 1400, height: 1000}, locale: 'ja-JP'});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const cases = [];
    for (const [corpusName, dir] of kCorpora) {
      const items = readCorpus(dir);
      for (const item of items) {
        const what = item.kind === 'keys' ? 'key-only picture' : item.kind;
        cases.push([`${corpusName}${item.session}: the ${what} opens as it did`,
          async () => {
            const expected = expectedScreen(item, items);
            const movesOn = item.then === 'moves';
            const address = origin + (movesOn ? '?rate=100' : '?rate=1');
            if (item.kind === 'link') {
              await page.goto('about:blank');
              await page.goto(address + '#' + item.source);
              await noticeMatching(page, /^リンクを開きました$|開けません/);
            } else {
              // A fresh page, so that no earlier notice is taken for this one.
              await page.goto('about:blank');
              await page.goto(address);
              await h.settled(page);
              await drop(page, item.source);
              await noticeMatching(page, /^画像を開きました|開けません/);
            }
            const notice = await page.evaluate(() => document.getElementById('notice').textContent);
            if (notice.includes('開けません')) throw new Error(notice);
            await expectScreen(page, expected, item.then !== 'waits', movesOn ? kFewPointsMovingOn : kFewPoints,
                               item.source);
          }]);
      }
    }
    cases.push(h.noErrorsCase(errors));
    return await h.runCases(cases);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

h.exitWith(main);
