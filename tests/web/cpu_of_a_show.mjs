// Benchmark, not a test: the CPU a whole show costs in headless Chromium (all
// of its processes: page, GPU, audio), in a 1280 x 960 page, keys at --key1
// and --key2 seconds as bench/window_cpu_ratio presses them in the window.
// Prints the CPU seconds and the show's length. With --empty S, the same
// browser on an empty page of that size for S seconds instead: what the
// browser costs doing nothing. With --floor S, a canvas of the page's size
// given a new picture at every refresh of the display for S seconds, and
// nothing else: the least a page showing a moving picture costs the browser.
// With --idle S, the site at its start prompt for S seconds.
//   node tests/web/cpu_of_a_show.mjs [--key1 S] [--key2 S] [--empty S | --floor S | --idle S]
import { readFileSync, readdirSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { openBrowser, openPage, serveSite, waitForStatus } from './lib/site.mjs';

const { values } = parseArgs({ options: { key1: { type: 'string', default: '20' },
                                          key2: { type: 'string', default: '45' },
                                          empty: { type: 'string' }, floor: { type: 'string' },
                                          idle: { type: 'string' } } });
const tick = 100;  // USER_HZ on Linux

// CPU ticks of a process and all that descend from it.
function treeTicks(root) {
  const parent = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch { /* gone */ }
  }
  const inTree = (pid) => pid === root || (parent.has(pid) && pid > 1 && inTree(parent.get(pid).ppid));
  let ticks = 0;
  for (const [pid, { ticks: t }] of parent) if (inTree(pid)) ticks += t;
  return ticks;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, Math.max(0, ms)));

const server = await serveSite();
const browser = await openBrowser();
try {
  const pid = browser.process().pid;
  // What the browser costs over `seconds` on a page made ready by `ready`.
  const costOf = async (url, ready, seconds) => {
    const page = await openPage(browser, url, 1280, 960);
    await ready(page);
    const before = treeTicks(pid);
    const start = Date.now();
    await sleep(seconds * 1000);
    return { cpu: (treeTicks(pid) - before) / tick, wall: (Date.now() - start) / 1000 };
  };
  const told = (what, { cpu, wall }) => console.log(`${what}: ${cpu.toFixed(2)} CPU s in ${wall.toFixed(1)} s`);
  if (values.empty !== undefined) {
    told('Chromium on an empty 1280 x 960 page', await costOf('about:blank', async () => {}, Number(values.empty)));
  } else if (values.floor !== undefined) {
    const paint = (page) => page.evaluate(() => {
      document.body.style.margin = '0';
      const canvas = document.body.appendChild(document.createElement('canvas'));
      canvas.width = 1280;
      canvas.height = 960;
      const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
      const picture = new ImageData(1280, 960);
      const pixels = new Uint32Array(picture.data.buffer);
      let n = 0;
      const frame = () => {
        pixels.fill(0xff000000 | ((++n * 0x9e3779) & 0xffffff));
        context.putImageData(picture, 0, 0);
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    told('Chromium, a 1280 x 960 canvas with a new picture at every refresh',
         await costOf('about:blank', paint, Number(values.floor)));
  } else if (values.idle !== undefined) {
    told('bbsintro in Chromium at its start prompt',
         await costOf(server.url, (page) => waitForStatus(page, 's => s.state === "start"'), Number(values.idle)));
  } else {
    const page = await openPage(browser, server.url, 1280, 960);
    await waitForStatus(page, 's => s.state === "start"');
    const before = treeTicks(pid);
    const start = Date.now();
    await page.keyboard.press('Space');
    for (const at of [Number(values.key1), Number(values.key2)]) {
      await sleep(start + at * 1000 - Date.now());
      await page.keyboard.press('Space');
    }
    const end = await waitForStatus(page, 's => s.state === "ended"', 600000);
    const wall = (Date.now() - start) / 1000;
    const cpu = (treeTicks(pid) - before) / tick;
    console.log(`bbsintro in Chromium, whole show in a 1280 x 960 page: ${cpu.toFixed(2)} CPU s ` +
                `in ${wall.toFixed(1)} s (exit code ${end.code}, ${end.framesDrawn} frames drawn, ` +
                `${end.audio.underruns} underruns)`);
  }
} finally {
  await browser.close();
  server.stop();
}
