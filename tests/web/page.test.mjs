// The site in Chromium as a visitor meets it: start screen, the show live with
// its sound, keys, the break button, the credits and playing again; and the
// picture: the native frames' pixels, sharp, 4:3 and centred at any size.
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { runNative, runNativeShot, sha256 } from './lib/native.mjs';
import { decodePng } from './lib/png.mjs';
import { openBrowser, openPage, programPath, serveSite, sitePath, waitForStatus } from './lib/site.mjs';

const shots = process.env.BBSINTRO_SCREENSHOTS || join(sitePath, '..', 'screenshots');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const status = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.bbsintro)));

// How often the picture changed over 1.2 s, looked at every 20 ms, and how
// many different pictures it showed: a prompt's cursor turns on and off every
// 8 frames of the VGA (114 ms).
function changesOfPicture(page) {
  return page.$eval('#picture', async (canvas) => {
    const looks = new Set();
    let last = null, changes = 0;
    for (const end = performance.now() + 1200; performance.now() < end;) {
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let hash = 0;
      for (let i = 0; i < data.length; i += 4) hash = (hash * 31 + data[i] + (data[i + 1] << 8)) | 0;
      if (last !== null && hash !== last) ++changes;
      looks.add(last = hash);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    return { changes, looks: looks.size };
  });
}

let server, browser;
before(async () => {
  server = await serveSite();
  browser = await openBrowser();
  mkdirSync(shots, { recursive: true });
});
after(async () => {
  await browser?.close();
  server?.stop();
});

async function startLive(width = 1280, height = 720) {
  const page = await openPage(browser, server.url, width, height);
  await waitForStatus(page, 's => s.state === "start"');
  await page.keyboard.press('Space');
  await waitForStatus(page, 's => s.state === "running" && s.framesDrawn > 0');
  return page;
}

describe('the site', () => {
  test('is a page, one module and its wasm, together under 350 KB, and fetches nothing else', async () => {
    // The pack module is fetched only for a content pack; make.html is the maker page.
    assert.deepEqual(readdirSync(sitePath).sort(), ['bbsintro-pack.js', 'bbsintro-pack.wasm', 'bbsintro.js',
                                                    'bbsintro.wasm', 'icon.svg', 'index.html', 'make.html',
                                                    'make.js', 'manifest.webmanifest', 'preview.png']);
    const size = statSync(join(sitePath, 'bbsintro.js')).size + statSync(join(sitePath, 'bbsintro.wasm')).size;
    assert.ok(size < 350_000, `${size} bytes`);
    const page = await browser.newPage();
    const requests = [];
    page.on('request', (url) => requests.push(url));
    await page.goto(server.url);
    await waitForStatus(page, 's => s.state === "start"');
    await page.close();
    const names = new Set(requests.filter((url) => !url.startsWith('blob:') && !url.startsWith('data:')));
    // The icon and the manifest the browser may fetch when it likes.
    for (const name of ['icon.svg', 'manifest.webmanifest']) names.delete(server.url + name);
    assert.deepEqual([...names].sort(), ['', 'bbsintro.js', 'bbsintro.wasm'].map((n) => server.url + n));
  });

  test('tells a link preview its title, description and picture, and the browser its icon and manifest', async () => {
    const page = await openPage(browser, server.url);
    const head = await page.evaluate(() => {
      const meta = (key) => document.querySelector(`meta[property="${key}"], meta[name="${key}"]`)?.content;
      const link = (rel) => document.querySelector(`link[rel="${rel}"]`)?.href;
      return { title: document.title, description: meta('description'), ogTitle: meta('og:title'),
               ogImage: new URL(meta('og:image'), location.href).href, width: meta('og:image:width'),
               height: meta('og:image:height'), icon: link('icon'), manifest: link('manifest') };
    });
    const { errors, data } = await page.send('Page.getAppManifest', {});
    await page.close();
    assert.ok(head.title && head.description && head.ogTitle, JSON.stringify(head));
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    const icon = new URL(manifest.icons[0].src, head.manifest).href;
    for (const [url, type] of [[head.ogImage, 'image/png'], [head.icon, 'image/svg+xml'], [icon, 'image/svg+xml']]) {
      const response = await fetch(url);
      assert.equal(response.status, 200, url);
      assert.equal(response.headers.get('content-type'), type, url);
    }
    // The preview: a frame of the picture scene at the size the page says,
    // the native program's at that size.
    const png = decodePng(Buffer.from(await (await fetch(head.ogImage)).arrayBuffer()));
    assert.deepEqual([png.width, png.height], [Number(head.width), Number(head.height)]);
    const native = await runNativeShot(programPath, png.width, png.height, 150);
    assert.equal(sha256(png.rgb), sha256(native.rgb), 'not frame 150 of the picture scene');
  });

  test('shows its start screen, and a key starts the show', async (t) => {
    const page = await openPage(browser, server.url);
    const ready = await waitForStatus(page, 's => s.state === "start"');
    assert.equal(ready.framesDrawn, 0);
    // The prompt on the screen, in the text mode's grey: a few lines of it.
    await sleep(200);
    const rows = await page.$eval('#picture', (canvas) => {
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      const lit = new Set();
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] > 0x80 && data[i] === data[i + 1] && data[i] === data[i + 2]) {
          lit.add(Math.floor(i / 4 / canvas.width));
        }
      }
      return lit.size / canvas.height;
    });
    assert.ok(rows > 0.05 && rows < 0.2, `${rows} of the rows lit`);
    // The cursor blinks: about ten changes, between two pictures.
    const blinking = await changesOfPicture(page);
    assert.ok(blinking.changes >= 4 && blinking.changes <= 12 && blinking.looks === 2, JSON.stringify(blinking));
    await page.screenshot({ path: join(shots, 'start-screen.png') });
    const pressed = await page.evaluate(() => performance.now());
    await page.keyboard.press('KeyX');
    const running = await waitForStatus(page, 's => s.framesDrawn > 0');
    t.diagnostic(`start screen ready ${Math.round(await page.evaluate(() =>
      performance.getEntriesByType('navigation')[0].loadEventEnd))} ms after opening; ` +
      `first frame ${Math.round(running.firstFrameAt - pressed)} ms after the key, ` +
      `${Math.round(running.firstFrameAt)} ms after opening`);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// Real-time sound on a shared machine: a burst of load elsewhere can starve
// the speaker once, a page that cannot keep up fails every time.
async function inOneOfThree(t, check) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await check();
    } catch (error) {
      if (attempt === 3 || !(error instanceof assert.AssertionError)) throw error;
      t.diagnostic(`attempt ${attempt}: ${error.message}`);
    }
  }
}

describe('live', () => {
  test('the speaker plays the show at 48 kHz without a gap for ten seconds, one frame a refresh', (t) => inOneOfThree(t, async () => {
    const page = await startLive();
    const first = await status(page);
    const t0 = await page.evaluate(() => performance.now());
    await sleep(10000);
    const last = await status(page);
    const seconds = (await page.evaluate(() => performance.now()) - t0) / 1000;
    await page.close();
    assert.equal(last.audio.rate, 48000);
    const rate = (last.audio.played - first.audio.played) / seconds;
    t.diagnostic(`${Math.round(rate)} samples/s, ${last.audio.underruns} underruns, ` +
                 `${Math.round((last.framesDrawn - first.framesDrawn) / seconds)} frames/s drawn`);
    assert.ok(Math.abs(rate - 48000) < 48000 * 0.1, `${rate} samples a second`);
    assert.equal(last.audio.underruns, 0);
    assert.ok(last.audio.peak > 0.05, 'the music is heard');
    // Headless Chromium draws at 60 Hz: the show's frames follow it.
    const frames = last.frame - first.frame, drawn = last.framesDrawn - first.framesDrawn;
    assert.ok(Math.abs(frames - drawn) <= drawn * 0.05, `${frames} frames, ${drawn} drawn`);
    assert.ok(drawn / seconds > 20 && drawn / seconds < 75, `${drawn / seconds} a second`);
  }));

  test('a tab in the background stops drawing, while the sound and the show go on', (t) => inOneOfThree(t, async () => {
    const page = await startLive();
    let other;
    try {
      await sleep(1000);
      other = await browser.newPage();
      await other.bringToFront();
      const hidden = await status(page);
      await sleep(3000);
      const later = await status(page);
      assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
      assert.ok(later.framesDrawn - hidden.framesDrawn <= 1, 'drawn in the background');
      const seconds = (later.audio.played - hidden.audio.played) / 48000;
      assert.ok(seconds > 2.5, `${seconds} s of sound played`);
      assert.equal(later.audio.underruns, 0);
      await page.bringToFront();
      await other.close();
      other = undefined;
      const back = await waitForStatus(page, (`s => s.framesDrawn > ${later.framesDrawn}`));
      // The show's frames went on at the display's rate meanwhile.
      assert.ok(back.frame - hidden.frame > 2.5 * 50, `${back.frame - hidden.frame} frames later`);
    } finally {
      if (other) await other.close();
      await page.close();
    }
  }));

  test('without a way to sound, the show runs on the wall clock', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.evaluateOnNewDocument(() => { delete window.AudioContext; });
    await page.goto(server.url);
    await waitForStatus(page, 's => s.state === "start"');
    await page.keyboard.press('Space');
    const first = await waitForStatus(page, 's => s.framesDrawn > 0');
    const t0 = await page.evaluate(() => performance.now());
    await sleep(2000);
    const later = await status(page);
    const elapsed = (await page.evaluate(() => performance.now()) - t0) / 1000;
    await page.close();
    assert.equal(later.state, 'running');
    const seconds = (later.audio.made - first.audio.made) / 48000;
    assert.ok(Math.abs(seconds - elapsed) < 0.2 * elapsed, `the timer moved ${seconds} s on in ${elapsed} s`);
    assert.ok(later.frame - first.frame > 0.75 * 50 * elapsed, `${later.frame - first.frame} frames`);
  });

  test('keys leave the scenes, the credits stay, play again restarts', async () => {
    const page = await startLive();
    assert.equal((await status(page)).width, 320);
    await sleep(1500);
    await page.keyboard.press('Space');
    await waitForStatus(page, 's => s.width === 720');
    await sleep(2000);
    await page.keyboard.press('ArrowDown');
    const ended = await waitForStatus(page, 's => s.state === "ended"');
    assert.equal(ended.code, 0);
    await sleep(1500);
    const held = await status(page);
    assert.equal(held.state, 'ended');
    assert.equal(held.width, 720);
    const lit = await page.$eval('#picture', (canvas) => {
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      let count = 0;
      for (let i = 0; i < data.length; i += 4) count += data[i] + data[i + 1] + data[i + 2] > 0;
      return count;
    });
    assert.ok(lit > 1000, 'the credits are on the page');
    assert.equal(await page.$eval('#again', (e) => e.hidden), false);
    assert.equal(await page.$eval('#break', (e) => e.hidden), true);
    await page.click('#again');
    const again = await waitForStatus(page, 's => s.state === "running" && s.width === 320');
    assert.equal(again.code, null);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('keys the browser keeps are left to it, the others go to the show', async () => {
    const page = await startLive();
    const cases = [
      [{ code: 'F5', key: 'F5' }, false], [{ code: 'F11', key: 'F11' }, false],
      [{ code: 'Tab', key: 'Tab' }, false], [{ code: 'KeyR', key: 'r', ctrlKey: true }, false],
      [{ code: 'KeyW', key: 'w', ctrlKey: true }, false],
      [{ code: 'Space', key: ' ' }, true], [{ code: 'KeyA', key: 'a' }, true],
      [{ code: 'F1', key: 'F1' }, true], [{ code: 'ArrowLeft', key: 'ArrowLeft' }, true],
    ];
    for (const [init, taken] of cases) {
      const prevented = await page.evaluate((init) => {
        const e = new KeyboardEvent('keydown', { ...init, cancelable: true });
        window.dispatchEvent(e);
        return e.defaultPrevented;
      }, init);
      assert.equal(prevented, taken, JSON.stringify(init));
    }
    await page.close();
  });

  test('a control reached by Tab takes Enter and Space, the show does not', async () => {
    const page = await startLive();
    for (const key of ['Enter', 'Space']) {
      await page.evaluate(() => document.getElementById('pause').focus());
      const before = await page.evaluate(() => window.bbsintro.paused);
      await page.keyboard.press(key);
      await waitForStatus(page, `s => s.paused === ${!before}`, 5000);
    }
    await page.evaluate(() => document.getElementById('make').focus());
    await page.keyboard.press('Enter');
    await page.waitForFunction('location.pathname.endsWith("/make.html")', { timeout: 10000 });
    await page.close();
  });

  test('the button and Alt+Enter toggle full screen', async () => {
    const page = await startLive();
    const full = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.click('#full');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await full(), false);
    assert.equal((await status(page)).state, 'running');
    await page.close();
  });

  for (const [name, stop] of [
    ['the break button ends the show with the break exit', (page) => page.click('#break')],
    ['Ctrl+Pause ends the show with the break exit', async (page) => {
      await page.keyboard.down('Control');
      await page.keyboard.press('Pause');
      await page.keyboard.up('Control');
    }],
  ]) {
    test(name, async () => {
      const page = await startLive();
      await sleep(1000);
      await stop(page);
      const ended = await waitForStatus(page, 's => s.state === "ended"');
      assert.equal(ended.code, 255);
      // Back at the DOS prompt, its cursor blinking.
      const blinking = await changesOfPicture(page);
      assert.ok(blinking.changes >= 4 && blinking.changes <= 12 && blinking.looks === 2, JSON.stringify(blinking));
      await page.close();
    });
  }
});

// Moments of one key script: the picture scene, the logo scene, the credits.
const kKeys = 'f200:space,f700:space';
const moments = [
  { name: 'picture', stop: 150 },
  { name: 'logo', stop: 500 },
  { name: 'credits', stop: 0 },
];

describe('the picture', () => {
  let native;
  before(async () => { native = await runNative(programPath, kKeys); });

  for (const { name, stop } of moments) {
    test(`${name}: the native frame, 4:3, sharp and centred at two page sizes`, async () => {
      const number = stop || native.frames.at(-1).number;
      for (const [width, height] of [[1920, 1080], [1000, 1300]]) {
        const url = `${server.url}?keys=${kKeys}${stop ? `&stop=${stop}` : ''}`;
        const page = await openPage(browser, url, width, height);
        const done = await waitForStatus(page, `s => s.state === "${stop ? 'stopped' : 'ended'}"`);
        assert.equal(done.frame, number);
        await sleep(100);
        await page.screenshot({ path: join(shots, `${name}-${width}x${height}.png`) });
        const look = await page.evaluate(() => {
          const source = window.bbsintro.frameCanvas;
          const frame = source.getContext('2d').getImageData(0, 0, source.width, source.height);
          const rgb = new Uint8Array(source.width * source.height * 3);
          for (let i = 0, j = 0; i < frame.data.length; i += 4) {
            rgb[j++] = frame.data[i]; rgb[j++] = frame.data[i + 1]; rgb[j++] = frame.data[i + 2];
          }
          const screen = document.getElementById('picture');
          const box = screen.getBoundingClientRect();
          const shown = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height);
          // Sharp: where a frame pixel covers two screen pixels or more, a
          // quarter of it in from its sides the screen shows its own colour,
          // not a mix with its neighbours.
          let mixed = 0, looked = 0;
          const sx = screen.width / source.width, sy = screen.height / source.height;
          for (let y = 0; sx >= 2 && sy >= 2 && y < source.height; y += 3) {
            for (let x = 0; x < source.width; ++x) {
              const at = (y * source.width + x) * 4;
              for (const fx of [0.25, 0.75]) {
                const px = Math.floor((x + fx) * sx), py = Math.floor((y + 0.5) * sy);
                const on = (py * screen.width + px) * 4;
                const off = Math.max(...[0, 1, 2].map((c) => Math.abs(shown.data[on + c] - frame.data[at + c])));
                mixed += off > 8;
                ++looked;
              }
            }
          }
          return { rgb: Array.from(rgb), box: [box.left, box.top, box.width, box.height],
                   mixed: looked ? mixed / looked : null };
        });
        await page.close();
        assert.equal(sha256(Buffer.from(look.rgb)), native.frames.find((f) => f.number === number).sha,
                     `frame ${number} at ${width}x${height}`);
        const [left, top, w, h] = look.box;
        assert.ok(Math.abs(w / h - 4 / 3) < 0.01, `${w}x${h} is not 4:3`);
        assert.ok(Math.abs(left - (width - w) / 2) <= 1 && Math.abs(top - (height - h) / 2) <= 1,
                  `not centred: ${look.box}`);
        assert.ok(Math.max(w / width, h / height) > 0.99, 'fills the page one way');
        if (look.mixed !== null) {
          assert.ok(look.mixed < 0.02, `${(look.mixed * 100).toFixed(1)}% of frame pixels blurred`);
        }
      }
    });
  }
});
