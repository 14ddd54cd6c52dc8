// make bench-web: the page while a map is dragged, in headless Chromium.
//   node bench/web_edit_bench.js SITE [SECONDS]
// It draws the gasket, shows the maps, and drags map 1 round a circle with
// the mouse for SECONDS (default 5), a move every 16 ms, three times in
// fresh pages. It prints the points the program drew in the first frame
// after each change (median and least) and the page's frame times while
// dragging (median, 95th percentile, longest, and the share of frames
// longer than 20 ms, which at 60 frames a second would be a dropped frame).
'use strict';
const h = require('../tests/browser/harness');

const kGasket = '1<Down><Down><Down><Down><Down><Return>0,0<Return>';
const kRuns = 3;
const site = process.argv[2];
const seconds = Number(process.argv[3] || 5);

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function dragRun(browser, address) {
  const page = await browser.newPage({viewport: {width: 1280, height: 720}});
  const firstFrames = [];
  page.on('console', (message) => {
    const m = /^ifsdraw change: first_frame_points=(\d+)$/.exec(message.text());
    if (m) firstFrames.push(Number(m[1]));
  });
  await page.goto(address + '?stats');
  await h.typeScript(page, kGasket);
  await page.waitForFunction(() => document.documentElement.dataset.editable === 'yes', null, {timeout: 20000});
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + box.width * 0.9, box.y + box.height * 0.85);
  await page.waitForTimeout(500);
  const map = await page.evaluate(() => ifsdraw.shownMaps.where(1));
  // The page's frames, timed by requestAnimationFrame while the drag goes on.
  await page.evaluate(() => {
    window.frameTimes = [];
    let last = performance.now();
    const tick = (now) => {
      window.frameTimes.push(now - last);
      last = now;
      if (!window.stopFrames) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.mouse.move(map.middle.x, map.middle.y);
  await page.mouse.down();
  const started = Date.now();
  for (let n = 0; Date.now() - started < seconds * 1000; n++) {
    const angle = n * 0.05;
    await page.mouse.move(map.middle.x + 40 * Math.sin(angle), map.middle.y + 30 * (1 - Math.cos(angle)));
    await page.waitForTimeout(16);
  }
  await page.mouse.up();
  const frames = await page.evaluate(() => {
    window.stopFrames = true;
    return window.frameTimes.slice(2);
  });
  await page.close();
  return {firstFrames, frames};
}

async function main() {
  const server = await h.serveSite(site);
  const browser = await h.launch();
  const first = [], frames = [];
  try {
    const address = `http://127.0.0.1:${server.address().port}/`;
    for (let run = 0; run < kRuns; ++run) {
      const result = await dragRun(browser, address);
      first.push(...result.firstFrames);
      frames.push(...result.frames);
    }
  } finally {
    await browser.close();
    server.close();
  }
  const slow = frames.filter((ms) => ms > 20).length;
  console.log(`drag: changes=${first.length} first_frame_points median=${quantile(first, 0.5)} ` +
              `least=${Math.min(...first)}`);
  console.log(`drag: frames=${frames.length} frame_ms median=${quantile(frames, 0.5).toFixed(1)} ` +
              `p95=${quantile(frames, 0.95).toFixed(1)} longest=${Math.max(...frames).toFixed(1)} ` +
              `over_20ms=${(100 * slow / frames.length).toFixed(1)}%`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
