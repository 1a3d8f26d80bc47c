// The native program's headless run of a key script: every frame's picture
// and the whole sound, as hashes, and the sound itself.
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng } from './png.mjs';

export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The samples of a 16-bit PCM WAV file.
export function wavSamples(file) {
  for (let offset = 12; offset + 8 <= file.length; ) {
    const length = file.readUInt32LE(offset + 4);
    if (file.toString('latin1', offset, offset + 4) === 'data') {
      return file.subarray(offset + 8, offset + 8 + length);
    }
    offset += 8 + length + (length & 1);
  }
  throw new Error('no data chunk');
}

function exitCode(program, args) {
  return new Promise((resolve, reject) => {
    const run = spawn(program, args, { stdio: 'ignore' });
    run.on('error', reject);
    run.on('exit', (code) => resolve(code));
  });
}

// Runs `bbsintro --headless`; `keep` names frames whose pictures to keep,
// `more` is more options (--content PACK).
export async function runNative(program, script, keep = [], more = []) {
  const dir = mkdtempSync(join(tmpdir(), 'bbsintro-native-'));
  try {
    const args = ['--headless', '--png', join(dir, 'png'), '--wav', join(dir, 'show.wav'), ...more];
    if (script) args.push('--keys', script);
    const code = await exitCode(program, args);
    const frames = [];
    const pictures = new Map();
    for (const name of readdirSync(join(dir, 'png')).sort()) {
      const number = Number(name.slice(0, -4));
      const png = decodePng(readFileSync(join(dir, 'png', name)));
      frames.push({ number, sha: sha256(png.rgb) });
      if (keep.includes(number)) pictures.set(number, png);
    }
    const samples = wavSamples(readFileSync(join(dir, 'show.wav')));
    return { code, frames, samples: samples.length / 2, soundSha: sha256(samples), sound: samples, pictures };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// One frame of a headless run without keys, its picture at width x height.
export async function runNativeShot(program, width, height, number) {
  const dir = mkdtempSync(join(tmpdir(), 'bbsintro-shot-'));
  try {
    // The picture scene waits for a key: the run gives up (code 3) after the frame.
    const seconds = (number + 5) / 70;
    await exitCode(program, ['--headless', '--max-seconds', String(seconds), '--shots', `${width}x${height}`,
                             '--png', join(dir, 'png')]);
    return decodePng(readFileSync(join(dir, 'png', `${String(number).padStart(6, '0')}.png`)));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
