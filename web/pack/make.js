// The maker page: the fields and choosers become a content pack, read by the
// pack module as the page reads one; its problems are listed, a pack without
// any plays in the preview (the site's own page, in a frame), and the pack
// or a ready site that plays it can be downloaded as zips.
import { packFromFiles } from './bbsintro-pack.js';

// The site's files a ready site holds; its page is told to play pack.zip.
// Our preview picture is left out: it shows our intro, not yours.
const kSiteFiles = ['bbsintro.js', 'bbsintro.wasm', 'bbsintro-pack.js', 'bbsintro-pack.wasm', 'icon.svg',
                    'manifest.webmanifest'];
const kPackName = 'pack.zip';
// How long typing rests before the preview starts again.
const kPreviewDelayMs = 600;

const status = { state: 'empty', problems: '', previewed: 0 };
window.bbsintroMaker = status;

// The pack's files, { name, file }, of what is filled in and chosen.
function packFiles(form) {
  const files = [];
  for (const field of form.elements) {
    if (field.type === 'file') {
      const chosen = field.files[0];
      if (!chosen) continue;
      // A logo's form is its file's ending.
      const name = field.name.includes('.') ? field.name : field.name + chosen.name.slice(chosen.name.lastIndexOf('.')).toLowerCase();
      files.push({ name, file: chosen });
    } else if ((field.tagName === 'TEXTAREA' || field.type === 'text') && field.value !== '') {
      files.push({ name: field.name, file: new Blob([field.value]) });
    }
  }
  return files;
}

// CRC-32 as zip files keep it.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A zip of stored entries: [{ name, bytes }] to a Blob.
function zipOf(entries) {
  const parts = [], central = [];
  let offset = 0;
  for (const { name, bytes } of entries) {
    const nameBytes = new TextEncoder().encode(name);
    // The fields a local header (from 4) and a central one (from 6) share.
    const header = (size, signature, at) => {
      const view = new DataView(new ArrayBuffer(size + nameBytes.length));
      view.setUint32(0, signature, true);
      view.setUint16(at, 20, true);  // version needed
      view.setUint16(at + 2, 0x800, true);  // the name is UTF-8
      view.setUint16(at + 8, 33, true);  // 1 January 1980, DOS's first day
      view.setUint32(at + 10, crc32(bytes), true);
      view.setUint32(at + 14, bytes.length, true);
      view.setUint32(at + 18, bytes.length, true);
      view.setUint16(at + 22, nameBytes.length, true);
      new Uint8Array(view.buffer).set(nameBytes, size);
      return view;
    };
    const local = header(30, 0x04034b50, 4);
    const entry = header(46, 0x02014b50, 6);
    entry.setUint16(4, 20, true);  // made by
    entry.setUint32(42, offset, true);
    central.push(entry.buffer);
    parts.push(local.buffer, bytes);
    offset += local.byteLength + bytes.length;
  }
  const size = central.reduce((sum, part) => sum + part.byteLength, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, entries.length, true);
  end.setUint16(10, entries.length, true);
  end.setUint32(12, size, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, end.buffer], { type: 'application/zip' });
}

async function packZip(files) {
  return zipOf(await Promise.all(files.map(async ({ name, file }) =>
    ({ name, bytes: new Uint8Array(await file.arrayBuffer()) }))));
}

// The site's files as this site has them, its page playing pack.zip.
async function siteZip(files) {
  const fetched = async (name) => {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  };
  const page = new TextDecoder().decode(await fetched('index.html'))
    .replace('<html lang="en">', `<html lang="en" data-content="${kPackName}">`)
    .replace(/<meta (property|name)="(og|twitter):(image|card)[^>]*>\n/g, '')
    // It has no maker page.
    .replace(/ *<a id="make"[^\n]*\n/, '');
  const entries = [{ name: 'index.html', bytes: new TextEncoder().encode(page) }];
  for (const name of kSiteFiles) entries.push({ name, bytes: await fetched(name) });
  entries.push({ name: kPackName, bytes: new Uint8Array(await (await packZip(files)).arrayBuffer()) });
  return zipOf(entries);
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The preview page once it listens for a pack.
async function previewReady(frame) {
  for (;;) {
    const shown = frame.contentWindow && frame.contentWindow.bbsintro;
    if (shown && ['start', 'running', 'ended', 'refused'].includes(shown.state)) return frame.contentWindow;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function run() {
  const form = document.getElementById('pack');
  const frame = document.getElementById('show');
  const problemsList = document.getElementById('problems');
  const buttons = [document.getElementById('download-pack'), document.getElementById('download-site')];
  let timer = 0, round = 0;

  const check = async () => {
    const mine = ++round;
    const files = packFiles(form);
    const { problems } = await packFromFiles(files.map((file) => ({ ...file })));
    if (mine !== round) return;
    status.problems = problemsList.textContent = problems;
    status.state = problems ? 'problems' : 'ready';
    for (const button of buttons) button.disabled = Boolean(problems);
    if (problems) return;
    (await previewReady(frame)).postMessage(files, location.origin);
    status.previewed++;
  };
  const changed = (delay) => {
    status.state = 'checking';
    clearTimeout(timer);
    timer = setTimeout(check, delay);
  };
  form.addEventListener('input', () => changed(kPreviewDelayMs));
  form.addEventListener('change', () => changed(0));
  buttons[0].addEventListener('click', async () => download(await packZip(packFiles(form)), 'intro-pack.zip'));
  buttons[1].addEventListener('click', async () => download(await siteZip(packFiles(form)), 'intro-site.zip'));
  status.packZip = async () => packZip(packFiles(form));
  status.siteZip = async () => siteZip(packFiles(form));
  status.state = 'empty';
}

run();
