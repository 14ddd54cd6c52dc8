// What the browser tests share: the page served on localhost, Debian's
// Chromium driven by playwright-core, keys typed from a headless key script,
// and the canvas compared with the headless runner's picture.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {chromium} = require('playwright-core');
const {readPng} = require('./png');
const {serveSite} = require('../../tools/serve_site');

const kWidth = 640, kHeight = 432;

// As root Chromium needs --no-sandbox; the rest keeps it off the network,
// which this machine's closed network would refuse anyway. Playwright gives
// every launch a fresh profile.
const kChromiumFlags = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

function launch(extra = {}) {
  return chromium.launch({executablePath: '/usr/bin/chromium', args: kChromiumFlags, timeout: 60000, ...extra});
}

// The same as a server whose process can be watched; connect() drives it.
function launchServer() {
  return chromium.launchServer({executablePath: '/usr/bin/chromium', args: kChromiumFlags, timeout: 60000});
}
function connect(server) {
  return chromium.connect(server.wsEndpoint());
}

// A headless key script as steps for the page: keys to type, and in place
// of each <points N> a wait until the page has drawn N more points (or the
// program waits for a key: then it draws none).
function scriptSteps(script) {
  const named = {Return: 'Enter', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight',
                 Backspace: 'Backspace'};
  const keyOf = (name) => named[name] ?? (/^F\d+$/.test(name) ? name : undefined);
  const steps = [];
  for (let i = 0; i < script.length;) {
    const name = /^<([A-Za-z0-9]+)>/.exec(script.slice(i));
    const hold = /^<points (\d+)>/.exec(script.slice(i));
    if (hold) {
      steps.push({points: Number(hold[1])});
      i += hold[0].length;
    } else if (name && keyOf(name[1])) {
      steps.push({press: keyOf(name[1])});
      i += name[0].length;
    } else {
      steps.push({type: script[i]});
      i += 1;
    }
  }
  return steps;
}

async function typeScript(page, script) {
  for (const step of scriptSteps(script)) {
    if (step.press) await page.keyboard.press(step.press);
    else if (step.type) await page.keyboard.type(step.type);
    else await morePoints(page, step.points);
  }
}

// Resolves once the page has shown `count` more points than it had shown
// when called, or the program waits for a key with every key taken.
async function morePoints(page, count, timeout = 60000) {
  const from = await page.evaluate(() => Number(document.documentElement.dataset.points || 0));
  await page.waitForFunction(([from, count]) => {
    const root = document.documentElement.dataset;
    return Number(root.points || 0) >= from + count || root.state === 'waiting';
  }, [from, count], {timeout});
}

// Resolves once the page has painted `count` more screens than it had when
// called: what the program did before is on the canvas.
async function moreFrames(page, count = 2, timeout = 20000) {
  const from = await page.evaluate(() => Number(document.documentElement.dataset.frames || 0));
  await page.waitForFunction(([from, count]) => Number(document.documentElement.dataset.frames || 0) >= from + count,
                             [from, count], {timeout});
}

// Resolves once the program waits for a key with every key typed taken and
// its screen painted.
function settled(page, timeout = 20000) {
  return page.waitForFunction(() => document.documentElement.dataset.state === 'waiting', null, {timeout});
}

// The screen as the canvas shows it. Where the page paints it at a whole
// scale (each screen pixel a square of scale x scale canvas pixels, for a
// smooth reduction to the space it has), one pixel of each square.
async function canvasPicture(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const shown = readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  const scale = shown.width / kWidth;
  if (scale === 1 || !Number.isInteger(scale) || shown.height !== kHeight * scale) return shown;
  const rgba = Buffer.alloc(kWidth * kHeight * 4);
  for (let y = 0; y < kHeight; y++)
    for (let x = 0; x < kWidth; x++)
      shown.rgba.copy(rgba, (y * kWidth + x) * 4, ((y * scale + scale - 1) * shown.width + x * scale) * 4,
                      ((y * scale + scale - 1) * shown.width + x * scale) * 4 + 4);
  return {width: kWidth, height: kHeight, rgba};
}

// The headless runner's picture after `script` and then `points` more
// points, or as soon as the program waits for a key.
function headlessPicture(headless, script, points = 200000, more = []) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-web-')), 'screen.png');
  execFileSync(headless, ['--keys', script, '--points', String(points), '--png', file, ...more]);
  const picture = readPng(fs.readFileSync(file));
  fs.rmSync(path.dirname(file), {recursive: true});
  return picture;
}

// '' when the two pictures are alike, but for the input cursor: the pixels
// that differ must all lie in the cursor's bar at the foot of one text cell.
function compare(shown, expected) {
  if (shown.width !== kWidth || shown.height !== kHeight) return `canvas is ${shown.width}x${shown.height}`;
  const differing = [];
  for (let i = 0; i < kWidth * kHeight; i++) {
    for (let k = 0; k < 3; k++) {
      if (shown.rgba[i * 4 + k] !== expected.rgba[i * 4 + k]) {
        differing.push([i % kWidth, Math.floor(i / kWidth)]);
        break;
      }
    }
  }
  if (differing.length === 0) return '';
  const [x0, y0] = differing[0];
  const column = Math.floor(x0 / 8), row = Math.floor(y0 / 18);
  const inCursor = ([x, y]) => Math.floor(x / 8) === column && Math.floor(y / 18) === row && y % 18 >= 16;
  const stray = differing.filter((p) => !inCursor(p));
  if (stray.length === 0) return '';
  return `${stray.length} pixels differ, the first at (${stray[0][0]}, ${stray[0][1]})`;
}

// Opens `url` afresh: by way of a blank page, so that the same address loads
// again rather than only moving within the page.
async function load(page, url) {
  await page.goto('about:blank');
  await page.goto(url);
}

// Resolves once the notice line matches `pattern`; else throws with what it says.
async function noticeMatching(page, pattern, timeout = 20000) {
  try {
    await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('notice').textContent),
                               pattern.source, {timeout});
  } catch (error) {
    const text = await page.evaluate(() => document.getElementById('notice').textContent);
    throw new Error(`the notice says "${text}", not ${pattern}`);
  }
}

// Drops `files` ({bytes, name, type}) on the screen one by one, as files
// dragged there from elsewhere.
function dropFiles(page, files) {
  return page.evaluate((all) => {
    for (const {base64, name, type} of all) {
      const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], name, type ? {type} : {}));
      document.getElementById('screen').dispatchEvent(
          new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }
  }, files.map(({bytes, name, type}) => ({base64: bytes.toString('base64'), name, type})));
}

// Once the program waits, the canvas must show `expected`; `what` names the case.
async function expectCanvas(page, expected, what) {
  await settled(page);
  const problem = compare(await canvasPicture(page), expected);
  if (problem) throw new Error(`${what}: ${problem}`);
}

// Shows the bar of keys, when it is not shown already.
async function showBar(page) {
  if (!(await page.evaluate(() => document.documentElement.classList.contains('with-bar'))))
    await page.click('#toggle');
}

// The devices the page is tried on: a phone upright and on its side, a
// tablet (all by touch), and a desktop with a mouse.
const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const devices = {
  phone: kPhone,
  phoneOnSide: {...kPhone, viewport: {width: 844, height: 390}},
  tablet: {viewport: {width: 820, height: 1180}, deviceScaleFactor: 2, hasTouch: true, isMobile: true},
  desktop: {viewport: {width: 1280, height: 720}, deviceScaleFactor: 1},
};

// A page in a context of its own with `options` (a device, a locale, ...),
// whose errors go into `errors`, each after `label` when one is given.
async function openContext(browser, options, errors, label = '') {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.on('pageerror', (error) => errors.push(label ? `${label}: ${error.message}` : String(error)));
  return {context, page};
}

// Whether the test can run: the page is built in `site` and, when the test
// compares with it, the native headless runner is given (`headlessNeededFor`
// says what for; null when the test needs none). Says what is missing.
function canRun(site, headless, headlessNeededFor) {
  if (!fs.existsSync(path.join(site, 'ifsdraw.wasm'))) {
    console.error(`no page in ${site}: build it with make web`);
    return false;
  }
  if (headlessNeededFor && !headless) {
    console.error(`--headless: the native headless runner is needed for ${headlessNeededFor}`);
    return false;
  }
  return true;
}

// The last case of a test: the page reported no errors (`errors`, filled
// from the page's pageerror events) in all the cases before.
function noErrorsCase(errors) {
  return ['no errors on the page', async () => {
    if (errors.length > 0) throw new Error(errors.join('\n'));
  }];
}

// Runs a test's main and exits with the status it gives (1 when it throws).
function exitWith(main) {
  main().then((code) => process.exit(code), (error) => {
    console.error(error);
    process.exit(1);
  });
}

// Runs the named cases one after another and exits 0 when all pass.
async function runCases(cases) {
  let failed = 0;
  for (const [name, body] of cases) {
    const started = Date.now();
    try {
      await body();
      console.log(`ok    ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      failed++;
      console.log(`FAIL  ${name}: ${error && error.stack || error}`);
    }
  }
  console.log(failed === 0 ? 'all passed' : `${failed} of ${cases.length} failed`);
  return failed === 0 ? 0 : 1;
}

module.exports = {
  kWidth, kHeight, option, launch, launchServer, connect, serveSite, typeScript, morePoints, moreFrames, settled, canvasPicture, headlessPicture, compare, load, noticeMatching, dropFiles, expectCanvas, showBar, devices, openContext, canRun, noErrorsCase, runCases, exitWith,
};
