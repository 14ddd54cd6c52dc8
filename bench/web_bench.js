// make bench-web: the page's drawing speed in headless Chromium against the
// native program's, for catalogue entries 1, 16 and 9.
//   node bench/web_bench.js SITE NATIVE_BENCH [SECONDS]
// For each entry it opens the page with ?stats, draws the entry from (0, 0),
// lets the first two seconds pass (compilation, the first frames) and takes
// the median of the page's once-a-second figures over the next SECONDS
// (default 8); three times, in fresh pages, since the figure of one page
// varies with when the browser's optimising compiler takes over the loop
// and with what else the machine runs. It prints the least, the median and
// the most of the three. The native figure is ifsdraw-bench's for the same
// entry.
// Then it measures the processor time the browser's processes take while
// the program waits for a key on four screens.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const h = require('../tests/browser/harness');
const {treeCpuSeconds} = require('./process_time');

const kEntries = [1, 16, 9];
const kRuns = 3;
const site = process.argv[2];
const nativeBench = process.argv[3];
const seconds = Number(process.argv[4] || 8);

// The keys that draw catalogue entry `entry` from (0, 0): the grid holds
// three names a row.
function entryKeys(entry) {
  const downs = '<Down>'.repeat(Math.floor((entry - 1) / 3));
  const rights = '<Right>'.repeat((entry - 1) % 3);
  return `1${downs}${rights}<Return>0,0<Return>`;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function webFigures(browser, address, entry) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => {
    const m = /^ifsdraw stats: fps=([\d.]+) mpts=([\d.]+) gap_ms=([\d.]+)$/.exec(message.text());
    if (m) lines.push({fps: Number(m[1]), mpts: Number(m[2]), gap: Number(m[3])});
  });
  await page.goto(address + '?stats');
  await h.settled(page);
  await h.typeScript(page, entryKeys(entry));
  await page.waitForTimeout(2000);
  const from = lines.length;
  await page.waitForTimeout(seconds * 1000 + 500);
  await page.close();
  const taken = lines.slice(from, from + seconds);
  return {
    mpts: median(taken.map((l) => l.mpts)),
    fps: Math.min(...taken.map((l) => l.fps)),
    gap: Math.max(...taken.map((l) => l.gap)),
  };
}

const kWaitingScreens = [
  ['main menu', ''],
  ['selection screen', '1<Down>'],
  ['start-point prompt', '1<Return>'],
  ['overflow message', '21<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return>'],
];

// Percent of one core that the whole browser takes while the page waits.
async function waitingLoad(browser, pid, address, keys) {
  const page = await browser.newPage();
  await page.goto(address);
  await h.typeScript(page, keys);
  await h.settled(page);
  // Pages closed before this one take a moment to wind down.
  await page.waitForTimeout(3000);
  const before = treeCpuSeconds(pid), started = Date.now();
  await page.waitForTimeout(10000);
  const percent = (treeCpuSeconds(pid) - before) / ((Date.now() - started) / 1000) * 100;
  await page.close();
  return percent;
}

async function main() {
  const server = await h.serveSite(site);
  const launched = await h.launchServer();
  const browser = await h.connect(launched);
  const web = {};
  const waiting = [];
  try {
    const address = `http://127.0.0.1:${server.address().port}/`;
    for (const entry of kEntries) {
      web[entry] = [];
      for (let run = 0; run < kRuns; ++run) web[entry].push(await webFigures(browser, address, entry));
    }
    for (const [name, keys] of kWaitingScreens)
      waiting.push([name, await waitingLoad(browser, launched.process().pid, address, keys)]);
  } finally {
    await browser.close();
    await launched.close();
    server.close();
  }
  const native = {};
  const output = execFileSync(nativeBench, ['--reps', '3'], {encoding: 'utf8'});
  for (const m of output.matchAll(/^entry=(\d+) program_mpts=([\d.]+)/gm)) native[m[1]] = Number(m[2]);
  for (const entry of kEntries) {
    const runs = web[entry];
    const mpts = runs.map((w) => w.mpts);
    const [least, middle, most] = [Math.min(...mpts), median(mpts), Math.max(...mpts)];
    console.log(`entry=${entry} web_mpts=${middle.toFixed(1)} (min ${least.toFixed(1)} max ${most.toFixed(1)}) ` +
                `native_mpts=${native[entry].toFixed(1)} ratio=${(middle / native[entry]).toFixed(2)} ` +
                `(min ${(least / native[entry]).toFixed(2)} max ${(most / native[entry]).toFixed(2)}) ` +
                `min_fps=${Math.min(...runs.map((w) => w.fps)).toFixed(1)} ` +
                `longest_gap_ms=${Math.max(...runs.map((w) => w.gap)).toFixed(1)}`);
  }
  for (const [name, percent] of waiting) console.log(`waiting on the ${name}: ${percent.toFixed(2)} % of a core`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
