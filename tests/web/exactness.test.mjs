// The same key script gives the same frames and the same samples in the
// site's module, under node and in Chromium, as `bbsintro --headless`.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { loadModule, runEmulated } from './lib/module.mjs';
import { runNative } from './lib/native.mjs';
import { openBrowser, openPage, programPath, serveSite, sitePath, waitForStatus } from './lib/site.mjs';

const scripts = [
  { name: 'both scenes left by keys, to the credits', keys: 'f200:space,f700:space', code: 0 },
  { name: 'Ctrl-Break in the picture scene', keys: '2s:ctrl-break', code: 255 },
  { name: 'extended keys (an arrow, a function key)', keys: 'f150:up,6.5s:f10', code: 0 },
  { name: 'Ctrl-Break in the logo scene after a letter', keys: '1.25s:q,5s:ctrl-break', code: 255 },
];

// Each script's native run, started at once and shared by both checks.
const native = new Map(scripts.map(({ keys }) => [keys, runNative(programPath, keys)]));

function assertSameRun(actual, expected, code) {
  assert.equal(actual.code, code);
  assert.equal(expected.code, code);
  assert.equal(actual.frames.length, expected.frames.length, 'number of frames');
  const differing = actual.frames.findIndex((frame, i) =>
    frame.number !== expected.frames[i].number || frame.sha !== expected.frames[i].sha);
  assert.equal(differing, -1, `frame ${expected.frames[differing]?.number} differs`);
  assert.equal(actual.samples, expected.samples, 'number of samples');
  assert.equal(actual.soundSha, expected.soundSha, 'the samples differ');
}

describe('under node', () => {
  let module;
  before(async () => { module = await loadModule(sitePath); });
  for (const { name, keys, code } of scripts) {
    test(name, async () => assertSameRun(runEmulated(module, keys), await native.get(keys), code));
  }
  test('a bad key script is refused with the headless message', () => {
    assert.throws(() => runEmulated(module, '3s:nokey'), /unknown key 'nokey'/);
  });
});

describe('in Chromium', () => {
  let server, browser;
  before(async () => {
    server = await serveSite();
    browser = await openBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });
  test('every frame drawn by its changed rows alone is its whole redraw, at 1280 x 960', async () => {
    const { keys } = scripts[0];
    const page = await openPage(browser, `${server.url}?rows&keys=${encodeURIComponent(keys)}`, 1280, 960);
    const status = await waitForStatus(page, 's => s.state === "ended"', 240000);
    await page.close();
    assert.deepEqual(page.errors, []);
    const frames = (await native.get(keys)).frames;
    assert.equal(status.staleRows.length, frames.length, 'frames drawn');
    const stale = status.staleRows.map((rows, i) => ({ frame: frames[i].number, rows })).filter((f) => f.rows);
    assert.deepEqual(stale.slice(0, 5), [], `${stale.length} frames with rows left from before`);
  });

  for (const { name, keys, code } of scripts) {
    test(name, async () => {
      const page = await openPage(browser, `${server.url}?record&keys=${encodeURIComponent(keys)}`);
      const status = await waitForStatus(page, 's => s.run', 240000);
      await page.close();
      assert.deepEqual(page.errors, []);
      assertSameRun(status.run, await native.get(keys), code);
    });
  }
});
