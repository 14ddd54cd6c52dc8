// The page on a phone, a phone on its side, a tablet and a desktop: the
// screen and the keys fit with nothing scrolled, a whole session works by
// taps alone and shows what the headless runner shows for the same keys,
// and after one visit the page works offline.
//   node touch_test.js --site build/web --headless build/test/ifsdraw-headless
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./harness');
const {readPng} = require('./png');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);

const kPhone = h.devices.phone;
const kViewports = [
  ['phone', kPhone],
  ['phone on its side', h.devices.phoneOnSide],
  ['tablet', h.devices.tablet],
  ['desktop', h.devices.desktop],
];
const kKeyMin = 44;

// Taps the bar's key of that name (as key scripts name keys: 1, Return, F2).
async function tap(page, name) {
  const box = await page.locator(`#bar .key[data-name="${name}"]`).boundingBox();
  if (!box) throw new Error(`no key ${name} on the bar`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Types a key script by taps on the bar; <points N> waits for N more points drawn.
async function tapScript(page, script) {
  for (let i = 0; i < script.length;) {
    const named = /^<([A-Za-z0-9 ]+)>/.exec(script.slice(i));
    if (named && named[1].startsWith('points')) await h.morePoints(page, Number(named[1].slice(7)));
    else await tap(page, named ? named[1] : script[i]);
    i += named ? named[0].length : 1;
  }
}

// Taps the canvas at the middle of text cell (column, row).
async function tapCell(page, column, row) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + (column * 8 + 4) * box.width / h.kWidth,
                             box.y + (row * 18 + 9) * box.height / h.kHeight);
}

async function expectScreen(page, script, language = 'ja') {
  await h.settled(page);
  const expected = h.headlessPicture(headless, script, 200000, ['--lang', language]);
  const problem = h.compare(await h.canvasPicture(page), expected);
  if (problem) throw new Error(`after ${script}: ${problem}`);
}

// Where the page, the screen and every key lie, and what is too small.
function measure() {
  const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.01 && r.bottom <= innerHeight + 0.01;
  const problems = [];
  const root = document.documentElement;
  if (root.scrollWidth > innerWidth || root.scrollHeight > innerHeight)
    problems.push(`scrolls: ${root.scrollWidth}x${root.scrollHeight} in ${innerWidth}x${innerHeight}`);
  const screen = document.getElementById('screen').getBoundingClientRect();
  if (!inside(screen)) problems.push(`screen at ${JSON.stringify(screen)}`);
  const keys = Array.from(document.querySelectorAll('#bar .key, #toggle')).filter((k) => k.offsetParent !== null);
  for (const key of keys) {
    const r = key.getBoundingClientRect();
    if (!inside(r)) problems.push(`key ${key.dataset.name || key.id} at ${r.left},${r.top} ${r.width}x${r.height}`);
    if (r.width < 44 || r.height < 44) problems.push(`key ${key.dataset.name || key.id} is ${r.width}x${r.height}`);
  }
  const hint = document.getElementById('notice').className;
  return {problems, keys: keys.length, glyph: Number(root.dataset.glyphPx), hint};
}

// Every screen pixel painted as an even square of canvas pixels.
async function evenSquares(page) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const shown = readPng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  const scale = shown.width / h.kWidth;
  for (let y = 0; y < shown.height; y++)
    for (let x = 0; x < shown.width; x++) {
      const corner = (Math.floor(y / scale) * scale * shown.width + Math.floor(x / scale) * scale) * 4;
      if (shown.rgba.readUInt32BE(corner) !== shown.rgba.readUInt32BE((y * shown.width + x) * 4))
        return `uneven square at (${x}, ${y}) of scale ${scale}`;
    }
  return '';
}

async function main() {
  if (!fs.existsSync(path.join(site, 'ifsdraw.wasm')) || !headless) {
    console.error('usage: touch_test.js --site DIR --headless RUNNER (build the page with make web)');
    return 1;
  }
  const server = await h.serveSite(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch();
  const errors = [];
  const open = async (device, locale = 'ja-JP') => {
    const {context, page} = await h.openContext(browser, {...device, locale}, errors);
    await page.goto(address);
    await h.settled(page);
    return {context, page};
  };
  const cases = [];
  try {
    for (const [name, device] of kViewports) {
      cases.push([`${name}: nothing scrolls, the screen and every key fit, keys are 44 px or more`, async () => {
        const {context, page} = await open(device);
        try {
          const shown = await page.evaluate(measure);
          const touch = Boolean(device.hasTouch);
          if ((shown.keys > 1) !== touch) throw new Error(`${shown.keys} keys shown`);
          if (!touch) {
            // A desktop shows the bar when asked.
            await page.click('#toggle');
            const asked = await page.evaluate(measure);
            if (asked.keys < 20) throw new Error(`${asked.keys} keys after the toggle`);
            shown.problems.push(...asked.problems);
          }
          if (shown.problems.length > 0) throw new Error(shown.problems.join('; '));
          const uneven = await evenSquares(page);
          if (uneven) throw new Error(uneven);
          console.log(`      glyphs ${shown.glyph} CSS px high${shown.hint ? ', with the hint to turn' : ''}`);
        } finally {
          await context.close();
        }
      }]);
    }

    cases.push(['a session by taps alone shows what the runner shows for the same keys', async () => {
      const {context, page} = await open(kPhone);
      try {
        await tap(page, '1');
        await expectScreen(page, '1');
        // The second column's third item: once right, two rows down.
        await tapCell(page, 33, 11);
        await expectScreen(page, '1<Right><Down><Down>');
        await tapCell(page, 33, 11);
        await expectScreen(page, '1<Right><Down><Down><Return>');
        // Turning the phone, or a size where the screen shows at a whole
        // zoom (the canvas at scale 1), loses nothing.
        for (const [width, height, scale] of [[844, 390, 3], [648, 1000, 1], [390, 844, 2]]) {
          await page.setViewportSize({width, height});
          await expectScreen(page, '1<Right><Down><Down><Return>');
          const shown = await page.evaluate(() => document.getElementById('screen').width / 640);
          if (shown !== scale) throw new Error(`${width}x${height}: canvas at scale ${shown}`);
        }
        await tapScript(page, '0,0<Return><points 1000><F2><points 1000><F1>');
        await expectScreen(page, '1<Right><Down><Down><Return>0,0<Return><points 1000><F2><points 1000><F1>');
        await tapScript(page, '<F3>');
        await expectScreen(page, '1<Right><Down><Down><Return>0,0<Return><points 1000><F2><points 1000><F1><F3>');
      } finally {
        await context.close();
      }
    }]);

    cases.push(['every key of the bar keeps its place on every screen; the ones of no use are dimmed', async () => {
      const {context, page} = await open(kPhone);
      try {
        const boxes = () => page.evaluate(() => Array.from(document.querySelectorAll('#bar .key'), (key) => {
          const r = key.getBoundingClientRect();
          return {name: key.dataset.name, box: [r.left, r.top, r.width, r.height].join(), dim: key.matches('.later')};
        }));
        const first = await boxes();
        const dimmed = {};
        // The menu, the grid, the start point, the drawing, the menu again,
        // the count prompt and the form.
        for (const [screen, script] of [['the grid', '1'], ['the start point', '<Return>'],
                                        ['the drawing', '0,0<Return>'], ['the menu', '<F3>'],
                                        ['the count', '2'], ['the form', '1<Return>']]) {
          await tapScript(page, script);
          // While it draws the program never waits.
          if (screen === 'the drawing') await h.morePoints(page, 1);
          else await h.settled(page);
          const now = await boxes();
          for (let i = 0; i < first.length; i++)
            if (now[i].name !== first[i].name || now[i].box !== first[i].box)
              throw new Error(`on ${screen} ${now[i].name} is at ${now[i].box}, was ${first[i].name} at ${first[i].box}`);
          dimmed[screen] = now.filter((key) => key.dim).map((key) => key.name);
        }
        if (!dimmed['the grid'].includes('Backspace') || dimmed['the grid'].includes('Down'))
          throw new Error(`dimmed on the grid: ${dimmed['the grid']}`);
        if (dimmed['the form'].includes('Backspace') || !dimmed['the form'].includes('Down'))
          throw new Error(`dimmed on the form: ${dimmed['the form']}`);
      } finally {
        await context.close();
      }
    }]);

    cases.push(['over the form, a label names the field being typed and the formula stands beside the form; ' +
                'the canvas holds only the screen', async () => {
      const {context, page} = await open(h.devices.phoneOnSide, 'en-US');
      try {
        await page.goto(address + '?lang=en');
        await h.settled(page);
        // Where the label and the formula lie, in screen pixels.
        const placed = () => page.evaluate(() => {
          const screen = document.getElementById('screen').getBoundingClientRect();
          const inScreen = (element) => {
            const r = element.getBoundingClientRect();
            return {text: element.textContent, left: (r.left - screen.left) * 640 / screen.width,
                    right: (r.right - screen.left) * 640 / screen.width,
                    top: (r.top - screen.top) * 432 / screen.height, bottom: (r.bottom - screen.top) * 432 / screen.height};
          };
          const help = document.getElementById('help');
          return {hidden: help.hidden, label: inScreen(help.querySelector('.help-label')),
                  formula: inScreen(help.querySelector('.help-formula'))};
        });
        if (!(await placed()).hidden) throw new Error('help over the menu');
        // Field by field: its name, centred over its cells (upper row) or
        // under them (lower row), or kept inside the screen beside them
        // where centring would push it off.
        let script = '';
        for (const [keys, name, column, width, row, above] of [
          ['21<Return>', 'A of map 1', 1, 7, 3, true], ['.5<Return>', 'B of map 1', 8, 6, 3, true],
          ['0<Return>.25<Return>', 'C of map 1', 1, 7, 4, false], ['0<Return>.5<Return>', 'Q of map 1', 15, 6, 4, false]]) {
          await tapScript(page, keys);
          script += keys;
          await expectScreen(page, script, 'en');
          const at = await placed();
          if (at.hidden || at.label.text !== name) throw new Error(`after ${script} the label says ${at.label.text}`);
          const centre = (at.label.left + at.label.right) / 2, field = (column + width / 2) * 8;
          const keptInside = at.label.left >= -0.5 && at.label.left < 2 && at.label.left <= field;
          if (Math.abs(centre - field) > 4 && !keptInside)
            throw new Error(`${name} centred at ${centre}, its field at ${field}`);
          if (at.label.left < -0.5 || at.label.right > 640.5) throw new Error(`${name} off the screen: ${at.label.left}`);
          const edge = above ? at.label.bottom : at.label.top, expected = (above ? row : row + 1) * 18;
          if (Math.abs(edge - expected) > 2) throw new Error(`${name} at ${JSON.stringify(at.label)}`);
          if (!/x′ = A·x \+ B·y \+ P/.test(at.formula.text) || at.formula.left < 21 * 8)
            throw new Error(`the formula: ${JSON.stringify(at.formula)}`);
        }
        // Q, then the start point: no more help.
        await tapScript(page, '0<Return>');
        await page.waitForFunction(() => document.getElementById('help').hidden);
      } finally {
        await context.close();
      }
    }]);

    cases.push(['a tablet gives the screen the room there is, and hiding the keys enlarges it', async () => {
      for (const viewport of [{width: 820, height: 1180}, {width: 1180, height: 820}]) {
        const {context, page} = await open({viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true});
        try {
          const size = () => page.evaluate(() => {
            const r = document.getElementById('screen').getBoundingClientRect();
            const side = document.getElementById('side').getBoundingClientRect();
            return {width: r.width, height: r.height, used: r.height + side.height};
          });
          const withKeys = await size();
          // The screen fills the width, or the height less the keys.
          const filled = Math.max(withKeys.width / viewport.width, withKeys.used / viewport.height);
          if (filled < 0.9) throw new Error(`${JSON.stringify(viewport)}: ${JSON.stringify(withKeys)}`);
          await page.locator('#toggle').tap();
          await page.waitForFunction(() => !document.documentElement.classList.contains('with-bar'));
          const without = await size();
          const wider = without.width > withKeys.width + 1;
          if (viewport.width > viewport.height ? !wider : without.width < withKeys.width - 1)
            throw new Error(`${JSON.stringify(viewport)}: ${withKeys.width} wide with the keys, ${without.width} without`);
        } finally {
          await context.close();
        }
      }
    }]);

    cases.push(['in portrait two fingers zoom the screen and move it; the notice keeps the instruction', async () => {
      const {context, page} = await open(kPhone, 'en-US');
      try {
        await page.goto(address + '?lang=en');
        await h.settled(page);
        const notice = await page.locator('#notice').textContent();
        if (!/1 = demos, 2 = your own maps/.test(notice) && !/tap "English"/.test(notice))
          throw new Error(`the notice says ${notice}`);
        const before = await page.locator('#screen').boundingBox();
        const client = await context.newCDPSession(page);
        // Low on the screen, below the menu's items, which a finger would choose.
        const y = before.y + before.height * 0.85, x = before.x + before.width / 2;
        const fingers = (spread) => [{x: x - spread, y, id: 1}, {x: x + spread, y, id: 2}];
        await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(20)});
        for (const spread of [30, 45, 60])
          await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(spread)});
        await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        const after = await page.locator('#screen').boundingBox();
        if (after.width < before.width * 2.5) throw new Error(`${before.width} wide before, ${after.width} after`);
        // The point of the screen under the fingers stays under them.
        const under = (box) => [(x - box.x) / box.width, (y - box.y) / box.height];
        const [u0, v0] = under(before), [u1, v1] = under(after);
        if (Math.abs(u1 - u0) > 0.01 || Math.abs(v1 - v0) > 0.01) throw new Error(`moved to ${JSON.stringify(after)}`);
        // Fingers together put it back.
        await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(60)});
        await client.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(10)});
        await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        const back = await page.locator('#screen').boundingBox();
        if (Math.abs(back.width - before.width) > 1) throw new Error(`${back.width} wide after the pinch back`);
      } finally {
        await context.close();
      }
    }]);

    // [the browser's languages, what the page remembers, the address's query, the language it starts in]
    const kLanguages = [
      [['en-US', 'ja'], null, '', 'en'],
      [['ja-JP', 'en'], null, '', 'ja'],
      [['fr-FR', 'ja'], null, '', 'en'],
      [['en-US'], 'ja', '', 'ja'],
      [['ja-JP'], 'en', '', 'en'],
      [['en-US'], 'en', '?lang=ja', 'ja'],
      [['ja-JP'], null, '?lang=en', 'en'],
    ];
    for (const [preferred, kept, query, expected] of kLanguages) {
      cases.push([`browser ${preferred}, remembered ${kept}, address ${query || 'plain'}: starts in ${expected}`,
                  async () => {
        const context = await browser.newContext({...kPhone, locale: preferred[0]});
        try {
          await context.addInitScript(([languages, kept]) => {
            Object.defineProperty(navigator, 'languages', {get: () => languages});
            if (kept && !sessionStorage.getItem('seeded')) {
              localStorage.setItem('ifsdraw-lang', kept);
              sessionStorage.setItem('seeded', 'yes');
            }
          }, [preferred, kept]);
          const page = await context.newPage();
          await page.goto(address + query);
          await h.settled(page);
          const now = await page.evaluate(() => [document.documentElement.lang, ifsdraw.screenLanguage]);
          if (now.join() !== `${expected},${expected}`) throw new Error(`the page and screen are in ${now}`);
          const demos = expected === 'en' ? /1\. Demos/ : /１．デモ/;
          const reader = await page.locator('#reader-rows').textContent();
          if (!demos.test(reader)) throw new Error(`the screen says ${reader}`);
        } finally {
          await context.close();
        }
      }]);
    }

    cases.push(['a shared link carries no language: it opens in the viewer\'s', async () => {
      const context = await browser.newContext({...kPhone, locale: 'en-US'});
      try {
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
        const page = await context.newPage();
        await page.addInitScript(() => { delete Navigator.prototype.share; });
        await page.goto(address + '?lang=ja');
        await h.settled(page);
        await tap(page, 'share');
        await page.waitForFunction(() => location.hash.startsWith('#k'));
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        if (/lang=/.test(copied)) throw new Error(`the link is ${copied}`);
      } finally {
        await context.close();
      }
    }]);

    for (const [name, device, keySelector] of [['phone', kPhone, '#bar .key[data-name="language"]'],
                                                ['desktop', kViewports[3][1], '#language']]) {
      cases.push([`${name}: the first visit's tip stands beside the language key, once`, async () => {
        const {context, page} = await open(device, 'en-US');
        try {
          const tip = page.locator('#language-tip');
          if (!(await tip.isVisible())) throw new Error('no tip');
          if (!/日本語/.test(await tip.textContent())) throw new Error(`the tip says ${await tip.textContent()}`);
          const [t, k] = [await tip.boundingBox(), await page.locator(keySelector).boundingBox()];
          const gap = Math.max(0, k.x - (t.x + t.width), t.x - (k.x + k.width)) +
                      Math.max(0, k.y - (t.y + t.height), t.y - (k.y + k.height));
          if (gap > 24) throw new Error(`the tip is ${gap} px from the key`);
          const view = page.viewportSize();
          if (t.x < 0 || t.y < 0 || t.x + t.width > view.width || t.y + t.height > view.height)
            throw new Error(`the tip lies at ${JSON.stringify(t)}`);
          await page.reload();
          await h.settled(page);
          if (await tip.isVisible()) throw new Error('told again');
        } finally {
          await context.close();
        }
      }]);
    }

    cases.push(['phone: keys of no use are aria-disabled; Add map and Remove map act while drawing', async () => {
      const {context, page} = await open(kPhone);
      try {
        const disabled = () => page.evaluate(() => Array.from(document.querySelectorAll('#bar .key'))
            .filter((key) => key.getAttribute('aria-disabled') === 'true').map((key) => key.dataset.name));
        const atMenu = await disabled();
        if (!atMenu.includes('Left') || atMenu.includes('1') || atMenu.includes('about'))
          throw new Error(`at the menu these are disabled: ${atMenu}`);
        await tapScript(page, '1<Down><Down><Down><Down><Down><Return>0,0<Return>');
        await page.waitForFunction(() => document.documentElement.dataset.editable === 'yes');
        await page.waitForFunction(() => !document.querySelector('#bar .key[data-name="add"][aria-disabled]'));
        const count = () => page.evaluate(() => ifsdraw.shownMaps.where(1).colours.length);
        await tap(page, 'add');
        await page.waitForFunction(() => ifsdraw.shownMaps.where(1).colours.length === 4);
        await tap(page, 'remove');
        await tap(page, 'remove');
        await page.waitForFunction(() => ifsdraw.shownMaps.where(1).colours.length === 2);
        if ((await count()) !== 2) throw new Error(`${await count()} maps`);
        // The notes speak of the hands, not of the wheel or Ctrl+Z.
        const notice = await page.locator('#notice').textContent();
        if (/wheel|ホイール|Ctrl/.test(notice) || !/ピンチ|つまんで/.test(notice)) throw new Error(`the notice says ${notice}`);
      } finally {
        await context.close();
      }
    }]);

    cases.push(['phone: the screen reader hears the highlighted demo, and again as the arrows move it', async () => {
      const {context, page} = await open(kPhone, 'en-US');
      try {
        const said = () => page.locator('#reader-now').textContent();
        await tap(page, '1');
        await page.waitForFunction(() => /^Highlighted: ./.test(document.getElementById('reader-now').textContent));
        const first = await said();
        await tap(page, 'Down');
        await page.waitForFunction((before) => {
          const now = document.getElementById('reader-now').textContent;
          return now !== before && /^Highlighted: ./.test(now);
        }, first);
      } finally {
        await context.close();
      }
    }]);

    cases.push(['phone: About opens at its top; the form\'s help label stays on screen', async () => {
      const {context, page} = await open(kPhone, 'en-US');
      try {
        await tap(page, 'about');
        await page.waitForFunction(() => !document.getElementById('about').hidden);
        const top = await page.evaluate(() => document.querySelector('#about > div').scrollTop);
        if (top !== 0) throw new Error(`About opens scrolled to ${top}`);
        await page.locator('#about .close').last().tap();
        await tapScript(page, '21<Return>');
        await page.waitForFunction(() => document.getElementById('help').hidden === false);
        const [label, stage] = await page.evaluate(() => [document.querySelector('#help .help-label'),
                                                          document.getElementById('stage')]
            .map((e) => {
              const r = e.getBoundingClientRect();
              return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
            }));
        if (label.left < stage.left || label.top < stage.top || label.right > stage.right || label.bottom > stage.bottom)
          throw new Error(`the label lies at ${JSON.stringify(label)}, the screen at ${JSON.stringify(stage)}`);
      } finally {
        await context.close();
      }
    }]);

    for (const [name, device] of [['phone', kPhone], ['desktop', {viewport: {width: 1366, height: 768}}]]) {
      cases.push([`${name}: the line of notes is 12 px or more and never cut off`, async () => {
        const {context, page} = await open(device, 'en-US');
        try {
          // The longest of the usual lines, and a poster's progress.
          for (const text of [null, 'Drawing the 3840×2922 poster: 45%, about 123 s left (Esc or Ctrl+P cancels)']) {
            if (text) await page.evaluate((t) => ifsdraw.tell(t), text);
            const m = await page.evaluate(() => {
              const notice = document.getElementById('notice'), words = notice.firstElementChild;
              const n = notice.getBoundingClientRect(), w = words.getBoundingClientRect();
              return {font: parseFloat(getComputedStyle(words).fontSize), n: [n.top, n.bottom], w: [w.top, w.bottom],
                      text: notice.textContent};
            });
            if (m.font < 12) throw new Error(`"${m.text}" is ${m.font} px`);
            if (m.w[0] < m.n[0] - 0.5 || m.w[1] > m.n[1] + 0.5)
              throw new Error(`"${m.text}" spans ${m.w}, its line ${m.n}`);
          }
        } finally {
          await context.close();
        }
      }]);
    }

    cases.push(['a tap on a choice of the menu chooses it', async () => {
      const {context, page} = await open(kPhone);
      try {
        // "２．自分で作る" begins at column 43 of row 10.
        await tapCell(page, 47, 10);
        await expectScreen(page, '2');
      } finally {
        await context.close();
      }
    }]);

    cases.push(['two quick taps are two keys; a tap on a grid item goes where the arrows go', async () => {
      const {context, page} = await open(kPhone);
      try {
        await tapScript(page, '1');
        await h.settled(page);
        // From the first item to the second column's last, and back up two.
        await tapCell(page, 31, 21);
        await tapCell(page, 5, 17);
        await expectScreen(page, '1<Right><Down><Down><Down><Down><Down><Down><Down><Left><Up><Up>');
        await tapCell(page, 6, 17);
        await tapScript(page, '55');
        await expectScreen(page, '1<Right><Down><Down><Down><Down><Down><Down><Down><Left><Up><Up><Return>55');
      } finally {
        await context.close();
      }
    }]);

    cases.push(['a held arrow repeats as a keyboard\'s does', async () => {
      const {context, page} = await open(kPhone);
      try {
        await tap(page, '1');
        await h.settled(page);
        const box = await page.locator('#bar .key[data-name="Down"]').boundingBox();
        const touch = [{x: box.x + box.width / 2, y: box.y + box.height / 2}];
        const cdp = await context.newCDPSession(page);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: touch});
        // Held until it has repeated more times than the grid has rows.
        await page.waitForFunction(() => Number(document.documentElement.dataset.keys) >= 9, null, {timeout: 20000});
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
        const keys = Number(await page.evaluate(() => document.documentElement.dataset.keys));
        if (keys < 9) throw new Error(`${keys - 1} downs from a held key`);
        await expectScreen(page, '1' + '<Down>'.repeat(7));
      } finally {
        await context.close();
      }
    }]);

    cases.push(['Save downloads the picture; About opens and closes with a tap or Escape', async () => {
      const {context, page} = await open(kPhone, 'en-US');
      try {
        const [download] = await Promise.all([page.waitForEvent('download'), tap(page, 'save')]);
        if (!/^ifsdraw-\d{8}-\d{6}\.png$/.test(download.suggestedFilename()))
          throw new Error(`downloaded as ${download.suggestedFilename()}`);
        await tap(page, 'about');
        const text = await page.locator('#about').innerText();
        if (!/iterated function systems/.test(text) || !/F2/.test(text)) throw new Error(`About says ${text}`);
        await page.touchscreen.tap(20, 20);
        if (await page.locator('#about').isVisible()) throw new Error('a tap did not close About');
        await tap(page, 'about');
        await page.keyboard.press('Escape');
        if (await page.locator('#about').isVisible()) throw new Error('Escape did not close About');
      } finally {
        await context.close();
      }
    }]);

    cases.push(['the manifest and its icons load', async () => {
      const {context, page} = await open(kPhone);
      try {
        const found = await page.evaluate(async () => {
          const href = document.querySelector('link[rel=manifest]').href;
          const manifest = await (await fetch(href)).json();
          const sizes = [];
          for (const icon of manifest.icons) {
            const image = new Image();
            image.src = new URL(icon.src, href);
            await image.decode();
            sizes.push(`${icon.sizes}=${image.naturalWidth}x${image.naturalHeight}`);
          }
          const favicon = document.querySelector('link[rel=icon]').getAttribute('href');
          return {manifest, sizes, favicon};
        });
        const m = found.manifest;
        if (m.name !== 'ifsdraw' || !m.start_url || m.display !== 'standalone' || !m.theme_color)
          throw new Error(`manifest ${JSON.stringify(m)}`);
        if (found.sizes.join() !== '192x192=192x192,512x512=512x512') throw new Error(`icons ${found.sizes}`);
        if (!found.favicon.endsWith('.png')) throw new Error(`favicon ${found.favicon}`);
      } finally {
        await context.close();
      }
    }]);

    cases.push(['after one visit the page opens offline and keys act', async () => {
      const {context, page} = await open(kPhone);
      try {
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        await context.setOffline(true);
        await page.reload();
        await expectScreen(page, '');
        await tap(page, '1');
        await expectScreen(page, '1');
      } finally {
        await context.close();
      }
    }]);

    cases.push(['a new build is used whole on the next load', async () => {
      // A copy of the site, then a "new build" of it: another page script and
      // another service worker.
      const copy = fs.mkdtempSync(path.join(require('os').tmpdir(), 'ifsdraw-site-'));
      fs.cpSync(site, copy, {recursive: true});
      const copyServer = await h.serveSite(copy);
      const context = await browser.newContext(kPhone);
      try {
        const page = await context.newPage();
        await page.goto(`http://127.0.0.1:${copyServer.address().port}/`);
        await h.settled(page);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        fs.appendFileSync(path.join(copy, 'page.js'), '\nwindow.newBuild = true;\n');
        fs.appendFileSync(path.join(copy, 'sw.js'), '\n// another build\n');
        await page.reload();
        await h.settled(page);
        if (!(await page.evaluate(() => window.newBuild === true))) throw new Error('the old page script ran');
      } finally {
        await context.close();
        copyServer.close();
        fs.rmSync(copy, {recursive: true, force: true});
      }
    }]);

    cases.push(['a nonsense ?rate is said and ignored', async () => {
      const {context, page} = await open(kViewports[3][1], 'en-US');
      try {
        for (const rate of ['abc', '0', '-3', '0.5', '99999999999999999999']) {
          await page.goto(`${address}?rate=${rate}`);
          const said = await page.locator('#notice').innerText();
          if (!said.includes(`?rate=${rate}`)) throw new Error(`for ${rate} the notice says ${said}`);
        }
      } finally {
        await context.close();
      }
    }]);

    cases.push(h.noErrorsCase(errors));
    return await h.runCases(cases);
  } finally {
    await browser.close();
    server.close();
  }
}

h.exitWith(main);
