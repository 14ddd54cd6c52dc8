// Pictures and links in the page: a link in the address opens at its moment,
// pixel for pixel what the headless runner replays from it; a picture given
// by the file chooser or dropped opens where it was saved; Share puts a link
// in the address and on the clipboard; and what cannot be opened is refused
// on the notice line with the screen left as it was.
//   node links_test.js --site build/web --headless build/test/ifsdraw-headless
//                      --golden tests/fixtures/golden_links.txt
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {readPng} = require('./png');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);
const golden = h.option('--golden', path.join(__dirname, '..', 'fixtures', 'golden_links.txt'));

const kGasket = '1<Down><Down><Down><Down><Down><Return>0,0<Return>';
// One map x' = 2x, y' = 2y from (1, 1): the points run away at once.
const kRunaway = '21<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return>';

// Moments where the program waits, so that the page stands still on them.
const kWaitingMoments = [
  ['the selection screen after moves', '1<Down><Down><Right>'],
  ['the overflow message with its points', kRunaway],
  ['the entry form after a drawing, F2 and F1', kGasket + '<points 5000><F2><points 5000><F1>'],
];

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-links-'));

// In English, the language of the test's reader (a browser that prefers it).
function run(...args) {
  return execFileSync(headless, [...args, '--lang', 'en'], {encoding: 'utf8'});
}

// The link to the moment the headless runner ends at after `script`: where
// the program waits next (a drawing that overflows draws until it does).
function linkAfter(script) {
  return run('--keys', script, '--points', '100000', '--print-link').trim();
}

// The screen that `--replay` of a link or a picture ends on.
function replayed(source) {
  const file = path.join(scratch, 'replayed.png');
  run('--replay', source, '--png', file);
  return readPng(fs.readFileSync(file));
}

// A picture saved by the headless runner after `script`, where the program
// waits next or is about to draw: its file and bytes.
function pictureAfter(script, name) {
  const file = path.join(scratch, name);
  run('--keys', script, '--points', '100000', '--png', file);
  return {file, bytes: fs.readFileSync(file)};
}


async function expectScreen(page, script) {
  await h.expectCanvas(page, h.headlessPicture(headless, script, 200000, ['--lang', 'en']), `after ${script}`);
}

// Resolves with the notice line once it says something that matches.

// Drops `bytes` on the page as a file, as a desktop's file manager does.
const drop = (page, bytes, name) => h.dropFiles(page, [{bytes, name, type: 'image/png'}]);

// A fresh load of `url`: from a page at the same address with another
// fragment, goto would only change the fragment.


async function main() {
  if (!h.canRun(site, headless, 'links and reference pictures')) return 1;
  const server = await h.serveSite(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch();
  try {
    const context = await browser.newContext({viewport: {width: 1400, height: 1000}, locale: 'en-US'});
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: address});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    const cases = [];

    for (const [name, script] of kWaitingMoments) {
      cases.push([`a link to ${name} opens as --replay draws it`, async () => {
        const link = linkAfter(script);
        if (!link.startsWith('k1.')) throw new Error(`--print-link gave ${link}`);
        await h.load(page, address + '#' + link);
        await h.noticeMatching(page, /^Opened the link$/);
        await h.expectCanvas(page, replayed(link), link);
      }]);
    }

    cases.push(['after a link has opened, the keys are the user\'s', async () => {
      await h.load(page, address + '#' + linkAfter('1<Down>'));
      await h.noticeMatching(page, /^Opened the link$/);
      await h.typeScript(page, '<Right><Return>');
      await expectScreen(page, '1<Down><Right><Return>');
    }]);

    cases.push(['?rate=N still paces a drawing that a link opened', async () => {
      const link = run('--keys', kGasket, '--points', '0', '--print-link').trim();
      const before = replayed(link);
      await h.load(page, address + '?rate=100#' + link);
      await h.noticeMatching(page, /^Opened the link$/);
      await h.morePoints(page, 100);
      // Unpaced, the first frame that shows 100 more points shows thousands
      // of pixels set; at 100 points a second, a few hundred at most.
      const shown = await h.canvasPicture(page);
      let drawn = 0;
      for (let i = 0; i < h.kWidth * h.kHeight * 4; i += 4) if (shown.rgba[i] !== before.rgba[i]) drawn++;
      if (!(drawn > 0 && drawn < 1000)) throw new Error(`${drawn} pixels drawn in 1.5 s at ?rate=100`);
    }]);

    cases.push(['the golden links open', async () => {
      const links = fs.readFileSync(golden, 'utf8').split('\n').filter((line) => line.length > 0);
      if (links.length === 0) throw new Error(`no links in ${golden}`);
      for (const link of links) {
        await h.load(page, address + '#' + link);
        await h.noticeMatching(page, /^Opened the link$|Cannot/);
        const text = await page.evaluate(() => document.getElementById('notice').textContent);
        if (text.startsWith('Cannot')) throw new Error(`${link}: ${text}`);
      }
    }]);

    cases.push(['a new link in the address opens without a reload', async () => {
      await h.load(page, address);
      await expectScreen(page, '');
      await page.evaluate((link) => { location.hash = link; }, linkAfter('1<Right>'));
      await h.noticeMatching(page, /^Opened the link$/);
      await expectScreen(page, '1<Right>');
    }]);

    cases.push(['a picture chosen with the Open key opens where it was saved', async () => {
      const picture = pictureAfter('1<Down><Right><Right>', 'chosen.png');
      await h.load(page, address);
      await h.typeScript(page, '2');
      await h.settled(page);
      await h.showBar(page);
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#bar .key[data-name="open"]')]);
      await chooser.setFiles(picture.file);
      await h.noticeMatching(page, /^Opened the picture/);
      await h.expectCanvas(page, readPng(picture.bytes), 'the chosen picture');
      await h.typeScript(page, '<Return>');
      await expectScreen(page, '1<Down><Right><Right><Return>');
    }]);

    cases.push(['a picture dropped while drawing replaces the session', async () => {
      const picture = pictureAfter(kRunaway, 'dropped.png');
      await h.load(page, address);
      await h.typeScript(page, kGasket);
      await h.morePoints(page, 1);
      await drop(page, picture.bytes, 'dropped.png');
      await h.noticeMatching(page, /^Opened the picture/);
      await h.expectCanvas(page, readPng(picture.bytes), 'the dropped picture');
    }]);

    cases.push(['a picture of a drawing opens and goes on drawing, and F3 acts', async () => {
      const picture = pictureAfter(kGasket + '<points 20000>', 'drawing.png');
      await h.load(page, address);
      await drop(page, picture.bytes, 'drawing.png');
      await h.noticeMatching(page, /^Opened the picture/);
      await h.morePoints(page, 1);
      await page.keyboard.press('F3');
      await expectScreen(page, kGasket + '<points 20000><F3>');
    }]);

    // What cannot be opened: the notice says why, and the program stays
    // where it was, still taking keys.
    const pictureWithoutRecipe = async () => Buffer.from(await page.evaluate(() => {
      const url = document.createElement('canvas').toDataURL('image/png');
      return url.slice(url.indexOf(',') + 1);
    }), 'base64');
    const damaged = (link) => link.slice(0, 20) + (link[20] === 'A' ? 'B' : 'A') + link.slice(21);
    const kRefusals = [
      ['a damaged link', () => ({link: damaged(linkAfter('1<Down><Down>'))}), /^Cannot open the link: .*damaged/],
      ['a cut link', () => ({link: linkAfter('1<Down><Down>').slice(0, 30)}), /^Cannot open the link: .*cut short/],
      ['a link of an unknown format', () => ({link: 'k9.AAAA'}), /^Cannot open the link: .*k9/],
      ['a file that is not a PNG', () => ({file: Buffer.from('just some text\n')}), /not a PNG file/],
      ['a PNG without a recipe', async () => ({file: await pictureWithoutRecipe()}), /^Cannot open the picture: .+/],
      ['a damaged picture', () => {
        const bytes = Buffer.from(pictureAfter('1', 'damaged.png').bytes);
        bytes[bytes.length - 30] ^= 0xff;
        return {file: bytes};
      }, /^Cannot open the picture: .+/],
    ];
    for (const [name, given, pattern] of kRefusals) {
      cases.push([`${name} is refused and the screen stays`, async () => {
        await h.load(page, address);
        await h.typeScript(page, '1<Down>');
        await h.settled(page);
        const what = await given();
        if (what.link) await page.evaluate((link) => { location.hash = link; }, what.link);
        else await drop(page, what.file, 'given.png');
        await h.noticeMatching(page, pattern);
        await expectScreen(page, '1<Down>');
        await h.typeScript(page, '<Down>');
        await expectScreen(page, '1<Down><Down>');
      }]);
    }

    cases.push(['a bad link in the address: the program starts at its main menu', async () => {
      await h.load(page, address + '#k9.AAAA');
      await h.noticeMatching(page, /^Cannot open the link: /);
      await expectScreen(page, '');
      await h.typeScript(page, '1');
      await expectScreen(page, '1');
    }]);

    cases.push(['where the browser prefers Japanese, the reason is said in Japanese', async () => {
      const japanese = await browser.newContext({viewport: {width: 1400, height: 1000}, locale: 'ja-JP'});
      try {
        const other = await japanese.newPage();
        await other.goto(address + '#k9.AAAA');
        await h.noticeMatching(other, /^リンクを開けません: このプログラムの知らない形式のリンクです（k9）$/);
      } finally {
        await japanese.close();
      }
    }]);

    cases.push(['two files dropped at once are refused', async () => {
      await h.load(page, address);
      await h.settled(page);
      await page.evaluate(() => {
        const transfer = new DataTransfer();
        for (const name of ['a.png', 'b.png']) transfer.items.add(new File([new Uint8Array(8)], name));
        document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
      });
      await h.noticeMatching(page, /^Cannot open the picture: one picture at a time$/);
      await expectScreen(page, '');
    }]);

    cases.push(['a file too large is refused before it is read', async () => {
      await h.load(page, address);
      await h.settled(page);
      await page.evaluate(() => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(65 * 1024 * 1024)], 'huge.png', {type: 'image/png'}));
        document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
      });
      await h.noticeMatching(page, /too large \(64 MiB at most\)/);
      await expectScreen(page, '');
    }]);

    cases.push(['Ctrl+Shift+L puts the link in the address and on the clipboard', async () => {
      // Without a share sheet (as on a desktop), the link goes to the clipboard.
      await page.addInitScript(() => { delete Navigator.prototype.share; });
      await h.load(page, address);
      await h.settled(page);
      // Typed ahead: the link waits for the keys before it.
      await h.typeScript(page, '1<Down><Right>');
      await page.keyboard.press('Control+Shift+L');
      await h.noticeMatching(page, /^Copied the link to the clipboard$/);
      const {hash, href, copied} = await page.evaluate(async () => (
          {hash: location.hash, href: location.href, copied: await navigator.clipboard.readText()}));
      if (!hash.startsWith('#k1.')) throw new Error(`the address ends in ${hash}`);
      if (copied !== href) throw new Error(`the clipboard holds ${copied}, the address is ${href}`);
      await h.expectCanvas(page, replayed(hash.slice(1)), 'the shared link\'s replay');
    }]);

    cases.push(['a link shared while drawing leads the headless runner to that moment', async () => {
      await h.load(page, address);
      await h.typeScript(page, kGasket);
      await h.morePoints(page, 1);
      // A digit, which the drawing leaves for the next prompt, holds no link back.
      await h.typeScript(page, '5');
      await page.keyboard.press('Control+Shift+L');
      await h.noticeMatching(page, /^Copied the link/);
      const hash = await page.evaluate(() => location.hash);
      replayed(hash.slice(1));  // throws when the runner refuses it
      const printed = run('--replay', hash.slice(1), '--print-link').trim();
      if (printed !== hash.slice(1)) throw new Error(`the runner's link to that moment is ${printed}`);
    }]);

    cases.push(['the Share key hands the link to the share sheet where there is one', async () => {
      await page.addInitScript(() => {
        navigator.share = (data) => {
          window.sharedUrl = data.url;
          return Promise.resolve();
        };
      });
      await h.load(page, address);
      await h.typeScript(page, '1');
      await h.settled(page);
      await h.showBar(page);
      await page.click('#bar .key[data-name="share"]');
      await h.noticeMatching(page, /^Shared the link$/);
      const {hash, shared} = await page.evaluate(() => ({hash: location.hash, shared: window.sharedUrl}));
      if (!hash.startsWith('#k1.') || !shared.endsWith(hash)) throw new Error(`shared ${shared}, address ${hash}`);
    }]);

    cases.push(h.noErrorsCase(errors));

    return await h.runCases(cases);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

h.exitWith(main);
