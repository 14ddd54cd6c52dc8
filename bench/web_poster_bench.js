// make bench-web: the page's poster speed beside the native poster's, in
// millions of points per second, for catalogue entry 16 (the default size,
// 3840 wide; N points, default 400 million), each the best of three runs,
// both with the same number of workers and threads (every core, at most 8).
// Wall clock: from Ctrl+P to the downloaded PNG in the page, the headless
// runner's whole run with --poster natively. Processor time, which a busy
// host changes far less: every browser process's while the page makes the
// poster, with the program waiting on its coefficient form (F1) so that it
// draws nothing meanwhile; the runner's less that of a run of one point.
//   node bench/web_poster_bench.js SITE NATIVE_HEADLESS [POINTS]
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('../tests/browser/harness');
const {treeCpuSeconds} = require('./process_time');

const site = process.argv[2];
const headless = process.argv[3];
const points = Number(process.argv[4] || 400e6);
const kRuns = 3;
const kKeys = '1<Down><Down><Down><Down><Down><Return>0,0<Return>';  // entry 16
const kPageKeys = kKeys + '<points 1000><F1>';
const workers = Math.max(1, Math.min(os.cpus().length, 8));

async function pageRun(browser, pid, address) {
  const page = await browser.newPage({acceptDownloads: true});
  await page.goto(`${address}?poster=${encodeURIComponent('points=' + points)}&poster-workers=${workers}`);
  await h.settled(page);
  await h.typeScript(page, kPageKeys);
  await h.settled(page);
  await page.waitForTimeout(1000);
  const started = Date.now(), cpu = treeCpuSeconds(pid);
  const [download] = await Promise.all([page.waitForEvent('download', {timeout: 900000}),
                                        page.keyboard.press('Control+p')]);
  const run = {wall: (Date.now() - started) / 1000, cpu: treeCpuSeconds(pid) - cpu};
  await download.delete();
  await page.close();
  return run;
}

function nativeRun(runPoints) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ifsdraw-bench-')), 'poster.png');
  const started = process.hrtime.bigint();
  execFileSync(headless, ['--keys', kKeys, '--poster', file, '--poster-points', String(runPoints),
                          '--poster-threads', String(workers), '--quiet']);
  const wall = Number(process.hrtime.bigint() - started) / 1e9;
  fs.rmSync(path.dirname(file), {recursive: true});
  return {wall};
}

// Processor seconds the finished children of this process took so far.
function childCpuSeconds() {
  const fields = fs.readFileSync('/proc/self/stat', 'utf8').split(') ')[1].split(' ');
  return (Number(fields[13]) + Number(fields[14])) / 100;
}

async function main() {
  const server = await h.serveSite(site);
  const launched = await h.launchServer();
  const browser = await h.connect(launched);
  const web = [];
  try {
    const address = `http://127.0.0.1:${server.address().port}/`;
    for (let run = 0; run < kRuns; ++run) web.push(await pageRun(browser, launched.process().pid, address));
  } finally {
    await browser.close();
    await launched.close();
    server.close();
  }
  const native = [];
  for (let run = 0; run < kRuns; ++run) {
    const before = childCpuSeconds();
    const full = nativeRun(points);
    const middle = childCpuSeconds();
    nativeRun(1);
    native.push({wall: full.wall, cpu: (middle - before) - (childCpuSeconds() - middle)});
  }
  const rounded = Math.ceil(points / 256) * 256;
  const best = (runs, key) => Math.min(...runs.map((r) => r[key]));
  const mpts = (seconds) => (rounded / seconds / 1e6).toFixed(1);
  const ratio = (key) => (best(native, key) / best(web, key)).toFixed(2);
  console.log(`poster 3840 wide, entry 16, ${rounded} points, ${workers} workers/threads, best of ${kRuns}: ` +
              `wall clock web_poster_mpts=${mpts(best(web, 'wall'))} native_poster_mpts=${mpts(best(native, 'wall'))} ` +
              `ratio=${ratio('wall')}; processor time web_poster_cpu_mpts=${mpts(best(web, 'cpu'))} ` +
              `native_poster_cpu_mpts=${mpts(best(native, 'cpu'))} ratio=${ratio('cpu')}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
