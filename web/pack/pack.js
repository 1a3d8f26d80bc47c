// Content packs on the page, after the pack module's own code: a zip (from
// the site, ?content=URL, or dropped) or files dropped on the page, handed to
// the module file by file. The module judges every name and size by the
// program's rules; this only walks the zip's directory and inflates an entry
// (DecompressionStream), never past the bytes the module allows, and has the
// browser decode the picture. What comes out is the show's items, as bytes
// for the show's module, or the problems as the program tells them.

let packModule = null;

const kItemFolders = ['texts', 'scene', 'logos', 'songs'];

function withString(module, text, use) {
  const bytes = new TextEncoder().encode(text + '\0');
  return withBytes(module, bytes, use);
}

function cString(module, at) {
  const bytes = module.HEAPU8;
  let end = at;
  while (bytes[end]) ++end;
  return new TextDecoder().decode(bytes.subarray(at, end));
}

// A zip's directory, as its end record and central headers tell it.
function zipDirectory(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  // The end record lies in the last 64 KiB and 22 bytes, after any comment.
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 65535); --at) {
    if (view.getUint32(at, true) === 0x06054b50) {
      end = at;
      break;
    }
  }
  if (end < 0) throw new Error('no end of central directory found');
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  if (count === 0xffff || at === 0xffffffff) throw new Error('a zip64 archive, which the page does not read');
  const entries = [];
  for (let i = 0; i < count; ++i) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) {
      throw new Error('the central directory is damaged');
    }
    const flags = view.getUint16(at + 8, true);
    const nameLength = view.getUint16(at + 28, true);
    const skip = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    if (at + 46 + skip > bytes.length) throw new Error('the central directory is damaged');
    const name = bytes.subarray(at + 46, at + 46 + nameLength);
    entries.push({
      // Names are UTF-8 when the entry says so, else code page 437, whose
      // letters a pack's names keep to.
      name: new TextDecoder(flags & 0x800 ? 'utf-8' : 'latin1').decode(name),
      encrypted: (flags & 1) !== 0,
      method: view.getUint16(at + 10, true),
      packed: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      local: view.getUint32(at + 42, true),
    });
    at += 46 + skip;
  }
  return { view, entries };
}

// At most `most` bytes of an entry's data, inflated if it is deflated.
async function zipEntryBytes(bytes, view, entry, most) {
  const local = entry.local;
  if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) {
    throw new Error('its local header is missing');
  }
  const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
  if (start + entry.packed > bytes.length) throw new Error('its data runs past the end of the zip');
  const data = bytes.subarray(start, start + entry.packed);
  if (entry.method === 0) return data.subarray(0, most);
  if (entry.method !== 8) throw new Error(`compression method ${entry.method} is not supported`);
  try {
    return await inflate(data, 'deflate-raw', most);
  } catch (error) {
    throw new Error('its data does not inflate');
  }
}

// At most `most` bytes of what `data` inflates to, in `format` (a zip
// entry's raw deflate, or the zlib stream of a PNG).
async function inflate(data, format, most) {
  const reader = new Blob([data]).stream().pipeThrough(new DecompressionStream(format)).getReader();
  const out = new Uint8Array(most);
  let length = 0;
  try {
    while (length < most) {
      const { done, value } = await reader.read();
      if (done) break;
      const n = Math.min(value.length, most - length);
      out.set(value.subarray(0, n), length);
      length += n;
    }
  } finally {
    reader.cancel().catch(() => {});
  }
  return out.subarray(0, length);
}

function withBytes(module, bytes, use) {
  const at = module._malloc(Math.max(1, bytes.length));
  module.HEAPU8.set(bytes, at);
  try {
    return use(at);
  } finally {
    module._free(at);
  }
}

function giveEntryBytes(module, bytes) {
  withBytes(module, bytes, (at) => module._bbs_pack_entry_bytes(at, bytes.length));
}

async function gatherZip(module, bytes) {
  if (!module._bbs_pack_begin(bytes.length)) return;
  let directory;
  try {
    directory = zipDirectory(bytes);
  } catch (error) {
    withString(module, error.message, (at) => module._bbs_pack_not_a_zip(at));
    return;
  }
  for (const entry of directory.entries) {
    const most = withString(module, entry.name, (at) =>
      module._bbs_pack_entry(at, entry.size, entry.encrypted ? 1 : 0, 0));
    if (most === -2) break;
    if (most < 0) continue;
    try {
      giveEntryBytes(module, await zipEntryBytes(bytes, directory.view, entry, most));
    } catch (error) {
      withString(module, error.message, (at) => module._bbs_pack_entry_damaged(at));
    }
  }
}

// Files by their names inside the pack, or alone (`alone`: put in their
// item's folder); `deep`, the folders too deep to hold items.
async function gatherFiles(module, files, deep) {
  module._bbs_pack_begin(-1);
  for (const name of deep) withString(module, name, (at) => module._bbs_pack_folder_too_deep(at));
  for (const { name, file, alone } of files) {
    const most = withString(module, name, (at) => module._bbs_pack_entry(at, file.size, 0, alone ? 1 : 0));
    if (most === -2) break;
    if (most < 0) continue;
    try {
      giveEntryBytes(module, new Uint8Array(await file.slice(0, most).arrayBuffer()));
    } catch (error) {
      withString(module, 'cannot read the file', (at) => module._bbs_pack_entry_damaged(at));
    }
  }
}

// The browser's decoding of a PNG the module asks it to decode: RGBA as the
// file holds it, no colour management, the colour of a pixel kept whatever
// its alpha. Copied out of a VideoFrame of the bitmap, which keeps them as
// the bitmap has them in Chromium and Firefox (Firefox's ImageDecoder
// multiplies colours by alpha whatever it is told); a canvas keeps them
// multiplied too, so it serves only where the browser has no VideoFrame.
async function decodePicture(bytes) {
  const options = { premultiplyAlpha: 'none', colorSpaceConversion: 'none' };
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), options);
  try {
    if (typeof VideoFrame !== 'undefined') {
      const frame = new VideoFrame(bitmap, { timestamp: 0 });
      try {
        const { format, visibleRect: { width, height } } = frame;
        if (['RGBA', 'RGBX', 'BGRA', 'BGRX'].includes(format)) {
          const data = new Uint8Array(width * height * 4);
          await frame.copyTo(data);
          for (let i = 0; i < data.length; i += 4) {
            if (format[0] === 'B') [data[i], data[i + 2]] = [data[i + 2], data[i]];
            if (format[3] === 'X') data[i + 3] = 255;
          }
          return { width, height, data };
        }
      } finally {
        frame.close();
      }
    }
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    return context.getImageData(0, 0, canvas.width, canvas.height);
  } finally {
    bitmap.close();
  }
}

// After gathering: the picture decoded, the items read, ours where the pack
// has none. { problems, items }: the problems as the program tells them,
// empty when the pack plays, and the items for the show's module.
async function readGathered(module, where) {
  const count = module._bbs_pack_gathered();
  const sizeAt = module._malloc(8);
  const size = () => module.HEAP32[sizeAt >> 2];
  try {
    for (let i = 0; i < count; ++i) {
      const data = module._bbs_pack_indexed_data(i, sizeAt, sizeAt + 4);
      if (data) {
        const deflated = module.HEAPU8.slice(data, data + size());
        try {
          const rows = await inflate(deflated, 'deflate', module.HEAP32[(sizeAt >> 2) + 1] + 1);
          withBytes(module, rows, (at) => module._bbs_pack_indexed_inflated(i, at, rows.length));
        } catch (error) {
          // Not inflated: the module tells the PNG is damaged.
        }
      }
      const at = module._bbs_pack_picture_file(i, sizeAt);
      if (!at) continue;
      const bytes = module.HEAPU8.slice(at, at + size());
      try {
        const image = await decodePicture(bytes);
        withBytes(module, image.data, (rgba) =>
          module._bbs_pack_picture_decoded(i, image.width, image.height, rgba));
      } catch (error) {
        // Not decoded: the module tells the PNG is damaged.
      }
    }
    const problems = withString(module, where, (w) => cString(module, module._bbs_pack_read(w)));
    const at = module._bbs_pack_items(sizeAt);
    return { problems, items: problems ? null : module.HEAPU8.slice(at, at + size()) };
  } finally {
    module._free(sizeAt);
  }
}

async function theModule() {
  if (!packModule) packModule = await createBbsintroPack();
  return packModule;
}

// ?content=URL: a zip on the same site.
export async function packFromUrl(url) {
  const module = await theModule();
  const where = decodeURIComponent(new URL(url, location.href).pathname.split('/').pop() || url);
  let bytes;
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`the site answered ${response.status} ${response.statusText}`);
    bytes = new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    return { problems: `1 problem:\n${where}: cannot fetch the pack: ${error.message}\n`, items: null };
  }
  await gatherZip(module, bytes);
  return readGathered(module, where);
}

// What was dropped on the page (its entries, taken while the drop event
// lasted, and its files): a zip, a folder, or single files. A folder alone
// that is none of the items' folders is the pack, and its name is where its
// problems are; it is walked as the program walks one, no deeper than items lie.
export async function packFromDrop(entries, dropped) {
  const module = await theModule();
  const files = [], deep = [];
  const walk = async (entry, path, depth) => {
    if (entry.isFile) {
      const file = await new Promise((ok, fail) => entry.file(ok, fail));
      files.push({ name: path + entry.name, file, alone: !path && !where });
    } else if (entry.isDirectory) {
      if (depth > 0) {
        deep.push(path + entry.name);
        return;
      }
      await walkIn(entry, path + entry.name + '/', depth + 1);
    }
  };
  const walkIn = async (folder, path, depth) => {
    const reader = folder.createReader();
    for (;;) {
      const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
      if (!batch.length) break;
      for (const child of batch) await walk(child, path, depth);
    }
  };
  let where = '';
  if (entries.length && entries.every(Boolean)) {
    const [only] = entries;
    if (entries.length === 1 && only.isDirectory && !kItemFolders.includes(only.name)) {
      where = only.name;
      await walkIn(only, '', 0);
    } else {
      for (const entry of entries) await walk(entry, '', 0);
    }
  } else {
    for (const file of dropped) files.push({ name: file.name, file });
  }
  // A zip dropped on its own, not one in a folder.
  if (files.length === 1 && files[0].alone !== false && /\.zip$/i.test(files[0].name)) {
    await gatherZip(module, new Uint8Array(await files[0].file.arrayBuffer()));
    return readGathered(module, files[0].name);
  }
  return packFromFiles(files, where, deep);
}

// Files ({ name, file, alone }) by their names inside the pack, or by their
// names alone (`alone`, or without it a name without a folder: they go to
// their items' folders); `where` comes before the files' names in problems,
// and `deep` names folders too deep to hold items.
export async function packFromFiles(files, where = '', deep = []) {
  const module = await theModule();
  for (const file of files) file.alone ??= !file.name.includes('/');
  await gatherFiles(module, files, deep);
  return readGathered(module, where);
}

// The show's module (`show`) is given the items of a pack read by the
// function named `how` (packFromUrl, packFromDrop, packFromFiles), for its shows from now
// on; or the page shows the pack's problems in the DOS prompt's look, the
// program's lines between two prompts, and says so in `status`. False then.
// `status.packProblems` is the last pack's problems, empty once one plays.
export async function usePack(show, status, how, ...args) {
  const { problems, items } = await readers[how](...args);
  const message = document.getElementById('message');
  message.hidden = !problems;
  status.packProblems = problems;
  if (problems) {
    status.state = 'refused';
    message.textContent = 'C:\\>INTRO\nThe content pack cannot play.\n\n' + problems + '\nC:\\>';
    return false;
  }
  withBytes(show, items, (at) => show._bbs_items_use(at, items.length));
  return true;
}

const readers = { packFromUrl, packFromDrop, packFromFiles };
