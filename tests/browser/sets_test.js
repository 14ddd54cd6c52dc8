// Files of sets in the page: a .ifs file dropped or chosen with Open opens
// its sets as the headless runner's --ifs does, with the entries left out
// named; one that cannot be drawn is refused with its line, in the reader's
// language, and the screen stays; the Sets key opens the file that comes
// with the program, offline too; Export downloads the set on screen as the
// headless runner's --export-ifs writes it.
//   node sets_test.js --site build/web --headless build/test/ifsdraw-headless
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

const site = h.option('--site', path.join(__dirname, '..', '..', 'build', 'web'));
const headless = h.option('--headless', null);

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-sets-'));

// Comments, commas and weights; an entry of six maps (its sixth on line 19)
// and a 3D one (line 21), which are left out.
const kMixed = [
  '; sets gathered by hand', 'Gasket {', '0.5 0 0 0.5 0 0', '0.5 0 0 0.5 0.5 0', '0.5 0 0 0.5 0.25 0.5', '}',
  'Fern { ; Barnsley\'s', '  0,0,0,0.16,0,0, 0.01', '  0.85 0.04 -0.04 0.85 0 1.6 0.85',
  '  0.2 -0.26 0.23 0.22 0 1.6 0.07', '  -0.15 0.28 0.26 0.24 0 0.44 0.07', '}',
  'Six {', ...Array(6).fill('0.1 0 0 0.1 0 0'), '}',
  'Cube (3D) {', '0.5 0 0 0 0.5 0 0 0 0.5 0 0 0', '}', '',
].join('\n');

function write(name, text) {
  const file = path.join(scratch, name);
  fs.writeFileSync(file, text);
  return file;
}

const mixed = write('mixed.ifs', kMixed);
const single = write('single.ifs', 'Dragon {\n0.5 -0.5 0.5 0.5 0 0\n-0.5 -0.5 0.5 -0.5 1 0\n}\n');
const short = write('short.ifs', 'Bad {\n0.5 0 0 0.5 0\n}\n');
const kToFern = '<Down><Right><Right><Return>';

// What the headless runner shows after `script` on the sets of `file`.
function onSets(file, script) {
  return h.headlessPicture(headless, script, 0, ['--ifs', file, '--lang', 'en']);
}



// Drops the file at `file` on the page, as a desktop's file manager does.
const drop = (page, file) => h.dropFiles(page, [{bytes: fs.readFileSync(file), name: path.basename(file)}]);

async function load(page, url) {
  await h.load(page, url);
  await h.settled(page);
}


// The set's lines of a .ifs text, without its comments.
const setLines = (text) => text.split('\n').filter((line) => line.trim() && !line.trim().startsWith(';')).join('\n');

async function main() {
  if (!h.canRun(site, headless, 'reference pictures and exports')) return 1;
  const server = await h.serveSite(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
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

    cases.push(['a dropped file offers its good sets and names the entries left out with their lines', async () => {
      await load(page, address);
      await h.typeScript(page, '1<Down>');
      await drop(page, mixed);
      await h.noticeMatching(page, new RegExp('^Opened the file of sets; left out: line 19: "Six" is left out: it has ' +
                                            '6 maps; 5 is the limit; line 21: "Cube \\(3D\\)" is left out: it is a 3D'));
      await h.expectCanvas(page, onSets(mixed, ''), 'the file\'s grid');
      await h.typeScript(page, kToFern);
      await h.expectCanvas(page, onSets(mixed, kToFern), 'the fern taken');
    }]);

    cases.push(['a file of which no set can be drawn is refused with its line, and the screen stays', async () => {
      await load(page, address);
      await h.typeScript(page, '1<Down>');
      await drop(page, short);
      await h.noticeMatching(page, new RegExp('^Cannot open the file of sets: it holds no set that can be drawn: ' +
                                            'line 2: "Bad" is left out: a line of 5 numbers'));
      await drop(page, write('empty.ifs', ''));
      await h.noticeMatching(page, /^Cannot open the file of sets: the file is empty$/);
      await drop(page, write('binary.ifs', Buffer.from([0x49, 0x46, 0, 1, 2])));
      await h.noticeMatching(page, /^Cannot open the file of sets: the file is binary/);
      await h.expectCanvas(page, h.headlessPicture(headless, '1<Down>', 0, ['--lang', 'en']), 'the screen after the refusals');
      await h.typeScript(page, '<Right>');
      await h.expectCanvas(page, h.headlessPicture(headless, '1<Down><Right>', 0, ['--lang', 'en']), 'a key after the refusals');
    }]);

    cases.push(['a reader who prefers Japanese hears the reason in Japanese', async () => {
      const japanese = await browser.newContext({viewport: {width: 1400, height: 1000}, locale: 'ja-JP'});
      try {
        const other = await japanese.newPage();
        await load(other, address);
        await drop(other, short);
        await h.noticeMatching(other, new RegExp('^変換の組のファイルを開けません: 描ける変換の組がありません: ' +
                                               '2 行目: 「Bad」は読み込みません: 数が 5 個の行です'));
      } finally {
        await japanese.close();
      }
    }]);

    cases.push(['the Open key takes a .ifs file, and a file of one set opens at it', async () => {
      await load(page, address);
      await h.showBar(page);
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#bar .key[data-name="open"]')]);
      await chooser.setFiles(single);
      await h.noticeMatching(page, /^Opened the file of sets$/);
      await h.expectCanvas(page, onSets(single, ''), 'the one set');
      await h.typeScript(page, '0,0<Return><points 3000>');
      await page.keyboard.press('F3');
      await h.expectCanvas(page, onSets(single, '0,0<Return><points 3000><F3>'), 'F3 after drawing it');
    }]);

    cases.push(['Export downloads the set on screen as the headless runner exports it', async () => {
      await load(page, address);
      await h.showBar(page);
      await page.click('#bar .key[data-name="export"]');
      await h.noticeMatching(page, /^Could not export: there is no transform set on screen to export$/);
      const keys = '1<Down><Down><Down><Down><Down><Return>';
      await h.typeScript(page, keys);
      await h.settled(page);
      const [download] = await Promise.all([page.waitForEvent('download'),
                                            page.click('#bar .key[data-name="export"]')]);
      if (!/^ifsdraw-\d{8}-\d{6}\.ifs$/.test(download.suggestedFilename()))
        throw new Error(`downloaded as ${download.suggestedFilename()}`);
      await h.noticeMatching(page, /^Exported ifsdraw-\d{8}-\d{6}\.ifs$/);
      const exported = fs.readFileSync(await download.path(), 'utf8');
      const native = path.join(scratch, 'native.ifs');
      execFileSync(headless, ['--keys', keys, '--points', '0', '--export-ifs', native]);
      if (setLines(exported) !== setLines(fs.readFileSync(native, 'utf8')))
        throw new Error(`the page exported\n${exported}\nthe runner\n${fs.readFileSync(native, 'utf8')}`);
      // Nothing was recorded: the keys after it go on as without it. (Return
      // on the focused key would press it again.)
      await page.evaluate(() => document.activeElement.blur());
      await h.typeScript(page, '0,0<Return><points 3000>');
      await page.keyboard.press('F3');
      await h.expectCanvas(page, h.headlessPicture(headless, keys + '0,0<Return><points 3000><F3>', 0, ['--lang', 'en']),
                         'F3 after the export');
    }]);

    cases.push(['the Sets key opens the sets that come with ifsdraw, offline too', async () => {
      const offline = await browser.newContext({viewport: {width: 1400, height: 1000}, locale: 'en-US'});
      try {
        const other = await offline.newPage();
        await load(other, address);
        await other.evaluate(() => navigator.serviceWorker.ready);
        await other.waitForFunction(() => navigator.serviceWorker.controller !== null);
        await offline.setOffline(true);
        await other.reload();
        await h.settled(other);
        await h.showBar(other);
        await other.click('#bar .key[data-name="sets"]');
        await h.noticeMatching(other, /^Opened the file of sets$/);
        await h.expectCanvas(other, onSets(path.join(site, 'ifsdraw-sets.ifs'), ''), 'the shipped sets');
      } finally {
        await offline.close();
      }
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
