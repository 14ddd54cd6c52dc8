// The browser's own F1 (help in a new tab) and F3 (the find bar) do not
// fire on the page, the page takes keys with no click first, and the
// browser leaves the page's Ctrl+Shift+L (Share) to it. Headless Chromium
// never acts on its own keys, so this runs a headed Chromium on a private
// Xvfb with real key events from xdotool.
//   node function_keys_test.js --site build/web --headless build/test/ifsdraw-headless
'use strict';
const {execFileSync, spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {readPng} = require('./png');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);
const kDemo = '1<Return>0,0<Return>';

// Starts Xvfb on a display it picks itself; resolves to {display, stop}.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                     {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 20000);
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (!text.includes('\n')) return;
      clearTimeout(timer);
      resolve({display: ':' + text.trim(), stop: () => xvfb.kill()});
    });
    xvfb.on('exit', () => reject(new Error('Xvfb ended')));
  });
}

async function main() {
  if (!fs.existsSync(path.join(site, 'ifsdraw.wasm')) || !headless) {
    console.error('usage: function_keys_test.js --site DIR --headless RUNNER (build the page with make web)');
    return 1;
  }
  const x = await startXvfb();
  const env = {...process.env, DISPLAY: x.display};
  const server = await h.serveSite(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch({headless: false, env});
  const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-keys-'));
  try {
    const context = await browser.newContext({viewport: null});
    const opened = [];
    context.on('page', (page) => opened.push(page));
    const page = await context.newPage();
    opened.length = 0;

    const xdotool = (...args) => execFileSync('xdotool', args, {env});
    // Sends keys through the X server and waits until the page has them.
    const keysTyped = () => page.evaluate(() => Number(document.documentElement.dataset.keys || 0));
    const xkeys = async (count, ...args) => {
      const before = await keysTyped();
      xdotool(...args);
      await page.waitForFunction((n) => Number(document.documentElement.dataset.keys || 0) >= n, before + count);
    };
    // The whole display: the browser's own bars included.
    let shotCount = 0;
    const display = () => {
      const file = path.join(shots, `display${shotCount++}.png`);
      execFileSync('import', ['-window', 'root', file], {env});
      return readPng(fs.readFileSync(file));
    };
    const expectScreen = async (script) => {
      await h.settled(page);
      const problem = h.compare(await h.canvasPicture(page), h.headlessPicture(headless, script));
      if (problem) throw new Error(`after ${script}: ${problem}`);
    };
    // Presses `key` and checks that the browser opened nothing and drew
    // nothing of its own: the display looks as before.
    const pressUnnoticed = async (key) => {
      const before = display();
      // Once the page has taken the key and the program has shown what it did.
      await xkeys(1, 'key', key);
      await h.settled(page);
      if (opened.length > 0) throw new Error(`${key} opened ${opened.map((p) => p.url()).join(', ')}`);
      if (!display().rgba.equals(before.rgba)) throw new Error(`${key} changed the display`);
    };

    return await h.runCases([
      ['these checks see the browser\'s own F1 and F3', async () => {
        await page.goto('about:blank');
        const before = display();
        xdotool('key', 'F3');
        // Until the find bar shows (the test's own timeout ends a wait for nothing).
        while (display().rgba.equals(before.rgba)) await page.evaluate(() => new Promise(requestAnimationFrame));
        xdotool('key', 'Escape');
        const help = page.context().waitForEvent('page', {timeout: 20000});
        xdotool('key', 'F1');
        await help.catch(() => {
          throw new Error('F1 opened no help on a blank page');
        });
        for (const other of opened) await other.close();
        opened.length = 0;
      }],
      ['the page takes keys with no click', async () => {
        await page.goto(address + '?lang=ja');  // the reference pictures are Japanese
        await h.settled(page);
        await xkeys(1, 'type', '1');
        await expectScreen('1');
      }],
      ['F1 and F3 before the first drawing do nothing at all', async () => {
        await pressUnnoticed('F1');
        await pressUnnoticed('F3');
      }],
      ['F3 and F1 act in the program and nowhere else', async () => {
        await xkeys(4, 'key', 'Return', 'type', '0,0');
        await xkeys(1, 'key', 'Return');
        await h.morePoints(page, 1);
        await xkeys(1, 'key', 'F3');
        await expectScreen(kDemo + '<points 1000><F3>');
        // At the main menu F3 shows the main menu afresh: the same pixels.
        await pressUnnoticed('F3');
        // (<points 1>: the runner holds the next key until the program waits.)
        await expectScreen(kDemo + '<points 1000><F3><points 1><F3>');
        await xkeys(1, 'key', 'F1');
        await expectScreen(kDemo + '<points 1000><F3><points 1><F3><points 1><F1>');
        if (opened.length > 0) throw new Error(`F1 opened ${opened.map((p) => p.url()).join(', ')}`);
      }],
      ['Ctrl+Shift+L shares a link, and the browser does nothing of its own with it', async () => {
        await page.evaluate(() => { window.shareKeySeen = false; });
        await page.evaluate(() => document.addEventListener('keydown', (event) => {
          if (event.code === 'KeyL' && event.ctrlKey && event.shiftKey) window.shareKeySeen = true;
        }));
        xdotool('key', 'ctrl+shift+l');
        await page.waitForFunction(() => location.hash.startsWith('#k1.'), null, {timeout: 10000});
        await h.noticeMatching(page, /リンク|link/);
        if (!(await page.evaluate(() => window.shareKeySeen && document.hasFocus())))
          throw new Error('the page lost the key or its focus');
        if (opened.length > 0) throw new Error(`Ctrl+Shift+L opened ${opened.map((p) => p.url()).join(', ')}`);
      }],
    ]);
  } finally {
    await browser.close();
    server.close();
    x.stop();
    fs.rmSync(shots, {recursive: true, force: true});
  }
}

h.exitWith(main);
