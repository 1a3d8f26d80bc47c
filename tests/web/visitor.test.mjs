// The page as a visitor meets it, in Chromium and in Firefox: what reaches
// the speaker (recorded from a sound server of the test's own), a phone's
// taps, the sound controls and pause, where the buttons are, full screen,
// the end after a break, no sound device, a slow or broken link, a content
// pack.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { browsers, launchBrowser, openPage, sleep, status, waitForStatus } from './lib/browsers.mjs';
import { runNative, sha256, wavSamples } from './lib/native.mjs';
import { programPath, serveSiteOverLink, sitePath } from './lib/site.mjs';
import { kRate, peak, startSoundServer } from './lib/sound_server.mjs';

const shots = process.env.BBSINTRO_SCREENSHOTS || join(sitePath, '..', 'screenshots');

// The loudest the music gets in the native program's first seconds.
function nativeMusicPeak(seconds) {
  const dir = mkdtempSync(join(tmpdir(), 'bbsintro-music-'));
  try {
    const wav = join(dir, 'start.wav');
    // No keys: the run gives up (code 3) at `seconds`.
    const run = spawnSync(programPath, ['--headless', '--max-seconds', String(seconds), '--wav', wav]);
    assert.equal(run.status, 3, String(run.stderr));
    const bytes = wavSamples(readFileSync(wav));
    return peak(new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

async function center(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
}
// A finger's tap. Firefox refuses the touch that puppeteer's touchscreen
// sends it over WebDriver BiDi (its force and size), not a plain one.
const tap = async (page, selector) => {
  const { x, y } = await center(page, selector);
  const bidi = page.mainFrame().browsingContext;
  if (!bidi) return page.touchscreen.tap(x, y);
  await bidi.performActions([{
    type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' },
    actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y) }, { type: 'pointerDown', button: 0 },
              { type: 'pointerUp', button: 0 }],
  }]);
};
const withKey = async (page, modifier, key) => {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
};

async function startShow(page) {
  await waitForStatus(page, 's => s.state === "start"');
  await page.keyboard.press(' ');
  return waitForStatus(page, 's => s.state === "running" && s.framesDrawn > 0');
}

// How the canvas looks: the share of its rows with something lit, and the
// colours of what is lit.
const canvasLook = (page) => page.$eval('#picture', (canvas) => {
  const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  const rows = new Set(), colours = new Set();
  for (let i = 0; i < data.length; i += 4) {
    if (data[i] + data[i + 1] + data[i + 2] === 0) continue;
    rows.add(Math.floor(i / 4 / canvas.width));
    colours.add(((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]).toString(16).padStart(6, '0'));
  }
  return { rows: rows.size / canvas.height, colours: [...colours] };
});

// Whether the bar of buttons can be seen, and whether it lies over the picture.
const barPlace = (page) => page.evaluate(() => {
  const bar = document.getElementById('bar').getBoundingClientRect();
  const screen = document.getElementById('screen').getBoundingClientRect();
  const over = bar.left < screen.right && screen.left < bar.right && bar.top < screen.bottom &&
               screen.top < bar.bottom;
  const seen = getComputedStyle(document.getElementById('bar')).opacity !== '0';
  return { over, seen };
});

// Other content's picture in PNG's other forms, each a pack of its own; for
// some, how a browser's decoding differs from the program's.
const kPictureForms = {
  'rgb-gama': {}, 'grey-alpha': {}, 'rgba-interlaced': {}, 'palette4-key': {},
  rgba16: { firefox: 'Firefox rounds 16-bit samples to 8 bits; libpng (png_set_strip_16) and Chromium drop the low byte' },
};

// The site with content packs beside it: other content zipped (other.zip),
// and its picture in each of the other forms (FORM.zip).
function siteWithPacks() {
  const site = mkdtempSync(join(tmpdir(), 'bbsintro-visitor-pack-'));
  cpSync(sitePath, site, { recursive: true });
  const content = join(dirname(fileURLToPath(import.meta.url)), '..', 'resources', 'other_content');
  execFileSync('python3', ['-c', `
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:
    for folder, _, names in sorted(os.walk(sys.argv[1])):
        for name in sorted(names):
            z.write(os.path.join(folder, name), os.path.relpath(os.path.join(folder, name), sys.argv[1]))
`, content, join(site, 'other.zip')]);
  const forms = join(dirname(fileURLToPath(import.meta.url)), 'lib', 'picture_forms.py');
  for (const form of Object.keys(kPictureForms)) {
    execFileSync('python3', [forms, join(content, 'scene', 'scene_picture.png'), form, join(site, `${form}.zip`)]);
  }
  return site;
}

let sound, musicPeak, laterPeak, packSite;
before(async () => {
  mkdirSync(shots, { recursive: true });
  sound = await startSoundServer();
  musicPeak = nativeMusicPeak(3);
  laterPeak = nativeMusicPeak(10);
  packSite = siteWithPacks();
});
after(async () => {
  await sound?.stop();
  if (packSite) rmSync(packSite, { recursive: true, force: true });
});

for (const name of browsers) {
  describe(`in ${name}`, () => {
    let server, browser;
    before(async () => {
      server = await serveSiteOverLink();
      browser = await launchBrowser(name, sound.env);
    });
    after(async () => {
      await browser?.close();
      server?.stop();
    });

    test('the first seconds of sound are the music, never louder', async () => {
      const page = await openPage(browser, server.url);
      await waitForStatus(page, 's => s.state === "start"');
      const stop = sound.record();
      await sleep(300);
      await page.keyboard.press(' ');
      await waitForStatus(page, `s => s.audio.played > ${2.5 * kRate}`);
      const samples = await stop();
      await page.close();
      const first = samples.findIndex((v) => v !== 0);
      assert.ok(first >= 0, 'nothing reached the speaker');
      const loudest = peak(samples, first, first + kRate);
      assert.ok(loudest <= musicPeak * 1.05,
                `${loudest} in the first second, where the music's loudest is ${musicPeak}`);
      assert.ok(peak(samples, first, first + 2 * kRate) > musicPeak / 2, 'the music is heard');
    });

    test('a phone goes from the prompt to the credits by taps alone; its buttons work by touch', async () => {
      const page = await openPage(browser, server.url,
                                  { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
      await waitForStatus(page, 's => s.state === "start"');
      await tap(page, '#screen');
      const started = await waitForStatus(page, 's => s.state === "running" && s.framesDrawn > 0');
      assert.equal(started.sound, 'on', 'a tap starts the sound too');
      assert.deepEqual(await barPlace(page), { over: false, seen: true });
      await tap(page, '#pause');
      await waitForStatus(page, 's => s.paused');
      await tap(page, '#pause');
      await waitForStatus(page, 's => !s.paused');
      await sleep(1000);
      assert.equal((await status(page)).width, 320, 'a touch on a button reached the show');
      await page.screenshot({ path: join(shots, `phone-${name}.png`) });
      await tap(page, '#screen');
      await waitForStatus(page, 's => s.width === 720');
      await sleep(2000);
      await tap(page, '#screen');
      const end = await waitForStatus(page, 's => s.state === "ended"');
      assert.equal(end.code, 0);
      await page.screenshot({ path: join(shots, `phone-credits-${name}.png`) });
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    test('pause, mute and volume by the window\'s keys and by buttons; none of them reaches the show', async () => {
      const page = await openPage(browser, server.url);
      await startShow(page);
      const steps = [
        ['Alt+M', () => withKey(page, 'Alt', 'm'), { muted: true, note: 'SOUND MUTED' }],
        ['the Unmute button', () => page.click('#mute'), { muted: false, volume: 100 }],
        ['Alt+Down twice', async () => {
          await withKey(page, 'Alt', 'ArrowDown');
          await withKey(page, 'Alt', 'ArrowDown');
        }, { volume: 80, note: 'VOLUME \u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2588\u2591\u2591  80' }],
        ['the Vol - button', () => page.click('#quieter'), { volume: 70 }],
        ['the Mute button', () => page.click('#mute'), { muted: true }],
        ['Alt+Up, which unmutes', () => withKey(page, 'Alt', 'ArrowUp'), { muted: false, volume: 80 }],
        ['the Vol + button', () => page.click('#louder'), { volume: 90 }],
        ['Pause', () => page.keyboard.press('Pause'), { paused: true }],
        ['Alt+P', () => withKey(page, 'Alt', 'p'), { paused: false }],
        ['the Pause button', () => page.click('#pause'), { paused: true }],
        ['the Resume button', () => page.click('#pause'), { paused: false }],
      ];
      for (const [what, act, expected] of steps) {
        await act();
        const now = await status(page);
        for (const [key, value] of Object.entries(expected)) assert.equal(now[key], value, `${what}: ${key}`);
        assert.equal(now.state, 'running', what);
      }
      await sleep(500);
      assert.equal((await status(page)).width, 320, 'the picture scene was left');
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    test('paused, the show\'s time and its sound stand still, keys wait for nothing, and it goes on from there', async () => {
      const page = await openPage(browser, server.url);
      await startShow(page);
      await sleep(1000);
      await withKey(page, 'Alt', 'p');
      const paused = await status(page);
      assert.equal(paused.note, 'PAUSED');
      // What was sent ahead of the pause plays out first.
      await sleep(400);
      const stop = sound.record();
      await page.keyboard.press(' ');
      await sleep(1500);
      const silence = await stop();
      const still = await status(page);
      assert.ok(still.frame - paused.frame <= 1, `${still.frame - paused.frame} frames while paused`);
      assert.equal(peak(silence), 0, 'sound while paused');
      const t0 = Date.now();
      await withKey(page, 'Alt', 'p');
      const record = sound.record();
      await sleep(1000);
      const heard = await record();
      const resumed = await status(page);
      const seconds = (Date.now() - t0) / 1000;
      await page.close();
      assert.equal(resumed.width, 320, 'the key pressed while paused reached the show');
      assert.ok(peak(heard) > musicPeak / 4, `the music goes on: ${peak(heard)}`);
      // On from where it stood: no jump by the pause's 1.9 s.
      const frames = resumed.frame - still.frame;
      assert.ok(frames > 0 && frames < (seconds + 0.5) * 75, `${frames} frames in ${seconds} s after the pause`);
    });

    test('muted nothing is heard, and at volume 50 an eighth of the music', async () => {
      const page = await openPage(browser, server.url);
      await startShow(page);
      await withKey(page, 'Alt', 'm');
      await sleep(400);
      let stop = sound.record();
      await sleep(1000);
      const muted = await stop();
      await withKey(page, 'Alt', 'm');
      for (let i = 0; i < 5; ++i) await withKey(page, 'Alt', 'ArrowDown');
      await sleep(400);
      stop = sound.record();
      await sleep(2000);
      const half = await stop();
      await page.close();
      assert.equal(peak(muted), 0, 'heard while muted');
      assert.ok(peak(half) > 0, 'nothing heard at volume 50');
      // The window's gain: volume cubed.
      assert.ok(peak(half) <= laterPeak / 8 + 2, `${peak(half)} at volume 50, the music's loudest is ${laterPeak}`);
    });

    for (const [width, height, over] of [[1280, 720, false], [800, 600, true], [390, 844, false], [844, 390, false]]) {
      test(`at ${width} x ${height} the buttons are ${over ? 'hidden while the show plays, shown as the pointer moves' : 'outside the picture'}`, async () => {
        const page = await openPage(browser, server.url, { width, height });
        await startShow(page);
        await sleep(3500);
        const playing = await barPlace(page);
        if (!over) {
          assert.deepEqual(playing, { over: false, seen: true });
        } else {
          assert.deepEqual(playing, { over: true, seen: false });
          await page.mouse.move(width / 2, height / 2);
          await page.waitForFunction(() => getComputedStyle(document.getElementById('bar')).opacity === '1');
          await page.screenshot({ path: join(shots, `buttons-${width}x${height}-${name}.png`) });
          await page.keyboard.press('Pause');
          await sleep(3500);
          assert.equal((await barPlace(page)).seen, true, 'hidden while paused');
          await page.keyboard.press('Pause');
          await sleep(3500);
          assert.equal((await barPlace(page)).seen, false, 'shown without the pointer moving');
        }
        await page.close();
      });
    }

    test('a double-click toggles full screen, its first click alone a key', async () => {
      const page = await openPage(browser, server.url);
      await startShow(page);
      await sleep(1000);
      const { x, y } = await center(page, '#screen');
      await page.mouse.click(x, y, { count: 2 });
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await waitForStatus(page, 's => s.width === 720');
      // One key: the logo scene stays.
      await sleep(3000);
      assert.equal((await status(page)).state, 'running');
      await page.mouse.click(x, y, { count: 2 });
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.close();
    });

    for (const [where, leave, stop] of [
      ['the Break button in the picture scene', null, (page) => page.click('#break')],
      ['Ctrl+Pause as the logo scene fades in', async (page) => {
        await page.keyboard.press(' ');
        await waitForStatus(page, 's => s.width === 720');
      }, (page) => withKey(page, 'Control', 'Pause')],
    ]) {
      test(`after ${where}, the DOS prompt in its own grey, with Play again`, async () => {
        const page = await openPage(browser, server.url, { width: 800, height: 600 });
        await startShow(page);
        await sleep(1000);
        if (leave) await leave(page);
        await stop(page);
        const ended = await waitForStatus(page, 's => s.state === "ended"');
        assert.equal(ended.code, 255);
        await sleep(300);
        const look = await canvasLook(page);
        await page.screenshot({ path: join(shots, `break-${leave ? 'logo' : 'picture'}-${name}.png`) });
        // Three lines and the cursor, light grey on black as at the start
        // (greys between where the scaler mixes a glyph's edge with black).
        assert.ok(look.rows > 0.04 && look.rows < 0.2, `${look.rows} of the rows lit`);
        assert.deepEqual(look.colours.filter((c) => !/^(..)\1\1$/.test(c)), [], 'colours besides grey');
        assert.equal(look.colours.sort().at(-1), 'aaaaaa', 'the brightest grey');
        assert.equal(await page.$eval('#again', (e) => e.hidden), false);
        const drawn = (await status(page)).framesDrawn;
        await page.click('#again');
        await waitForStatus(page, `s => s.state === "running" && s.framesDrawn > ${drawn + 100}`);
        assert.ok((await canvasLook(page)).colours.length > 4, 'the show again');
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }

    test('without a sound device the show starts soon, silent, and the page says so', async () => {
      // Firefox with no sound server to reach never answers the page; Chromium
      // plays to a device of its own then, so its silence is made up.
      const quiet = name === 'firefox'
        ? await launchBrowser(name, { ...process.env, PULSE_SERVER: 'unix:/nonexistent/bbsintro' })
        : browser;
      const page = await openPage(quiet, null, { width: 800, height: 600 });
      if (name !== 'firefox') {
        await page.evaluateOnNewDocument(() => { AudioContext.prototype.resume = () => new Promise(() => {}); });
      }
      await page.goto(server.url);
      try {
        const first = await startShow(page);
        assert.equal(first.sound, 'none');
        assert.equal(await page.$eval('#note', (e) => !e.hidden && e.textContent), 'NO SOUND DEVICE');
        assert.equal(await page.$eval('#mute', (e) => e.hidden), true);
        await page.screenshot({ path: join(shots, `no-sound-${name}.png`) });
        await sleep(1500);
        const later = await status(page);
        assert.ok(later.frame - first.frame > 50, `${later.frame - first.frame} frames in 1.5 s`);
        await page.keyboard.press(' ');
        await waitForStatus(page, 's => s.width === 720');
      } finally {
        await page.close();
        if (quiet !== browser) await quiet.close();
      }
    });

    test('a sound device that answers late joins the show from then on', async () => {
      const page = await openPage(browser, null, { width: 800, height: 600 });
      await page.evaluateOnNewDocument(() => {
        const resume = AudioContext.prototype.resume;
        AudioContext.prototype.resume = function () {
          return new Promise((resolve) => setTimeout(resolve, 4000)).then(() => resume.call(this));
        };
      });
      await page.goto(server.url);
      const first = await startShow(page);
      assert.equal(first.sound, 'none');
      const stop = sound.record();
      const joined = await waitForStatus(page, 's => s.sound === "on" && s.audio.played > 48000');
      const samples = await stop();
      await page.close();
      assert.equal(joined.state, 'running');
      assert.notEqual(joined.note, 'NO SOUND DEVICE');
      assert.ok(peak(samples) > musicPeak / 4, `${peak(samples)}: the music is not heard`);
      assert.ok(peak(samples) <= laterPeak * 1.05, `${peak(samples)}: louder than the music`);
    });

    test('over a slow link the loading line shows before the module has come', async () => {
      // 400 kbit/s.
      const slow = await serveSiteOverLink({ bytesPerSecond: 50000 });
      const page = await openPage(browser, null, { width: 800, height: 600 });
      try {
        await page.goto(slow.url);
        assert.equal(await page.$eval('#message', (e) => !e.hidden && e.textContent), 'C:\\>INTRO\nLoading...');
        await page.screenshot({ path: join(shots, `loading-${name}.png`) });
        const painted = await page.evaluate(() => {
          const paint = performance.getEntriesByName('first-contentful-paint')[0];
          const script = performance.getEntriesByType('resource').find((r) => r.name.endsWith('bbsintro.js'));
          return { paint: paint.startTime, script: script.responseEnd };
        });
        assert.ok(painted.paint < painted.script, `painted at ${painted.paint} ms, the script came at ${painted.script} ms`);
        await waitForStatus(page, 's => s.state === "start"', 30000);
        assert.equal(await page.$eval('#message', (e) => e.hidden), true);
      } finally {
        await page.close();
        slow.stop();
      }
    });

    for (const [what, missing, says] of [
      ['the module', ['bbsintro.js'], /Could not load bbsintro\.js\.\nCheck the connection and reload the page\./],
      ['its wasm', ['bbsintro.wasm'], /Could not load bbsintro\.wasm\.\nCheck the connection and reload the page\./],
      ['a server (opened from a file)', null, /has to come from a web server.*\n.*python3 -m http\.server/],
    ]) {
      test(`without ${what} the page says what to do`, async () => {
        const broken = missing && await serveSiteOverLink({ missing });
        const page = await openPage(browser, null, { width: 800, height: 600 });
        try {
          await page.goto(broken ? broken.url : pathToFileURL(join(sitePath, 'index.html')).href);
          const { state } = await waitForStatus(page, 's => s.state === "error" || s.state === "start"');
          // Firefox runs the page from a file.
          if (!broken && state === 'start' && name === 'firefox') return;
          assert.equal(state, 'error');
          assert.match(await page.$eval('#message', (e) => !e.hidden && e.textContent), says);
        } finally {
          await page.close();
          broken?.stop();
        }
      });
    }

    const packs = [['other.zip', {}], ...Object.entries(kPictureForms).map(([form, differs]) => [`${form}.zip`, differs])];
    for (const [pack, differs] of packs) {
      test(`a pack from ?content= plays frame for frame and sample for sample as the program plays it: ${pack}`,
           { skip: differs[name] }, async () => {
        // From a moment of the picture scene, whose frames and sound the page records.
        const keys = 'f200:space,f700:space', t = 1.5;
        const native = runNative(programPath, keys, [], ['--content', join(packSite, pack)]);
        const served = await serveSiteOverLink({ site: packSite });
        const page = await openPage(browser, `${served.url}?content=${pack}&keys=${keys}&t=${t}&record`);
        try {
          await startShow(page);
          const { moment } = await waitForStatus(page, 's => s.moment.soundSha && s.moment.frames.length > 20', 60000);
          assert.deepEqual(page.errors, []);
          const expected = await native;
          const frames = new Map(expected.frames.map(({ number, sha }) => [number, sha]));
          const differing = moment.frames.filter(({ number, sha }) => frames.get(number) !== sha);
          assert.deepEqual(differing.map((f) => f.number), [], 'frames that are not the program\'s');
          const from = t * kRate * 2;
          assert.equal(moment.soundSha, sha256(expected.sound.subarray(from, from + 2 * kRate)),
                       'the first second of sound is not the program\'s');
        } finally {
          await page.close();
          served.stop();
        }
      });
    }
  });
}
