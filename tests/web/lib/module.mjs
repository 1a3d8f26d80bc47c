// The site's module under node: the emulated show of a key script, every
// frame's picture and the whole sound, as hashes.
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { sha256 } from './native.mjs';

// The module is an ES module named .js, which node before 20.19 only loads as
// one under a .mjs name.
export async function loadModule(site) {
  const dir = mkdtempSync(join(tmpdir(), 'bbsintro-module-'));
  try {
    copyFileSync(join(site, 'bbsintro.js'), join(dir, 'bbsintro.mjs'));
    const { default: create } = await import(pathToFileURL(join(dir, 'bbsintro.mjs')).href);
    return await create({ wasmBinary: readFileSync(join(site, 'bbsintro.wasm')) });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function withString(module, text, use) {
  const bytes = new TextEncoder().encode(text + '\0');
  const at = module._malloc(bytes.length);
  module.HEAPU8.set(bytes, at);
  try {
    return use(at);
  } finally {
    module._free(at);
  }
}

function cString(module, at) {
  const end = module.HEAPU8.indexOf(0, at);
  return new TextDecoder().decode(module.HEAPU8.subarray(at, end));
}

// Runs the whole show; the module is fresh or has finished its last show.
export function runEmulated(module, script, maxSeconds = 600) {
  const frames = [];
  let code = null;
  module.bbsOnFrame = (picture, resume) => {
    const words = module.HEAP32.subarray(picture >> 2, (picture >> 2) + 5);
    const [width, height, number, , rgb] = words;
    frames.push({ number, sha: sha256(module.HEAPU8.subarray(rgb, rgb + width * height * 3)) });
    resume();
  };
  module.bbsOnEnd = (exitCode) => { code = exitCode; };
  const error = withString(module, script, (at) => module._bbs_emulated_start(at, maxSeconds));
  if (error) throw new Error(cString(module, error));
  if (code === null) throw new Error('the show did not end');
  const count = module._bbs_emulated_sample_count();
  const at = module._bbs_emulated_samples();
  const samples = Buffer.from(module.HEAPU8.buffer, at, count * 2);
  return { code, frames, samples: count, soundSha: sha256(samples) };
}
