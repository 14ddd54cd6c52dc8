// Openings that take long in the page, and links it refuses: an opening
// shows how far its check has come and can be cancelled (Escape or the
// cancel key) with the session left as it was; a newer one replaces it; a
// flood of them is capped; a refused link leaves the address, so that a
// reload does not refuse it again.
//   node openings_test.js --site build/web --headless build/test/ifsdraw-headless
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {readPng, readTextChunks, withTextChunks} = require('./png');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);

// One map sends every point to (0.1, 0.1): the screen is the same however
// long it draws.
const kFixedPoint = '21<Return>0<Return>0<Return>.1<Return>0<Return>0<Return>.1<Return>1,1<Return>';

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-openings-'));

function pictureAfter(script, points) {
  const file = path.join(scratch, 'picture.png');
  execFileSync(headless, ['--keys', script, '--points', String(points), '--png', file, '--lang', 'en']);
  return fs.readFileSync(file);
}

// A picture with keys only, as earlier versions saved them, of the fixed
// point drawn for 10^13 steps: it is refused at once as too long to check,
// and re-running every step when asked ("Re-run all") takes far longer than
// any test waits.
function longPicture() {
  const bytes = pictureAfter(kFixedPoint, 10);
  const keys = readTextChunks(bytes)['ifsdraw-keys'];
  const longKeys = keys.slice(0, keys.lastIndexOf('<steps ')) + '<steps 10000000000000>';
  return withTextChunks(bytes, {'ifsdraw-moment': null, 'ifsdraw-keys': longKeys});
}

// Drops each of `pictures` on the page in turn, at once, as files.
const drop = (page, ...pictures) =>
    h.dropFiles(page, pictures.map((bytes) => ({bytes, name: 'given.png', type: 'image/png'})));

const noticeMatching = (page, pattern) => h.noticeMatching(page, pattern, 30000);

// Drops the long picture, refused as too long to check, and asks for the
// re-run offered: the opening is in progress.
async function dropAndRerun(page, long) {
  await drop(page, long);
  await noticeMatching(page, /^Cannot open the picture: checking the recording would take too long.*Re-run all/);
  await page.click('#rerun-open');
  await noticeMatching(page, /^Opening… \d+%$/);
}

// In English, the language of the test's reader.
const expectScreen = (page, script) =>
    h.expectCanvas(page, h.headlessPicture(headless, script, 200000, ['--lang', 'en']), `after ${script}`);


async function main() {
  if (!h.canRun(site, headless, 'the pictures to open')) return 1;
  const server = await h.serveSite(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch();
  try {
    const page = await browser.newPage({viewport: {width: 1400, height: 1000}, locale: 'en-US'});
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    const long = longPicture();
    const cases = [];

    const kCancels = [
      ['Escape', () => page.keyboard.press('Escape')],
      ['the cancel key', () => page.click('#cancel-open')],
    ];
    for (const [name, cancel] of kCancels) {
      cases.push([`a long opening shows how far it has come, and ${name} cancels it`, async () => {
        await h.load(page, address);
        await h.typeScript(page, '1<Down>');
        await h.settled(page);
        await dropAndRerun(page, long);
        if (!(await page.isVisible('#cancel-open'))) throw new Error('no cancel key shows');
        // Over the screen too: the share in words and as a bar.
        const over = await page.evaluate(() => {
          const shown = document.getElementById('open-progress');
          const screen = document.getElementById('screen').getBoundingClientRect();
          const r = shown.getBoundingClientRect();
          const inside = r.left >= screen.left && r.right <= screen.right && r.top >= screen.top &&
                         r.bottom <= screen.bottom;
          return {hidden: shown.hidden, text: shown.textContent, inside, bar: shown.querySelector('.bar div').style.width};
        });
        if (over.hidden || !over.inside || !/^Opening… \d+%$/.test(over.text) || !/%$/.test(over.bar))
          throw new Error(`the progress over the screen: ${JSON.stringify(over)}`);
        await cancel();
        await noticeMatching(page, /^Stopped opening it$/);
        if (await page.isVisible('#cancel-open')) throw new Error('the cancel key stays');
        if (await page.isVisible('#open-progress')) throw new Error('the progress stays over the screen');
        await expectScreen(page, '1<Down>');
        await h.typeScript(page, '<Down>');
        await expectScreen(page, '1<Down><Down>');
      }]);
    }

    cases.push(['a picture given during a long opening replaces it', async () => {
      const selection = pictureAfter('1<Down><Right>', 0);
      await h.load(page, address);
      await h.settled(page);
      await dropAndRerun(page, long);
      await drop(page, selection);
      await noticeMatching(page, /^Opened the picture/);
      await h.settled(page);
      const problem = h.compare(await h.canvasPicture(page), readPng(selection));
      if (problem) throw new Error(`the second picture: ${problem}`);
      await h.typeScript(page, '<Right>');
      await expectScreen(page, '1<Down><Right><Right>');
    }]);

    cases.push(['a flood of openings is capped, and the session stays', async () => {
      await h.load(page, address);
      await h.settled(page);
      // Every notice and the most openings waiting at once, as they come.
      await page.evaluate(() => {
        window.notices = [];
        window.mostWaiting = 0;
        const notice = document.getElementById('notice');
        new MutationObserver(() => window.notices.push(notice.textContent))
            .observe(notice, {childList: true, characterData: true, subtree: true});
        new MutationObserver(() => {
          window.mostWaiting = Math.max(window.mostWaiting, Number(document.documentElement.dataset.opening || 0));
        }).observe(document.documentElement, {attributes: true, attributeFilter: ['data-opening']});
      });
      await drop(page, ...Array(10).fill(long));
      await page.waitForFunction(() => window.notices.some((text) => /too many are waiting/.test(text)), null,
                                 {timeout: 30000});
      const most = await page.evaluate(() => window.mostWaiting);
      if (most > 4) throw new Error(`${most} openings waited at once`);
      // Each one taken is refused at once as too long to check, with the
      // re-run offered, and the main menu stays.
      await page.waitForFunction(() => document.documentElement.dataset.opening === '0', null, {timeout: 30000});
      await noticeMatching(page, /too long.*Re-run all/);
      if (!(await page.isVisible('#rerun-open'))) throw new Error('no re-run key shows');
      await expectScreen(page, '');
    }]);

    const kRefusedLinks = [
      ['a link of an unknown format', () => 'k9.AAAA'],
      ['a damaged link', () => {
        const link = execFileSync(headless, ['--keys', '1<Down>', '--points', '0', '--print-link'], {encoding: 'utf8'})
                         .trim();
        return link.slice(0, 20) + (link[20] === 'A' ? 'B' : 'A') + link.slice(21);
      }],
    ];
    for (const [name, link] of kRefusedLinks) {
      cases.push([`${name} is dropped from the address, and a reload starts afresh`, async () => {
        await h.load(page, address + '#' + link());
        await noticeMatching(page, /^Cannot open the link: /);
        const after = await page.evaluate(() => location.href);
        if (after !== address) throw new Error(`the address is ${after}`);
        await page.reload();
        await expectScreen(page, '');
        const notice = await page.evaluate(() => document.getElementById('notice').textContent);
        if (/Cannot/.test(notice)) throw new Error(`after the reload the notice says "${notice}"`);
      }]);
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
