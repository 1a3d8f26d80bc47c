// Benchmark, not a test: the CPU a whole show costs in headless Chromium (all
// of its processes: page, GPU, audio), in a 1280 x 960 page, keys at --key1
// and --key2 seconds as bench/window_cpu_ratio presses them in the window.
// Prints the CPU seconds and the show's length. With --empty S, the same
// browser on an empty page of that size for S seconds instead: what the
// browser costs doing nothing.
//   node tests/web/cpu_of_a_show.mjs [--key1 S] [--key2 S] [--empty S]
import { readFileSync, readdirSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { openBrowser, openPage, serveSite, waitForStatus } from './lib/site.mjs';

const { values } = parseArgs({ options: { key1: { type: 'string', default: '20' },
                                          key2: { type: 'string', default: '45' },
                                          empty: { type: 'string' } } });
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
  if (values.empty !== undefined) {
    await openPage(browser, 'about:blank', 1280, 960);
    const before = treeTicks(pid);
    const start = Date.now();
    await sleep(Number(values.empty) * 1000);
    const wall = (Date.now() - start) / 1000;
    const cpu = (treeTicks(pid) - before) / tick;
    console.log(`Chromium on an empty 1280 x 960 page: ${cpu.toFixed(2)} CPU s in ${wall.toFixed(1)} s`);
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
