// Content packs on the page: a pack from ?content= plays frame for frame and
// sample for sample as `bbsintro --headless --content PACK` plays it, and a
// broken pack shows the problems `bbsintro --check-content` prints.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { runNative, sha256 } from './lib/native.mjs';
import { openBrowser, openPage, programPath, serveSite, sitePath, waitForStatus } from './lib/site.mjs';

const otherContent = join(dirname(fileURLToPath(import.meta.url)), '..', 'resources', 'other_content');
const ourScene = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'resources', 'scene');
const keys = 'f200:space,f700:space';

// A zip of `files` (name: bytes or text), deflated as zip tools make them.
function writeZip(path, files) {
  const listing = Object.entries(files).map(([name, data]) =>
    [name, Buffer.from(data).toString('base64')]);
  execFileSync('python3', ['-c', `
import base64, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in json.loads(sys.argv[2]):
        z.writestr(name, base64.b64decode(data))
`, path, JSON.stringify(listing)]);
}

// Our picture with its rows filtered each of PNG's five ways in turn, as
// encoders do (ours leaves every row unfiltered).
function refilteredPicture() {
  return execFileSync('python3', ['-c', `
import struct, sys, zlib
png = open(sys.argv[1], 'rb').read()
chunks, at = [], 8
while at < len(png):
    n, = struct.unpack('>I', png[at:at + 4])
    chunks.append((png[at + 4:at + 8], png[at + 8:at + 8 + n]))
    at += 12 + n
width, height = struct.unpack('>II', chunks[0][1][:8])
raw = zlib.decompress(b''.join(data for kind, data in chunks if kind == b'IDAT'))
rows = [raw[y * (width + 1) + 1:(y + 1) * (width + 1)] for y in range(height)]
assert all(raw[y * (width + 1)] == 0 for y in range(height))
def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c
out = b''
for y, row in enumerate(rows):
    kind, above = y % 5, rows[y - 1] if y else bytes(width)
    def predicted(x):
        a, b, c = row[x - 1] if x else 0, above[x], above[x - 1] if x else 0
        return [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
    out += bytes([kind]) + bytes((row[x] - predicted(x)) & 255 for x in range(width))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
body = b''.join(chunk(k, d) for k, d in chunks if k not in (b'IDAT', b'IEND'))
sys.stdout.buffer.write(png[:8] + body + chunk(b'IDAT', zlib.compress(out)) + chunk(b'IEND', b''))
`, join(ourScene, 'scene_picture.png')]);
}

function otherContentFiles() {
  const names = ['texts/credit_line.txt', 'texts/scroll_message_1.txt', 'texts/scroll_message_2.txt',
                 'texts/scroll_message_3.txt', 'texts/title_line.txt', 'scene/scene_picture.png',
                 'logos/logo_screen_a.ans', 'logos/logo_screen_b.ans', 'songs/song_one.hsc'];
  return Object.fromEntries(names.map((name) => [name, readFileSync(join(otherContent, name))]));
}

// What --check-content says of the pack's problems, run where the pack lies
// so that its lines name it as the page does.
function checkContentProblems(dir, pack) {
  const run = spawnSync(programPath, ['--check-content', pack], { cwd: dir, encoding: 'utf8' });
  assert.equal(run.status, 2, run.stdout + run.stderr);
  return run.stdout.slice(run.stdout.indexOf('\n\n') + 2);
}

// Broken packs: each a rule the program tells.
const broken = [
  { name: 'a misspelt file name', files: { 'texts/scroll_mesage_1.txt': 'Hello there\n' } },
  { name: 'a character code page 437 lacks', files: { 'texts/title_line.txt': 'Snow \u2603 BBS\n' } },
  { name: 'a message too long and a credit line with a line break',
    files: { 'texts/scroll_message_2.txt': 'x'.repeat(300), 'texts/credit_line.txt': 'one\ntwo\n' } },
  { name: 'a picture of the wrong size', files: { 'scene/scene_picture.png':
      readFileSync(join(sitePath, 'preview.png')) } },
  { name: 'a damaged picture', files: { 'scene/scene_picture.png':
      readFileSync(join(otherContent, 'scene', 'scene_picture.png')).subarray(0, 400) } },
  { name: 'a song that is no HSC module', files: { 'songs/song_two.hsc': 'not a song' } },
  { name: 'a name leading outside the pack', files: { '../texts/title_line.txt': 'Out\n' } },
];

let dir, server, browser;
before(async () => {
  // The site with the packs beside it: the same site, as ?content= wants.
  dir = mkdtempSync(join(tmpdir(), 'bbsintro-packs-'));
  cpSync(sitePath, dir, { recursive: true });
  writeZip(join(dir, 'other.zip'), otherContentFiles());
  // Our picture in the built-in form, its pixels the palette's entries, with
  // a palette of other colours (red and blue swapped).
  const palette = readFileSync(join(ourScene, 'scene_palette.txt'), 'utf8')
    .replace(/^(\s*\d+)\s+(\d+)\s+(\d+)\s+(\d+)/gm, '$1 $4 $3 $2');
  writeZip(join(dir, 'indexed.zip'), { 'scene/scene_picture.png': refilteredPicture(),
                                       'scene/scene_palette.txt': palette });
  broken.forEach(({ files }, i) => writeZip(join(dir, `broken${i}.zip`), files));
  writeFileSync(join(dir, 'not-a-zip.zip'), 'PK but not really');
  server = await serveSite(dir);
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
  server?.stop();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

describe('?content=', () => {
  for (const pack of ['other.zip', 'indexed.zip']) {
  test(`plays a pack frame for frame and sample for sample as the program does: ${pack}`, async () => {
    const native = runNative(programPath, keys, [], ['--content', join(dir, pack)]);
    const page = await openPage(browser, `${server.url}?content=${pack}&record&keys=${encodeURIComponent(keys)}`);
    const { run } = await waitForStatus(page, 's => s.run', 240000);
    await page.close();
    assert.deepEqual(page.errors, []);
    const expected = await native;
    assert.equal(run.code, 0);
    assert.equal(expected.code, 0);
    assert.equal(run.frames.length, expected.frames.length, 'number of frames');
    const differing = run.frames.findIndex((frame, i) =>
      frame.number !== expected.frames[i].number || frame.sha !== expected.frames[i].sha);
    assert.equal(differing, -1, `frame ${expected.frames[differing]?.number} differs`);
    assert.equal(run.samples, expected.samples, 'number of samples');
    assert.equal(run.soundSha, expected.soundSha, 'the samples differ');
  });
  }

  test('the picture in the built-in form keeps its pixels and takes the pack\'s palette', async () => {
    const [theirs, ours] = await Promise.all([runNative(programPath, keys, [], ['--content', join(dir, 'indexed.zip')]),
                                              runNative(programPath, keys)]);
    const differ = theirs.frames.filter((frame, i) => frame.sha !== ours.frames[i].sha).length;
    assert.ok(differ > 100, `${differ} frames differ from ours`);
  });

  for (const [i, { name }] of broken.entries()) {
    test(`shows the program's problems: ${name}`, async () => {
      const page = await openPage(browser, `${server.url}?content=broken${i}.zip`);
      const status = await waitForStatus(page, 's => s.state === "refused"');
      const shown = await page.$eval('#message', (message) => message.hidden ? '' : message.textContent);
      await page.close();
      const expected = checkContentProblems(dir, `broken${i}.zip`);
      assert.equal(status.packProblems, expected);
      assert.ok(shown.includes(expected), shown);
      assert.equal(status.framesDrawn, 0);
    });
  }

  test('a file that is no zip is refused with its reason', async () => {
    const page = await openPage(browser, `${server.url}?content=not-a-zip.zip`);
    const status = await waitForStatus(page, 's => s.state === "refused"');
    await page.close();
    assert.match(status.packProblems, /^1 problem:\nnot-a-zip\.zip: not a zip file, or a damaged one: /);
    assert.match(checkContentProblems(dir, 'not-a-zip.zip'),
                 /^1 problem:\nnot-a-zip\.zip: not a zip file, or a damaged one: /);
  });
});

describe('the maker page', () => {
  // Fills the maker's fields and choosers with `files` (name: bytes) and
  // waits until it has checked them.
  async function fill(page, files) {
    await page.waitForFunction('window.bbsintroMaker && window.bbsintroMaker.state === "empty"');
    await page.evaluate((given) => {
      const form = document.getElementById('pack');
      for (const [name, base64] of Object.entries(given)) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const field = [...form.elements].find((f) => name.startsWith(f.name));
        if (field.type === 'file') {
          const chosen = new DataTransfer();
          chosen.items.add(new File([bytes], name.split('/').pop()));
          field.files = chosen.files;
        } else {
          field.value = new TextDecoder().decode(bytes).replace(/\n$/, '');
        }
      }
      form.dispatchEvent(new Event('change'));
    }, Object.fromEntries(Object.entries(files).map(([name, data]) => [name, Buffer.from(data).toString('base64')])));
    await page.waitForFunction('window.bbsintroMaker.state === "ready" || window.bbsintroMaker.state === "problems"');
    return page.evaluate(() => ({ ...window.bbsintroMaker }));
  }

  const zipFrom = async (page, which) => Buffer.from(await page.evaluate(async (name) => {
    const bytes = new Uint8Array(await (await window.bbsintroMaker[name]()).arrayBuffer());
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  }, which), 'base64');

  test('its ready site plays the pack when served, frame for frame as the program does', async () => {
    const page = await openPage(browser, `${server.url}make.html`);
    const made = await fill(page, otherContentFiles());
    assert.equal(made.problems, '');
    await page.waitForFunction('window.bbsintroMaker.previewed > 0');
    const preview = await page.evaluate(() => document.getElementById('show').contentWindow.bbsintro.state);
    assert.equal(preview, 'start');
    const site = mkdtempSync(join(tmpdir(), 'bbsintro-made-'));
    writeFileSync(join(site, 'site.zip'), await zipFrom(page, 'siteZip'));
    await page.close();
    assert.deepEqual(page.errors, []);
    execFileSync('python3', ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])',
                             join(site, 'site.zip'), join(site, 'www')]);
    // It has no maker page, and no link to one.
    assert.ok(!readFileSync(join(site, 'www', 'index.html'), 'utf8').includes('make.html'));
    const made_server = await serveSite(join(site, 'www'));
    try {
      const native = runNative(programPath, keys, [], ['--content', join(site, 'www', 'pack.zip')]);
      const shown = await openPage(browser, `${made_server.url}?record&keys=${encodeURIComponent(keys)}`);
      const { run } = await waitForStatus(shown, 's => s.run', 240000);
      await shown.close();
      assert.deepEqual(shown.errors, []);
      const expected = await native;
      assert.equal(run.frames.length, expected.frames.length, 'number of frames');
      const differing = run.frames.findIndex((frame, i) => frame.sha !== expected.frames[i].sha);
      assert.equal(differing, -1, `frame ${expected.frames[differing]?.number} differs`);
      assert.equal(run.soundSha, expected.soundSha, 'the samples differ');
      // Not our intro: the pack's frames are not those of our own show.
      const ours = await runNative(programPath, keys);
      assert.notEqual(expected.frames.map((f) => f.sha).join(), ours.frames.map((f) => f.sha).join());
    } finally {
      made_server.stop();
      rmSync(site, { recursive: true, force: true });
    }
  });

  test('the site\'s page links to it, beside the picture where the page has room; the preview has no link', async () => {
    for (const [width, height] of [[1280, 720], [390, 844]]) {
      const page = await openPage(browser, server.url, width, height);
      await waitForStatus(page, 's => s.state === "start"');
      const over = await page.evaluate(() => {
        const a = document.getElementById('make').getBoundingClientRect();
        const b = document.getElementById('screen').getBoundingClientRect();
        return a.width === 0 || (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom);
      });
      assert.equal(over, false, `at ${width} x ${height} the link is over the picture or not shown`);
      await page.click('#make');
      await page.waitForFunction('window.bbsintroMaker && window.bbsintroMaker.state === "empty"');
      const preview = await page.evaluate(async () => {
        const frame = document.getElementById('show');
        while (!frame.contentWindow.bbsintro) await new Promise((resolve) => setTimeout(resolve, 50));
        return frame.contentDocument.getElementById('make').hidden;
      });
      await page.close();
      assert.deepEqual(page.errors, []);
      assert.equal(preview, true, 'the preview links to the maker page');
    }
  });

  test('lists the problems the program finds in its pack', async () => {
    const page = await openPage(browser, `${server.url}make.html`);
    const made = await fill(page, { 'texts/title_line.txt': 'Snow \u2603 BBS',
                                    'logos/logo_screen_a.ans': readFileSync(join(otherContent, 'songs', 'song_one.hsc')) });
    writeFileSync(join(dir, 'made.zip'), await zipFrom(page, 'packZip'));
    await page.close();
    assert.equal(made.state, 'problems');
    assert.equal(made.problems, checkContentProblems(dir, 'made.zip').replaceAll('made.zip/', ''));
  });
});

describe('a drop on the page', () => {
  // Drops files (paths) on the page as a file manager would.
  async function drop(page, paths) {
    const data = { items: [], files: paths, dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await page.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
    }
  }

  // Each a drop (`files`, or the folders in `dropped`) and the pack
  // --check-content is run on for the same problems: the zip of `pack`, or
  // the dropped folder itself.
  const drops = [
    { name: 'a file alone goes to its item\'s folder', files: { 'title_line.txt': 'Snow \u2603 BBS\n' },
      pack: { 'texts/title_line.txt': 'Snow \u2603 BBS\n' } },
    { name: 'files alone, one of them no item', files: { 'LOGO_SCREEN_A.ANS': 'x'.repeat(3000), 'notes.txt': 'hi' },
      pack: { 'logos/LOGO_SCREEN_A.ANS': 'x'.repeat(3000), 'notes.txt': 'hi' } },
    { name: 'a folder, walked no deeper than items lie',
      files: { 'my pack/texts/title_line.txt': 'Snow \u2603 BBS\n', 'my pack/texts/scroll_mesage_1.txt': 'Hi\n',
               'my pack/notes/old/readme.txt': 'hi', 'my pack/songs/song_two.hsc': 'not a song',
               'my pack/title_line.txt': 'Hi\n' },
      dropped: ['my pack'] },
    { name: 'a folder\'s file too large, named once', files: { 'my pack/texts/credit_line.txt': 'x'.repeat(1100000) },
      dropped: ['my pack'] },
    { name: 'a folder holding a zip', files: { 'my pack/other.zip': 'PK' }, dropped: ['my pack'] },
    { name: 'an item\'s folder alone', files: { 'texts/title_line.txt': 'Snow \u2603 BBS\n' }, dropped: ['texts'],
      pack: { 'texts/title_line.txt': 'Snow \u2603 BBS\n' } },
  ];
  for (const { name, files, dropped = Object.keys(files), pack } of drops) {
    test(`shows the program's problems: ${name}`, async () => {
      const here = mkdtempSync(join(tmpdir(), 'bbsintro-drop-'));
      try {
        for (const [file, text] of Object.entries(files)) {
          mkdirSync(dirname(join(here, file)), { recursive: true });
          writeFileSync(join(here, file), text);
        }
        if (pack) writeZip(join(here, 'pack.zip'), pack);
        const page = await openPage(browser, server.url);
        await waitForStatus(page, 's => s.state === "start"');
        await drop(page, dropped.map((file) => join(here, file)));
        const status = await waitForStatus(page, 's => s.state === "refused"');
        await page.close();
        assert.equal(status.packProblems, pack ? checkContentProblems(here, 'pack.zip').replaceAll('pack.zip/', '')
                                               : checkContentProblems(here, dropped[0]));
      } finally {
        rmSync(here, { recursive: true, force: true });
      }
    });
  }

  // The moment `t` s into the page's show from the program's run `native`:
  // the page's frames from there on and its first second of sound are the
  // program's, and not those of our own show.
  async function assertProgramFrom(status, native, t) {
    const expected = await native;
    const frames = new Map(expected.frames.map(({ number, sha }) => [number, sha]));
    const differing = status.moment.frames.filter(({ number, sha }) => frames.get(number) !== sha);
    assert.deepEqual(differing.map((f) => f.number), [], 'frames that are not the program\'s');
    const from = t * 48000 * 2;
    assert.equal(status.moment.soundSha, sha256(expected.sound.subarray(from, from + 2 * 48000)),
                 'the first second of sound is not the program\'s');
    const ours = new Map((await runNative(programPath, keys)).frames.map(({ number, sha }) => [number, sha]));
    assert.ok(status.moment.frames.some(({ number, sha }) => ours.get(number) !== sha), 'our own frames');
  }
  const momentUrl = (t, more = '') => `${server.url}?keys=${encodeURIComponent(keys)}&t=${t}&record${more}`;
  const recorded = (page) => waitForStatus(page, 's => s.moment?.soundSha && s.moment.frames.length > 20', 120000);

  test('a folder plays frame for frame and sample for sample as the program plays it', async () => {
    const t = 1.5;
    const native = runNative(programPath, keys, [], ['--content', otherContent]);
    const page = await openPage(browser, momentUrl(t));
    await waitForStatus(page, 's => s.state === "start"');
    await drop(page, [otherContent]);
    await waitForStatus(page, 's => s.packProblems === ""');
    await page.keyboard.press('Space');
    const status = await recorded(page);
    await page.close();
    assert.deepEqual(page.errors, []);
    await assertProgramFrom(status, native, t);
  });

  test('after ?content= was refused, its problems stay until a dropped pack plays, frame for frame as the program does', async () => {
    const t = 1.5;
    const native = runNative(programPath, keys, [], ['--content', join(dir, 'other.zip')]);
    const page = await openPage(browser, momentUrl(t, '&content=broken0.zip'));
    const refused = await waitForStatus(page, 's => s.state === "refused"');
    // Neither a key nor a click starts our show over them.
    await page.keyboard.press('Space');
    await page.click('#picture');
    const shown = await page.$eval('#message', (message) => message.hidden ? '' : message.textContent);
    const still = await page.evaluate(() => window.bbsintro.state);
    assert.ok(shown.includes(refused.packProblems), shown);
    assert.equal(still, 'refused');
    await drop(page, [join(dir, 'other.zip')]);
    await waitForStatus(page, 's => s.state === "start"');
    await page.keyboard.press('Space');
    const status = await recorded(page);
    const hidden = await page.$eval('#message', (message) => message.hidden);
    await page.close();
    assert.deepEqual(page.errors, []);
    assert.equal(hidden, true);
    await assertProgramFrom(status, native, t);
  });

  test('a key pressed while a dropped pack is read starts the show once, with the pack', async () => {
    const t = 1.5;
    const native = runNative(programPath, keys, [], ['--content', join(dir, 'other.zip')]);
    const page = await openPage(browser, momentUrl(t));
    await waitForStatus(page, 's => s.state === "start"');
    await drop(page, [join(dir, 'other.zip')]);
    await page.keyboard.press('Space');
    const status = await recorded(page);
    await page.close();
    assert.deepEqual(page.errors, []);
    await assertProgramFrom(status, native, t);
  });

  test('a zip dropped while the show runs breaks it off and starts it again with the pack', async () => {
    const page = await openPage(browser, server.url);
    await waitForStatus(page, 's => s.state === "start"');
    await page.keyboard.press('Space');
    await waitForStatus(page, 's => s.state === "running" && s.framesDrawn > 0');
    await drop(page, [join(dir, 'broken0.zip')]);
    const refused = await waitForStatus(page, 's => s.state === "refused"');
    assert.equal(refused.packProblems, checkContentProblems(dir, 'broken0.zip'));
    assert.equal(refused.code, 255);
    await drop(page, [join(dir, 'other.zip')]);
    // Running again, its message put away.
    await waitForStatus(page, 's => s.state === "running" && s.code === null');
    const hidden = await page.$eval('#message', (message) => message.hidden);
    await page.close();
    assert.deepEqual(page.errors, []);
    assert.equal(hidden, true);
  });
});
