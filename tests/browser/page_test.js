// The page in headless Chromium shows, pixel for pixel, what the headless
// runner shows after the same keys, stays usable across function keys and a
// reload, and downloads with Ctrl+S a picture whose recipe replays exactly.
//   node page_test.js --site build/web --headless build/test/ifsdraw-headless
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {readPng, readTextChunks} = require('./png');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);

const kGasket = '1<Down><Down><Down><Down><Down><Return>0,0<Return>';
// One map x' = 2x, y' = 2y from (1, 1): the points run away at once.
const kRunaway = '21<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return>';

const kScreens = [
  ['main menu', ''],
  ['selection screen after moves', '1<Down><Down><Right><Right><Up><Left><Down><Down><Down>'],
  ['start-point prompt of a demo', '1<Right><Down><Return>'],
  ['overflow message, points included', kRunaway],
  ['main menu again after F3', kGasket + '<points 1000><F3>'],
  ['entry form after F2 and then F1, its frame gone', kGasket + '<points 1000><F2><points 1000><F1>'],
];

// Ctrl+S after these keys: whether the screen then stands still (and must
// equal the canvas), and whether the set came from the catalogue (Title).
// A paced drawing keeps the replay of a long recipe short.
const kSaves = [
  ['during a drawing', kGasket + '<points 1000>', {still: false, title: true}],
  ['during a paced drawing, after F2 at once and again later', kGasket + '<F2><points 1000><F2><points 1000>',
   {still: false, title: true, query: '?rate=200000'}],
  ['at the selection screen', '1<Down><Right>', {still: true, title: false}],
  ['at the overflow message', kRunaway, {still: true, title: false}],
];

// The picture the headless runner draws from the recipe of `file`.
function replayed(file) {
  const again = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-replay-')), 'again.png');
  execFileSync(headless, ['--replay', file, '--png', again]);
  const picture = readPng(fs.readFileSync(again));
  fs.rmSync(path.dirname(again), {recursive: true});
  return picture;
}

// The colours of the gasket's three maps, as the canvas shows them.
const kMapColours = new Set(['128,255,128', '255,128,128', '128,128,128']);

// The box around the points of the map colours inside the drawing area
// (right of the coefficients, above the key help).
function pointsBox(picture) {
  const box = {left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity, count: 0};
  for (let y = 52; y < 396; y++) {
    for (let x = 184; x < h.kWidth; x++) {
      const i = (y * h.kWidth + x) * 4;
      if (!kMapColours.has(`${picture.rgba[i]},${picture.rgba[i + 1]},${picture.rgba[i + 2]}`)) continue;
      box.left = Math.min(box.left, x), box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y), box.bottom = Math.max(box.bottom, y);
      box.count++;
    }
  }
  return box;
}

async function main() {
  if (!h.canRun(site, headless, 'the reference pictures')) return 1;
  const server = await h.serveSite(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch();
  try {
    // A reader whose browser prefers Japanese: the screen starts in it.
    const page = await browser.newPage({viewport: {width: 1400, height: 1000}, locale: 'ja-JP'});
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });

    const expectScreen = async (script, language = 'ja') => {
      await h.settled(page);
      const problem =
          h.compare(await h.canvasPicture(page), h.headlessPicture(headless, script, 200000, ['--lang', language]));
      if (problem) throw new Error(`${script} in ${language}: ${problem}`);
    };

    const cases = kScreens.map(([name, script]) => [name, async () => {
      await page.goto(address);
      await h.typeScript(page, script);
      await expectScreen(script);
    }]);

    cases.push(['F2 while drawing doubles the scale', async () => {
      const atScale100 = pointsBox(h.headlessPicture(headless, kGasket, 300000));
      await page.goto(address);
      await h.typeScript(page, kGasket + '<points 1000>');
      // F2 acts once the drawing has armed the function keys: the notes say so.
      await h.noticeMatching(page, /^描画中|^Drawing/);
      await page.keyboard.press('F2');
      // The gasket grows from the origin up and to the right: the canvas is
      // looked at frame by frame until it shows so (a busy machine may take
      // a while to draw the F2 the program has taken).
      const grown = (box) => box.right > atScale100.right + 50 && box.top < atScale100.top - 50;
      let zoomed = null;
      for (let look = 0; look < 50 && !(zoomed && grown(zoomed)); look++) {
        await h.moreFrames(page, 2);
        zoomed = pointsBox(await h.canvasPicture(page));
      }
      if (!grown(zoomed))
        throw new Error(`points at scale 100 reach ${JSON.stringify(atScale100)}, after F2 ${JSON.stringify(zoomed)}`);
    }]);

    cases.push(['?rate=N keeps the drawing to N points a second, and keys still act', async () => {
      await page.goto(address + '?rate=100');
      await h.typeScript(page, kGasket);
      await h.morePoints(page, 100);
      // Unpaced, the first frame that shows 100 points shows thousands of
      // pixels set; at 100 a second, a few hundred points at most.
      const drawn = pointsBox(await h.canvasPicture(page)).count;
      if (!(drawn > 0 && drawn < 1000)) throw new Error(`${drawn} points after 1.5 s at ?rate=100`);
      await page.keyboard.press('F3');
      await expectScreen(kGasket + '<points 100><F3><points 1>');
    }]);

    cases.push(['at ?rate=1 Ctrl+S and F3 do not wait for the pace', async () => {
      await page.goto(address + '?rate=1');
      await h.typeScript(page, kGasket);
      await h.morePoints(page, 1);
      // The pace has one point a second; a wait for it once held a save
      // back for half a minute.
      await Promise.all([page.waitForEvent('download', {timeout: 5000}), page.keyboard.press('Control+s')]);
      await page.keyboard.press('F3');
      await expectScreen(kGasket + '<points 1><F3><points 1>');
    }]);

    for (const [name, script, expected] of kSaves) {
      cases.push([`Ctrl+S ${name} downloads the picture, and its recipe replays it`, async () => {
        await page.goto(address + (expected.query || ''));
        // Seen after the page's own handler: the browser's save dialog is kept off.
        await page.evaluate(() => window.addEventListener('keydown', (event) => {
          if (event.ctrlKey && event.key === 's') window.saveKeyPrevented = event.defaultPrevented;
        }));
        await h.typeScript(page, script);
        if (expected.still) await h.settled(page);
        const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
        if (!/^ifsdraw-\d{8}-\d{6}\.png$/.test(download.suggestedFilename()))
          throw new Error(`downloaded as ${download.suggestedFilename()}`);
        if (!(await page.evaluate(() => window.saveKeyPrevented))) throw new Error('the browser got Ctrl+S');
        const file = await download.path();
        const bytes = fs.readFileSync(file);
        const saved = readPng(bytes);
        if (saved.width !== h.kWidth || saved.height !== h.kHeight)
          throw new Error(`picture is ${saved.width}x${saved.height}`);
        const chunks = readTextChunks(bytes);
        const wanted = ['Software', 'ifsdraw-keys'].concat(expected.title ? ['Title', 'Description'] : []);
        for (const keyword of wanted)
          if (!chunks[keyword]) throw new Error(`no ${keyword} in ${JSON.stringify(Object.keys(chunks))}`);
        if (!chunks.Software.startsWith('ifsdraw ')) throw new Error(`Software is ${chunks.Software}`);
        if (expected.still) {
          const problem = h.compare(await h.canvasPicture(page), saved);
          if (problem) throw new Error(`canvas and picture: ${problem}`);
        }
        if (!replayed(file).rgba.equals(saved.rgba))
          throw new Error(`the replay of ${chunks['ifsdraw-keys']} draws another picture`);
      }]);
    }

    cases.push(['in English the notice says what each screen asks, and the reader\'s text holds the screen\'s words',
                async () => {
      await page.goto(address + '?lang=en');
      // While it draws the program never waits: then the notice is awaited.
      const said = async (drawing) => {
        if (drawing)
          await page.waitForFunction(() => /F2/.test(document.getElementById('notice').textContent));
        else
          await h.settled(page);
        return page.evaluate(() => ({
          notice: document.getElementById('notice').textContent,
          reader: document.getElementById('reader-rows').textContent,
          lang: document.documentElement.lang,
        }));
      };
      // After the keys so far: the notice and the text a screen reader reads.
      // After the keys so far (from the menu, '' a fresh page): the notice
      // and the text a screen reader reads.
      const steps = [
        [null, /^1 = demos, 2 = your own maps$/, /1\. Demos +2\. Your own/],
        ['2', /from 1 to 5/, /Number of maps in the set \(1 to 5\)/],
        ['9<Return>', /^Not taken: type a number from 1 to 5$/, /Number of maps/],
        ['2<Return>', /Map 1: type its value A\b/, /Type the coefficients/],
        ['0.5<Return>', /Map 1: type its value B\b/, /0\.5/],
        ['0<Return>0<Return>', /Map 1: type its value C\b/, /Type the coefficients/],
        ['0<Return>0.5<Return>0<Return>', /Map 2: type its value A\b/, /Type the coefficients/],
        [null, /^1 = demos/, /1\. Demos/],
        ['1', /arrow keys/, /Arrow keys, then Return/],
        ['<Return>', /x,y/, /Type the start point/],
        ['0,0<Return>', /F2 zoom, F1 change the maps, F3 menu/, /Zoom in x2/],
      ];
      let script = '';
      for (const [keys, notice, reader] of steps) {
        if (keys === null) {
          if (script) await page.reload();
          script = '';
        } else {
          await h.typeScript(page, keys);
          script += keys;
        }
        const now = await said(notice.source.includes('F2 zoom'));
        if (!notice.test(now.notice)) throw new Error(`after ${script} the notice says ${now.notice}`);
        if (!reader.test(now.reader)) throw new Error(`after ${script} the reader's text is ${now.reader}`);
        if (/[\u3000-\u9fff\uff00-\uffef]/.test(now.reader)) throw new Error(`Japanese after ${script}: ${now.reader}`);
        if (now.lang !== 'en') throw new Error(`the page's language is ${now.lang}`);
        // The English screen is the runner's with --lang en.
        if (keys === '<Return>') await expectScreen(script, 'en');
      }
    }]);

    cases.push(['the language key switches the words mid-drawing, keeps the drawing, and is remembered', async () => {
      await page.goto(address + '?lang=en');
      await h.typeScript(page, kGasket + '<points 1000>');
      await page.click('#language');
      await page.waitForFunction(() => /F2 拡大/.test(document.getElementById('notice').textContent));
      await h.typeScript(page, '<F2><points 1000><F1>');
      await expectScreen(kGasket + '<points 1000><F2><points 1000><F1>', 'ja');
      await page.goto(address);
      await expectScreen('', 'ja');
      if ((await page.locator('#language').textContent()) !== 'English') throw new Error('Japanese was not kept');
      await page.click('#language');
      await expectScreen('', 'en');
      await page.goto(address);
      await expectScreen('', 'en');
      // Back to Japanese for the cases that follow.
      await page.click('#language');
      await expectScreen('', 'ja');
    }]);

    cases.push(['the page\'s buttons are reached and pressed with the keyboard alone', async () => {
      await page.goto(address);
      await h.settled(page);
      const reached = [];
      for (let i = 0; i < 3; i++) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => document.activeElement.id));
      }
      if (reached.join() !== 'language,about-key,toggle') throw new Error(`Tab reaches ${reached}`);
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Enter');
      if (!(await page.locator('#about').isVisible())) throw new Error('Enter did not open About');
      const text = await page.locator('#about').innerText();
      if (!/A, B, P/.test(text) && !/A、B、P/.test(text)) throw new Error(`About says ${text}`);
      await page.keyboard.press('Escape');
      if (await page.locator('#about').isVisible()) throw new Error('Escape did not close About');
      // The keys go to the program again: an Enter presses no key of the page.
      const focused = () => page.evaluate(() => document.activeElement.id);
      if ((await focused()) !== 'screen') throw new Error(`after About the focus is on ${await focused()}`);
      // The keys of the bar, once shown: Enter on "1" types 1, and the next
      // key goes to the program, not to the key again.
      await page.focus('#toggle');
      await page.keyboard.press('Enter');
      if ((await focused()) !== 'screen') throw new Error(`after the bar's toggle the focus is on ${await focused()}`);
      await page.focus('#bar .key[data-name="1"]');
      await page.keyboard.press('Enter');
      await expectScreen('1', await page.evaluate(() => ifsdraw.screenLanguage));
      if ((await focused()) !== 'screen') throw new Error(`after the key 1 the focus is on ${await focused()}`);
      await page.click('#toggle');
    }]);

    cases.push(['a reload starts afresh at the main menu', async () => {
      await page.goto(address);
      await h.typeScript(page, kGasket + '<points 1000>');
      await page.reload();
      await expectScreen('');
      await h.typeScript(page, '1');
      await expectScreen('1');
    }]);

    cases.push(['the canvas is zoomed by a whole number and centred', async () => {
      await page.goto(address);
      await h.settled(page);
      const box = await page.evaluate(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height, inner: window.innerWidth};
      });
      if (box.width !== 1280 || box.height !== 864 || Math.abs(box.left * 2 + box.width - box.inner) > 1)
        throw new Error(`canvas at ${JSON.stringify(box)}`);
    }]);

    cases.push(h.noErrorsCase(errors));

    return await h.runCases(cases);
  } finally {
    await browser.close();
    server.close();
  }
}

h.exitWith(main);
