// A PulseAudio sound server of the test's own (Debian's pulseaudio, as the
// user the tests run as) with one null sink, "speaker", at 48 kHz mono:
// what a browser plays to it is recorded from its monitor as 16-bit samples.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const kRate = 48000;

export async function startSoundServer() {
  const dir = mkdtempSync(join(tmpdir(), 'bbsintro-pulse-'));
  const socket = join(dir, 'native');
  // Its own home and runtime folders: nothing of a desktop's sound setup.
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir,
                PULSE_SERVER: `unix:${socket}` };
  const server = spawn('pulseaudio', [
    '--daemonize=no', '-n', '--exit-idle-time=-1', '--disallow-exit', '--use-pid-file=no',
    '--log-target=stderr', `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
    `--load=module-null-sink sink_name=speaker rate=${kRate} channels=1`,
  ], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  server.stderr.on('data', (data) => { log = (log + data).slice(-4000); });
  const gone = new Promise((resolve) => server.on('exit', resolve));
  for (let tries = 0; ; tries++) {
    if (spawnSync('pactl', ['info'], { env }).status === 0) break;
    if (tries === 100 || server.exitCode !== null) {
      server.kill();
      throw new Error(`pulseaudio did not start: ${log}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return {
    env,
    // Records until the returned function is called; it resolves to the samples.
    record() {
      const parec = spawn('parec', ['--device=speaker.monitor', '--format=s16le', `--rate=${kRate}`,
                                    '--channels=1', '--latency-msec=20'], { env, stdio: ['ignore', 'pipe', 'ignore'] });
      const chunks = [];
      parec.stdout.on('data', (data) => chunks.push(data));
      const ended = new Promise((resolve) => parec.on('exit', resolve));
      return async () => {
        parec.kill();
        await ended;
        const bytes = Buffer.concat(chunks);
        return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length >> 1);
      };
    },
    async stop() {
      server.kill();
      await gone;
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// The largest magnitude among the samples.
export function peak(samples, from = 0, to = samples.length) {
  let most = 0;
  for (let i = from; i < Math.min(to, samples.length); ++i) most = Math.max(most, Math.abs(samples[i]));
  return most;
}
