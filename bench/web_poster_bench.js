// make bench-web: the page's poster speed beside the native poster's, in
// points per second, for the fern of catalogue entry 16 (the default size,
// 3840 wide; N points, default 400 million). The page's figure is the time from
// Ctrl+P to the downloaded PNG; the native one the headless runner's whole
// run with --poster; both with the same number of workers and threads
// (every core, at most 8, as the page takes), each the best of three runs.
//   node bench/web_poster_bench.js SITE NATIVE_HEADLESS [POINTS]
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('../tests/browser/harness');

const site = process.argv[2];
const headless = process.argv[3];
const points = Number(process.argv[4] || 400e6);
const kRuns = 3;
const kKeys = '1<Down><Down><Down><Down><Down><Return>0,0<Return>';  // entry 16
const workers = Math.max(1, Math.min(os.cpus().length, 8));

async function pageSeconds(browser, address) {
  const page = await browser.newPage({acceptDownloads: true});
  await page.goto(`${address}?poster=${encodeURIComponent('points=' + points)}&poster-workers=${workers}`);
  await h.settled(page);
  await h.typeScript(page, kKeys);
  await page.waitForTimeout(500);
  const started = Date.now();
  const [download] = await Promise.all([page.waitForEvent('download', {timeout: 600000}),
                                        page.keyboard.press('Control+p')]);
  const seconds = (Date.now() - started) / 1000;
  await download.delete();
  await page.close();
  return seconds;
}

function nativeSeconds() {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-bench-')), 'poster.png');
  const started = process.hrtime.bigint();
  execFileSync(headless, ['--keys', kKeys, '--poster', file, '--poster-points', String(points), '--poster-threads',
                          String(workers), '--quiet']);
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  fs.rmSync(path.dirname(file), {recursive: true});
  return seconds;
}

async function main() {
  const server = await h.serveSite(site);
  const browser = await h.launch();
  const web = [];
  try {
    const address = `http://127.0.0.1:${server.address().port}/`;
    for (let run = 0; run < kRuns; ++run) web.push(await pageSeconds(browser, address));
  } finally {
    await browser.close();
    server.close();
  }
  const native = [];
  for (let run = 0; run < kRuns; ++run) native.push(nativeSeconds());
  const rounded = Math.ceil(points / 256) * 256;
  const webMpts = rounded / Math.min(...web) / 1e6, nativeMpts = rounded / Math.min(...native) / 1e6;
  console.log(`poster 3840 wide, entry 16, ${rounded} points, ${workers} workers/threads: ` +
              `web_poster_mpts=${webMpts.toFixed(1)} native_poster_mpts=${nativeMpts.toFixed(1)} ` +
              `ratio=${(webMpts / nativeMpts).toFixed(2)} (best of ${kRuns}; web ${Math.min(...web).toFixed(2)} s, ` +
              `native ${Math.min(...native).toFixed(2)} s)`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
