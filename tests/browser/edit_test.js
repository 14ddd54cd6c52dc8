// Editing by hand in the page, with a mouse on a desktop and with a finger
// on a phone, on the gasket: a drag inside map 1's parallelogram changes its
// P and Q in the table, a drag on its w(1,0) corner its A and C, Ctrl+Z (or
// the bar's Undo) gives the table back exactly, the plane shows the new
// attractor at once, and a picture saved after editing replays pixel for
// pixel in the headless runner. The wheel zooms at the point under it, Fit
// frames the fern, and a value of the table typed over its cell is taken.
//   node edit_test.js --site build/web --headless build/test/ifsdraw-headless
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {readPng} = require('./png');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);

const kGasket = '1<Down><Down><Down><Down><Down><Return>0,0<Return>';
const kFern = '24<Return>' + ['0 0 0 0 .16 0', '.85 .04 0 -.04 .85 1.6', '.2 -.26 0 .23 .22 1.6',
                              '-.15 .28 0 .26 .24 .44'].map((map) => map.split(' ').map((v) => v + '<Return>').join(''))
                                 .join('') + '0,0<Return>';

const kDevices = [
  ['desktop, mouse', h.devices.desktop, 'mouse'],
  ['phone, touch', {...h.devices.phoneOnSide, deviceScaleFactor: 2}, 'touch'],
];

// The coefficient table (text rows 3 to 20, map i's on 4i - 1 and 4i) as the screen reader's copy holds it.
function tableOf(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#reader-rows p'), (p) => p.textContent)
                                 .slice(3, 21).map((row) => row.slice(0, 22)));
}

// Resolves once the program has run every edit the page sent, and has drawn after it.
async function editsRun(page) {
  await page.waitForFunction(() => {
    const root = document.documentElement.dataset;
    return root.editable === 'yes' && Number(root.editsDone || 0) >= Number(root.editsSent || 0);
  }, null, {timeout: 20000});
  await h.moreFrames(page);
}

const where = (page, map) => page.evaluate((i) => ifsdraw.shownMaps.where(i), map);

// A drag from `from` to `to` (client pixels) with the mouse or one finger,
// in steps, as a hand makes it.
async function drag(page, pointer, from, to, steps = 12) {
  if (pointer === 'mouse') {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let n = 1; n <= steps; n++)
      await page.mouse.move(from.x + (to.x - from.x) * n / steps, from.y + (to.y - from.y) * n / steps);
    await page.mouse.up();
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: at ? [{x: at.x, y: at.y}] : []});
  await touch('touchStart', from);
  for (let n = 1; n <= steps; n++)
    await touch('touchMove', {x: from.x + (to.x - from.x) * n / steps, y: from.y + (to.y - from.y) * n / steps});
  await touch('touchEnd', null);
  await cdp.detach();
}

// Two fingers from `from` (two points) to `to`, in steps, on a touch screen.
async function twoFingers(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const at = (n) => from.map((f, k) => ({x: f.x + (to[k].x - f.x) * n / steps, y: f.y + (to[k].y - f.y) * n / steps,
                                          id: k}));
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at(0)[0]]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0)});
  for (let n = 1; n <= steps; n++) await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(n)});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

// Shows the maps as a user does: the mouse over the drawing, or a tap on it.
async function showMaps(page, pointer) {
  const box = await page.locator('#screen').boundingBox();
  const at = {x: box.x + box.width * 0.9, y: box.y + box.height * 0.85};
  if (pointer === 'mouse') await page.mouse.move(at.x, at.y);
  else await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => ifsdraw.shownMaps.where(1).shown, null, {timeout: 5000});
}

// The points of the maps' colours right of the table, as the canvas shows them.
async function drawn(page) {
  const picture = await h.canvasPicture(page);
  const colours = new Set((await where(page, 1)).colours.map((rgb) => rgb.join(',')));
  const box = {left: Infinity, right: -Infinity, top: Infinity, bottom: -Infinity, count: 0, outside: 0};
  // (The top three text rows hold words in the maps' colours, over the frame's top.)
  for (let y = 54; y < 400; y++)
    for (let x = 181; x < h.kWidth; x++) {
      const i = (y * h.kWidth + x) * 4;
      if (!colours.has(`${picture.rgba[i]},${picture.rgba[i + 1]},${picture.rgba[i + 2]}`)) continue;
      if (x > 638 || y < 51 || y > 398) {
        box.outside++;
        box.firstOutside = box.firstOutside || [x, y];
      }
      box.count++;
      box.left = Math.min(box.left, x), box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y), box.bottom = Math.max(box.bottom, y);
    }
  return box;
}

function replayed(file) {
  const again = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-replay-')), 'again.png');
  execFileSync(headless, ['--replay', file, '--png', again, '--lang', 'en']);
  const picture = readPng(fs.readFileSync(again));
  fs.rmSync(path.dirname(again), {recursive: true});
  return picture;
}

async function main() {
  if (!h.canRun(site, headless, 'the replays of pictures saved after editing')) return 1;
  const server = await h.serveSite(site);
  const address = `http://127.0.0.1:${server.address().port}/index.html?lang=en`;
  const browser = await h.launch();
  const errors = [];
  const cases = [];
  try {
    for (const [device, options, pointer] of kDevices) {
      const context = await browser.newContext({...options, acceptDownloads: true});
      // The bar stays though the test types its keys on a keyboard.
      if (pointer === 'touch') await context.addInitScript(() => localStorage.setItem('ifsdraw-bar', 'shown'));
      const page = await context.newPage();
      page.on('pageerror', (error) => errors.push(`${device}: ${error.message}`));
      const start = async (script = kGasket) => {
        await page.goto(address);
        await h.typeScript(page, script);
        await editsRun(page);
        await showMaps(page, pointer);
      };
      const undo = () => (pointer === 'mouse' ? page.keyboard.press('Control+z')
                                               : page.locator('#bar .key[data-name="undo"]').tap());

      cases.push([`${device}: a drag inside map 1 moves its P and Q; undo gives the table back exactly`, async () => {
        await start();
        const before = await tableOf(page);
        const map = await where(page, 1);
        const pointsBefore = await drawn(page);
        await drag(page, pointer, map.middle, {x: map.middle.x + 30, y: map.middle.y - 20});
        await editsRun(page);
        const after = await tableOf(page);
        const [a, b, p] = after[0].trim().split(/\s+/), [c, d, q] = after[1].trim().split(/\s+/);
        const [a0, b0, p0] = before[0].trim().split(/\s+/), [c0, d0, q0] = before[1].trim().split(/\s+/);
        if (a !== a0 || b !== b0 || c !== c0 || d !== d0) throw new Error(`A B C D changed: ${after.slice(0, 2)}`);
        if (!(Number(p) > Number(p0)) || !(Number(q) > Number(q0)))
          throw new Error(`P and Q are ${p} ${q}, before ${p0} ${q0}`);
        if (after.slice(2).join('|') !== before.slice(2).join('|')) throw new Error('other maps changed');
        // Soon after the drag the new attractor stands in another box.
        const shown = await drawn(page);
        const same = ['left', 'right', 'top', 'bottom'].every((side) => shown[side] === pointsBefore[side]);
        if (shown.count < 100 || same)
          throw new Error(`soon after the drag the plane shows ${JSON.stringify(shown)}, before ${JSON.stringify(pointsBefore)}`);
        await undo();
        await editsRun(page);
        const back = await tableOf(page);
        if (back.join('|') !== before.join('|')) throw new Error(`after undo: ${back} not ${before}`);
      }]);

      cases.push([`${device}: a drag on map 1's w(1,0) corner sets A and C`, async () => {
        await start();
        const before = await tableOf(page);
        const map = await where(page, 1);
        await drag(page, pointer, map.x, {x: map.x.x - 15, y: map.x.y - 25});
        await editsRun(page);
        const after = await tableOf(page);
        const [a, b, p] = after[0].trim().split(/\s+/), [c, d, q] = after[1].trim().split(/\s+/);
        const [a0, b0, p0] = before[0].trim().split(/\s+/), [c0, d0, q0] = before[1].trim().split(/\s+/);
        if (b !== b0 || p !== p0 || d !== d0 || q !== q0) throw new Error(`B P D Q changed: ${after.slice(0, 2)}`);
        if (!(Number(a) < Number(a0)) || !(Number(c) > Number(c0)))
          throw new Error(`A and C are ${a} ${c}, before ${a0} ${c0}`);
      }]);
    }

    // Two fingers on a phone held upright, where two fingers elsewhere zoom the whole screen.
    {
      const {context, page} = await h.openContext(browser, h.devices.phone, errors, 'phone upright');
      const start = async () => {
        await page.goto(address);
        await h.typeScript(page, kGasket);
        await editsRun(page);
        await showMaps(page, 'touch');
      };

      cases.push(['phone upright: two fingers spread on the plane zoom the view by two, not the screen', async () => {
        await start();
        const box = await page.locator('#screen').boundingBox();
        const mid = {x: box.x + box.width * 0.8, y: box.y + box.height * 0.6};
        const before = (await where(page, 1)).view;
        await twoFingers(page, [{x: mid.x - 10, y: mid.y}, {x: mid.x + 10, y: mid.y}],
                         [{x: mid.x - 25, y: mid.y}, {x: mid.x + 25, y: mid.y}]);
        await editsRun(page);
        const after = (await where(page, 1)).view;
        if (after.rx !== 2 * before.rx) throw new Error(`scale ${before.rx} -> ${after.rx}`);
        const zoom = await page.evaluate(() => document.documentElement.dataset.zoom);
        if (zoom !== '1.00') throw new Error(`the screen itself zoomed to ${zoom}`);
      }]);

      cases.push(['phone upright: two fingers that start inside map 1 zoom the view and leave the maps as they were',
                  async () => {
        await start();
        const before = await tableOf(page);
        const map = await where(page, 1);
        const m = map.middle;
        await twoFingers(page, [{x: m.x - 5, y: m.y}, {x: m.x + 5, y: m.y}],
                         [{x: m.x - 12, y: m.y - 10}, {x: m.x + 12, y: m.y - 10}]);
        await editsRun(page);
        const after = await where(page, 1);
        if (after.view.rx !== 2 * map.view.rx) throw new Error(`scale ${map.view.rx} -> ${after.view.rx}`);
        const table = await tableOf(page);
        if (table.join('|') !== before.join('|')) throw new Error(`the maps changed: ${table.slice(0, 2)}`);
      }]);

      cases.push(['phone upright: a drag on map 1\'s turning handle turns and scales its columns about w(0,0)',
                  async () => {
        await start();
        const before = await tableOf(page);
        const map = await where(page, 1);
        const {o, turn} = map;
        // A quarter turn counter-clockwise (the screen's y runs down), half as large again.
        const to = {x: o.x + 1.5 * (turn.y - o.y), y: o.y - 1.5 * (turn.x - o.x)};
        await drag(page, 'touch', turn, to, 16);
        await editsRun(page);
        const after = await tableOf(page);
        const [a, b, p] = after[0].trim().split(/\s+/), [c, d, q] = after[1].trim().split(/\s+/);
        const [, , p0] = before[0].trim().split(/\s+/), [, , q0] = before[1].trim().split(/\s+/);
        if (p !== p0 || q !== q0) throw new Error(`w(0,0) moved: ${after.slice(0, 2)}`);
        // A = D = 0 and C = -B = .75.
        const near = (text, value) => Math.abs(Number(text) - value) < 0.05;
        if (!near(a, 0) || !near(d, 0) || !near(c, 0.75) || !near(b, -0.75))
          throw new Error(`the columns are ${a} ${b} / ${c} ${d}`);
      }]);

      cases.push(['phone upright: on a small map a drag from inside moves it, its handles taking no more than a third',
                  async () => {
        await start();
        // Zoomed out twice, each map of the gasket is 12.5 pixels wide.
        await page.keyboard.press('Control+Minus');
        await page.keyboard.press('Control+Minus');
        await editsRun(page);
        await showMaps(page, 'touch');
        const before = await tableOf(page);
        const map = await where(page, 1);
        await drag(page, 'touch', map.middle, {x: map.middle.x + 20, y: map.middle.y - 20});
        await editsRun(page);
        const after = await tableOf(page);
        const [a, b, p] = after[0].trim().split(/\s+/), [c, d, q] = after[1].trim().split(/\s+/);
        const [a0, b0, p0] = before[0].trim().split(/\s+/), [c0, d0, q0] = before[1].trim().split(/\s+/);
        if (a !== a0 || b !== b0 || c !== c0 || d !== d0) throw new Error(`A B C D changed: ${after.slice(0, 2)}`);
        if (p === p0 || q === q0) throw new Error(`P and Q stayed ${p} ${q}`);
      }]);

      cases.push(['phone upright: Undo beside the overflow message takes back what overflowed', async () => {
        await start();
        const before = await tableOf(page);
        // Edits that would run away are refused; a form typed anew still
        // overflows, and is one step that Undo takes back.
        await page.keyboard.press('F1');
        await h.typeScript(page, '4<Return>0<Return>0<Return>0<Return>.5<Return>0<Return>' +
                                 '.5<Return>0<Return>.25<Return>0<Return>.5<Return>.433<Return>' +
                                 '.5<Return>0<Return>.5<Return>0<Return>.5<Return>0<Return>0,0<Return>');
        await h.noticeMatching(page, /Undo takes back what overflowed/);
        await page.locator('#help-keys .overflow-undo').tap();
        await editsRun(page);
        const back = await tableOf(page);
        if (back.join('|') !== before.join('|')) throw new Error(`after Undo: ${back.slice(0, 2)}`);
      }]);
    }

    // The rest with the mouse on the desktop.
    const context = await browser.newContext({viewport: {width: 1280, height: 720}, acceptDownloads: true});
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(`desktop: ${error.message}`));
    const start = async (script = kGasket) => {
      await page.goto(address);
      await h.typeScript(page, script);
      await editsRun(page);
      await showMaps(page, 'mouse');
    };

    cases.push(['a picture saved after editing replays pixel for pixel in the headless runner', async () => {
      await start();
      const map = await where(page, 2);
      await drag(page, 'mouse', map.middle, {x: map.middle.x - 20, y: map.middle.y + 10});
      await editsRun(page);
      await page.keyboard.press('Control+.');
      await editsRun(page);
      const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
      const file = await download.path();
      const saved = readPng(fs.readFileSync(file));
      if (!replayed(file).rgba.equals(saved.rgba)) throw new Error('the replay draws another picture');
    }]);

    cases.push(['a wheel notch over a point zooms in there, and one the other way zooms out', async () => {
      await start();
      const box = await page.locator('#screen').boundingBox();
      const at = {x: box.x + box.width * 0.7, y: box.y + box.height * 0.5};
      const pixel = {x: 0.7 * 640, y: 0.5 * 432};
      const before = (await where(page, 1)).view;
      await page.mouse.move(at.x, at.y);
      await page.mouse.wheel(0, -100);
      await editsRun(page);
      const after = (await where(page, 1)).view;
      if (after.rx !== 2 * before.rx) throw new Error(`scale ${before.rx} -> ${after.rx}`);
      const plane = (v) => ({x: (pixel.x - v.ox) / v.rx, y: (v.oy - pixel.y) / v.ry});
      const [p, q] = [plane(before), plane(after)];
      if (Math.abs(p.x - q.x) * before.rx > 1 || Math.abs(p.y - q.y) * before.ry > 1)
        throw new Error(`the point under the wheel moved from ${JSON.stringify(p)} to ${JSON.stringify(q)}`);
      await page.mouse.wheel(0, 100);
      await editsRun(page);
      if ((await where(page, 1)).view.rx !== before.rx) throw new Error('the wheel back did not zoom out');
      // A double click (a double tap) zooms in at the point too.
      await page.mouse.dblclick(at.x, at.y);
      await editsRun(page);
      const twice = (await where(page, 1)).view;
      const r = plane(twice);
      if (twice.rx !== 2 * before.rx || Math.abs(p.x - r.x) * before.rx > 1 || Math.abs(p.y - r.y) * before.ry > 1)
        throw new Error(`a double click made the view ${JSON.stringify(twice)}`);
    }]);

    cases.push(['Fit on the bar frames the whole fern in the drawing area', async () => {
      await page.goto(address);
      await page.locator('#toggle').click();  // the bar, for its Fit key
      await h.typeScript(page, kFern);
      await editsRun(page);
      await page.locator('#bar .key[data-name="fit"]').click();
      await editsRun(page);
      await h.morePoints(page, 100000);
      const shown = await drawn(page);
      if (shown.outside > 0) throw new Error(`${shown.outside} points outside the frame, one at ${shown.firstOutside}`);
      if (shown.bottom - shown.top < 250) throw new Error(`the fern spans ${shown.top}..${shown.bottom}`);
    }]);

    cases.push(['a tap on a value of the table types just that value; Escape drops it', async () => {
      await start();
      const box = await page.locator('#screen').boundingBox();
      // Map 2's P: text row 7, columns 15 to 20.
      const cell = {x: box.x + (16 * 8) * box.width / 640, y: box.y + (7 * 18 + 9) * box.height / 432};
      const before = await tableOf(page);
      await page.mouse.click(cell.x, cell.y);
      // The editor starts with the table's own text.
      const opened = await page.locator('.value-input input').inputValue();
      const shownInTable = before[4].slice(15, 21).trim();
      if (opened !== shownInTable) throw new Error(`the editor starts with ${opened}, the table shows ${shownInTable}`);
      await page.keyboard.press('Control+a');
      await page.keyboard.type('0.125');
      const sent = await page.evaluate(() => document.documentElement.dataset.editsSent);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.querySelector('.value-input'));
      if (await page.evaluate(() => document.documentElement.dataset.editsSent) !== sent)
        throw new Error('Escape sent the value');
      if ((await tableOf(page)).join('|') !== before.join('|')) throw new Error('Escape took the value');
      await page.mouse.click(cell.x, cell.y);
      await page.keyboard.press('Control+a');
      await page.keyboard.type('0.3');
      await page.keyboard.press('Enter');
      await editsRun(page);
      const after = await tableOf(page);
      if (after[4].trim().split(/\s+/)[2] !== '.3') throw new Error(`map 2's row is ${after[4]}`);
      await page.keyboard.press('Control+z');
      await editsRun(page);
      if ((await tableOf(page)).join('|') !== before.join('|')) throw new Error('undo did not take it back');
    }]);

    cases.push(['on the coefficient form Tab keeps the value shown and goes on, Shift+Tab goes back, as in the ' +
                'headless runner', async () => {
      await page.goto(address);
      // Tab goes to the program only while the page knows the form asks for
      // a value (else it moves among the page's keys, as a browser's Tab
      // does): each waits until the page has heard the form's question.
      const onForm = () => page.waitForFunction(() => document.getElementById('help').hidden === false);
      await h.typeScript(page, '21<Return>0.5<Return>');
      await h.settled(page);
      await onForm();
      await page.keyboard.press('Tab');
      await h.typeScript(page, '0.25<Return>');
      await h.settled(page);
      await onForm();
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Shift+Tab');
      await h.typeScript(page, '0.75<Return>');
      const script = '<revision 2>21<Return>0.5<Return><Tab>0.25<Return><BackTab><BackTab>0.75<Return>';
      await h.expectCanvas(page, h.headlessPicture(headless, script, 0, ['--lang', 'en']), 'after Tab and Shift+Tab');
    }]);

    cases.push(['the keyboard edits the chosen map, one undo step a key', async () => {
      await start();
      const before = await tableOf(page);
      const values = async (map) => {
        const rows = await tableOf(page);
        return (rows[4 * map - 4] + ' ' + rows[4 * map - 3]).trim().split(/\s+/).join(' ');
      };
      // [keys, map, its values A B P C D Q after them]
      const steps = [
        ['Control+]', 2, '.5 0 .25 0 .5 .433'],  // chosen, not changed
        ['Control+Shift+ArrowUp', 2, '.5 0 .25 0 .5 .443'],
        ['Control+Shift+ArrowLeft', 2, '.5 0 .24 0 .5 .443'],
        ['Control+Shift+.', 2, '.55 0 .24 0 .55 .443'],
        ['Control+d', 4, '.55 0 .34 0 .55 .543'],
        ['Control+Delete', 2, '.5 0 .5 0 .5 0'],  // map 2 gone, map 3 in its place
      ];
      for (const [keys, map, expected] of steps) {
        await page.keyboard.press(keys);
        await editsRun(page);
        const shown = await values(map);
        if (shown !== expected) throw new Error(`after ${keys} map ${map} is ${shown}, not ${expected}`);
      }
      for (let n = 0; n < 5; n++) await page.keyboard.press('Control+z');
      await editsRun(page);
      const back = await tableOf(page);
      if (back.join('|') !== before.join('|')) throw new Error(`five undos leave ${back}`);
    }]);

    cases.push(['a value beyond a float typed over the table is refused, the maps staying, and replays', async () => {
      await start();
      const before = await tableOf(page);
      const box = await page.locator('#screen').boundingBox();
      // Map 1's A: text row 3, columns 1 to 7.
      await page.mouse.click(box.x + (2 * 8) * box.width / 640, box.y + (3 * 18 + 9) * box.height / 432);
      await page.keyboard.press('Control+a');
      await page.keyboard.type('1e40');
      await page.keyboard.press('Enter');
      // Its points would run away: the map stays as it was, and the user hears so.
      await h.noticeMatching(page, /Map 1 stays as it was|cannot be/);
      await editsRun(page);
      const after = await tableOf(page);
      if (after.join('|') !== before.join('|')) throw new Error(`the maps changed: ${after.slice(0, 2)}`);
      await h.morePoints(page, 1000);
      const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
      const file = await download.path();
      const saved = readPng(fs.readFileSync(file));
      if (!replayed(file).rgba.equals(saved.rgba)) throw new Error('the replay draws another picture');
    }]);

    cases.push(['a weighted set shows each map\'s weight beside it; an even one shows none', async () => {
      await start();
      const labels = () => page.evaluate(() => Array.from(document.querySelectorAll('#map-labels .weight'),
                                                           (label) => label.textContent).sort());
      if ((await labels()).length !== 0) throw new Error(`the gasket shows weights ${await labels()}`);
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
      await chooser.setFiles({name: 'weighted.ifs', mimeType: 'text/plain', buffer: Buffer.from(
          'Weighted gasket {\n0.5 0 0 0.5 0 0 0.8\n0.5 0 0 0.5 0.5 0 0.1\n0.5 0 0 0.5 0.25 0.5 0.1\n}\n')});
      await page.waitForFunction(() => document.documentElement.dataset.editable === 'no');
      await h.settled(page);
      await h.typeScript(page, '0,0<Return>');
      await editsRun(page);
      await showMaps(page, 'mouse');
      const shown = await labels();
      if (shown.join() !== 'weight 0.100,weight 0.100,weight 0.800') throw new Error(`the weights shown are ${shown}`);
      // None hides another, even zoomed out where the maps crowd together.
      await page.keyboard.press('Control+Minus');
      await editsRun(page);
      await page.waitForFunction(() => {
        const boxes = Array.from(document.querySelectorAll('#map-labels .weight'), (l) => l.getBoundingClientRect());
        return boxes.length === 3 && boxes.every((a, i) => boxes.every((b, j) => i === j || a.right <= b.left ||
                                                 b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top));
      }, null, {timeout: 10000}).catch(() => {
        throw new Error('weight labels overlap');
      });
      // A weight's editor starts with the label's text.
      await page.locator('#map-labels .weight').first().dispatchEvent('pointerdown');
      const typed = await page.locator('.value-input input').inputValue();
      if (!/^0\.[0-9]{3}$/.test(typed)) throw new Error(`the weight's editor starts with ${typed}`);
    }]);

    cases.push(['a value beyond what the form takes is clamped, and the line of notes says so', async () => {
      await start();
      const box = await page.locator('#screen').boundingBox();
      // The last map's Q: text row 12, columns 15 to 20; it stays below 100.
      await page.mouse.click(box.x + (16 * 8) * box.width / 640, box.y + (12 * 18 + 9) * box.height / 432);
      await page.keyboard.press('Control+a');
      await page.keyboard.type('150');
      await page.keyboard.press('Enter');
      await editsRun(page);
      const row = (await tableOf(page))[9];
      if (row.trim().split(/\s+/)[2] !== '99.99') throw new Error(`map 3's row is ${row}`);
      const notice = await page.locator('#notice').innerText();
      if (!/Q of map 3 cannot be 150: it is 99\.99/.test(notice)) throw new Error(`the notice says ${notice}`);
      const beside = await page.locator('#map-labels .clamped').innerText();
      if (beside !== notice) throw new Error(`beside the map: ${beside}`);
    }]);

    cases.push(h.noErrorsCase(errors));
    return await h.runCases(cases);
  } finally {
    await browser.close();
    server.close();
  }
}

h.exitWith(main);
