// A link to a moment, ?keys=SCRIPT&t=SECONDS: the page runs the show silently
// up to the moment, then plays it with its sound, and from there on every
// frame it draws and the sound it plays are the native headless program's
// for the same script. The page's "Link to this moment" button makes such a
// link from the keys pressed on it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { sha256, wavSamples } from './lib/native.mjs';
import { decodePng } from './lib/png.mjs';
import { openBrowser, openPage, programPath, serveSite, waitForStatus } from './lib/site.mjs';

const kSampleRate = 48000;
// The frame shown at `ms`: the last retrace ended by then, one each 800 x
// 449 dots at 25.175 MHz (1007 / 40000 dots a nanosecond).
const frameAt = (ms) => Math.floor((ms * 1e6 * 1007) / (800 * 449 * 40000));

// The native run's frames by number, and its samples, for its first 15 s
// (a scene left without a key waits for one).
async function native(script) {
  const dir = mkdtempSync(join(tmpdir(), 'bbsintro-moment-'));
  try {
    const args = ['--headless', '--png', join(dir, 'png'), '--wav', join(dir, 'show.wav'), '--keys', script,
                  '--max-seconds', '15'];
    await new Promise((resolve, reject) => {
      const run = spawn(programPath, args, { stdio: 'ignore' });
      run.on('error', reject);
      run.on('exit', resolve);
    });
    const frames = new Map();
    for (const name of readdirSync(join(dir, 'png'))) {
      frames.set(Number(name.slice(0, -4)), sha256(decodePng(readFileSync(join(dir, 'png', name))).rgb));
    }
    return { frames, samples: wavSamples(readFileSync(join(dir, 'show.wav'))) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Opens a link, starts it with a key as a visitor does, and waits for the
// frames it draws over `seconds` of play and the hash of its first second of sound.
async function play(browser, url, seconds) {
  const page = await openPage(browser, `${url}&record`, 1280, 960);
  await waitForStatus(page, 's => s.state === "start"');
  await page.keyboard.press('Space');
  await waitForStatus(page, 's => s.state === "running"', 120000);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const status = await waitForStatus(page, 's => s.moment.soundSha', 30000);
  return { page, status };
}

function assertNativeFrom(status, run, seconds) {
  const { frames, soundSha } = status.moment;
  const ms = Math.round(seconds * 1000);
  assert.ok(frames.length > 20, `${frames.length} frames drawn`);
  // The first frame drawn is the one shown at the moment.
  assert.equal(Math.min(...frames.map((f) => f.number)), frameAt(ms));
  const differing = frames.filter(({ number, sha }) => run.frames.get(number) !== sha);
  assert.deepEqual(differing.map((f) => f.number), [], 'frames that are not the native ones');
  const from = (ms * kSampleRate) / 1000 * 2;
  assert.equal(soundSha, sha256(run.samples.subarray(from, from + 2 * kSampleRate)),
               'the first second of sound is not the native one from the moment');
}

let server, browser;
before(async () => {
  server = await serveSite();
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

describe('a link to a moment', () => {
  // Moments in the picture scene, in the logo scene as it moves, and after a
  // key pressed at a moment given to the nanosecond.
  const links = [
    { name: 'the picture scene', keys: 'f200:space,f700:space', t: 1.5 },
    { name: 'the logo scene', keys: 'f200:space,f700:space', t: 6.25 },
    { name: 'a key at a moment to the nanosecond', keys: '3.123456789s:space', t: 3.2 },
  ];
  for (const { name, keys, t } of links) {
    test(`${name}: the native frames and sound from ${t} s on`, async () => {
      const run = native(keys);
      const { page, status } = await play(browser, `${server.url}?keys=${encodeURIComponent(keys)}&t=${t}`, 2);
      await page.close();
      assert.deepEqual(page.errors, []);
      assertNativeFrom(status, await run, t);
    });
  }

  test('made by the page from a key pressed on it: what the page showed, and the native frames', async () => {
    // From the picture scene, which waits for a key.
    const page = await openPage(browser, `${server.url}?keys=&t=1&record`, 1280, 960);
    await waitForStatus(page, 's => s.state === "start"');
    await page.keyboard.press('Space');
    await waitForStatus(page, 's => s.state === "running"', 120000);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.keyboard.press('Space');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.click('#link');
    const shown = await waitForStatus(page, 's => s.link && s.moment.soundSha');
    assert.equal(await page.evaluate(() => location.search), shown.link);
    await page.close();
    assert.deepEqual(page.errors, []);
    const params = new URLSearchParams(shown.link);
    const keys = params.get('keys'), t = Number(params.get('t'));
    assert.match(keys, /^\d+\.\d{9}s:space$/);
    assert.ok(t > 2 && t < 8, `the link is to ${t} s`);
    const run = await native(keys);
    // The key took effect on the page where the link's script presses it:
    // the frames drawn before and after it are the native ones for the link.
    assertNativeFrom(shown, run, 1);
    const replay = await play(browser, `${server.url}${shown.link}`, 2);
    await replay.page.close();
    assertNativeFrom(replay.status, run, t);
  });
});
