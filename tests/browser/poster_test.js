// Posters from the page: Ctrl+P and the Poster key draw the poster of the
// moment in poster workers, and the PNG they download is the headless
// runner's poster of the same moment byte for byte, whatever the number of
// workers; it shows its progress with the time left, and Escape or the
// cancel key stops it; a poster too large for the memory allowed is
// refused with the largest size that fits.
//   node poster_test.js --site build/web --headless build/test/ifsdraw-headless
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');
const {readPng, readTextChunks} = require('./png');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-poster-'));

// The fern, typed on the form, drawn from the origin; and the gasket of the
// demos, zoomed once.
const kFernMaps = ['0 0 0 0 .16 0', '.85 .04 0 -.04 .85 1.6', '.2 -.26 0 .23 .22 1.6', '-.15 .28 0 .26 .24 .44'];
const kFern = '2' + kFernMaps.length + '<Return>' +
              kFernMaps.map((map) => map.split(' ').map((v) => v + '<Return>').join('')).join('') + '0,0<Return>';
const kGasketZoomed = '1<Return>0,0<Return><points 20000><F2>';

const noticeMatching = (page, pattern, timeout = 60000) => h.noticeMatching(page, pattern, timeout);

async function load(page, query) {
  await h.load(page, address + query);
  await h.settled(page);
}

// The poster the page downloads once `start` asks for it.
async function pagePoster(page, start) {
  const [download] = await Promise.all([page.waitForEvent('download', {timeout: 120000}), start()]);
  if (!/^ifsdraw-poster-\d{8}-\d{6}\.png$/.test(download.suggestedFilename()))
    throw new Error(`downloaded as ${download.suggestedFilename()}`);
  const file = path.join(scratch, 'page.png');
  await download.saveAs(file);
  return fs.readFileSync(file);
}

function headlessPoster(args) {
  const file = path.join(scratch, 'headless.png');
  execFileSync(headless, [...args, '--poster', file, '--quiet']);
  return fs.readFileSync(file);
}

let address = '';

async function main() {
  if (!h.canRun(site, headless, 'the posters to compare with')) return 1;
  if (!fs.existsSync(path.join(site, 'ifsdraw-poster.wasm'))) {
    console.error(`no poster workers in ${site}: build the page with make web`);
    return 1;
  }
  const server = await h.serveSite(site);
  address = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch();
  try {
    const context = await browser.newContext({viewport: {width: 1400, height: 1000}, locale: 'en-US',
                                              acceptDownloads: true});
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    const cases = [];

    const kSmall = [
      // name, keys, the page's ?poster= and the same as the runner's options, workers, how it is asked for
      ['the fern, density, on 3 workers by Ctrl+P', kFern, 'size=240 points=3000000',
       ['--poster-size', '240', '--poster-points', '3000000'], 3, 'ctrl'],
      ['the fern, density, on 1 worker by the Poster key', kFern, 'size=240 points=3000000',
       ['--poster-size', '240', '--poster-points', '3000000'], 1, 'key'],
      ['the zoomed gasket, screen style, transparent, on 5 workers', kGasketZoomed,
       'size=200x150 points=1000000 style=screen background=transparent',
       ['--poster-size', '200x150', '--poster-points', '1000000', '--poster-style', 'screen',
        '--poster-transparent'], 5, 'ctrl'],
    ];
    for (const [name, keys, settings, options, workers, how] of kSmall) {
      cases.push([`${name}: the headless runner's poster byte for byte`, async () => {
        await load(page, `?poster=${encodeURIComponent(settings)}&poster-workers=${workers}`);
        await h.typeScript(page, keys);
        const ask = async () => {
          if (how !== 'key') return page.keyboard.press('Control+p');
          if (!(await page.isVisible('#bar [data-name="poster"]'))) await page.click('#toggle');
          await page.click('#bar [data-name="poster"]');
        };
        const drawn = await pagePoster(page, ask);
        await noticeMatching(page, /^Saved the poster ifsdraw-poster-/);
        // The moment the page's poster carries, replayed by the runner.
        const again = headlessPoster(['--replay', path.join(scratch, 'page.png')]);
        if (Buffer.compare(drawn, again) !== 0)
          throw new Error(`the page's poster (${drawn.length} bytes) is not the runner's (${again.length} bytes)`);
        if (!readTextChunks(drawn)['ifsdraw-poster']) throw new Error('the poster carries no settings');
        // The same maps and view typed into the runner: the same pixels.
        const typed = readPng(headlessPoster(['--keys', keys, ...options]));
        const shown = readPng(drawn);
        if (shown.width !== typed.width || shown.height !== typed.height || Buffer.compare(shown.rgba, typed.rgba) !== 0)
          throw new Error(`pixels differ from the runner's poster of ${keys}`);
      }]);
    }

    const kCancels = [
      ['Escape', () => page.keyboard.press('Escape')],
      ['the cancel key', () => page.click('#cancel-poster')],
      ['Ctrl+P again', () => page.keyboard.press('Control+p')],
    ];
    for (const [name, cancel] of kCancels) {
      cases.push([`a long poster shows its progress and time left, and ${name} cancels it`, async () => {
        await load(page, `?poster=${encodeURIComponent('size=256 points=1000000000')}&poster-workers=2`);
        await h.typeScript(page, kFern);
        let downloaded = false;
        page.once('download', () => downloaded = true);
        await page.keyboard.press('Control+p');
        await noticeMatching(page, /^Drawing the 256×\d+ poster: \d+%, about \d+ s left \(Esc or Ctrl\+P cancels\)$/);
        if (!(await page.isVisible('#cancel-poster'))) throw new Error('no cancel key shows');
        await cancel();
        await noticeMatching(page, /^Poster cancelled$/, 5000);
        if (await page.isVisible('#cancel-poster')) throw new Error('the cancel key stays');
        // Frames after the cancel: a download would have started by then.
        await h.moreFrames(page, 10);
        if (downloaded) throw new Error('a cancelled poster was downloaded');
        if ((await page.evaluate(() => document.documentElement.dataset.poster)) !== 'cancelled')
          throw new Error('the page does not say the poster was cancelled');
      }]);
    }

    cases.push(['a poster over the memory allowed is refused, in both languages, with the largest that fits',
      async () => {
        for (const [lang, pattern] of [
          ['en', /^A 8000×\d+ poster needs \d+ MiB of memory; this device allows 64 MiB\. It can make posters up to \d+×\d+$/],
          ['ja', /^8000×\d+ のポスターには \d+ MiB のメモリが必要ですが、この端末で使えるのは 64 MiB です。作れる大きさは \d+×\d+ までです$/],
        ]) {
          await load(page, `?poster=size%3D8000&poster-memory=64&lang=${lang}`);
          await h.typeScript(page, kFern);
          await page.keyboard.press('Control+p');
          await noticeMatching(page, pattern);
        }
      }]);

    cases.push(['the browser\'s print dialog never opens on Ctrl+P', async () => {
      await load(page, '');
      await page.evaluate(() => {
        window.printed = false;
        window.print = () => window.printed = true;
      });
      await page.keyboard.press('Control+p');
      await page.keyboard.press('Escape');
      if (await page.evaluate(() => window.printed)) throw new Error('print was called');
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
