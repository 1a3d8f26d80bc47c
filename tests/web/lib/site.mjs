// The site as a visitor gets it: served by `python3 -m http.server` on
// 127.0.0.1, opened in Debian's Chromium (lib/chromium.mjs).
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from './chromium.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
export const sitePath = process.env.BBSINTRO_SITE || join(repo, 'build-web', 'site');
export const programPath = process.env.BBSINTRO_PROGRAM || join(repo, 'build', 'host', 'bbsintro');

// Serves the site on a free port; resolves to { url, stop }.
export function serveSite(site = sitePath) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                     '--directory', site], { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    server.stdout.on('data', (data) => {
      seen += data;
      const port = /port (\d+)/.exec(seen);
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() });
    });
    server.stderr.resume();
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${seen}`)));
  });
}

export function openBrowser() {
  const args = ['--headless=new', '--mute-audio', ...(process.env.CHROMIUM_FLAGS || '').split(' ').filter(Boolean)];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
}

// A page of the given CSS size, with console errors collected.
export async function openPage(browser, url, width = 1280, height = 720) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error));
  page.on('console', ({ type, text }) => {
    if (type === 'error') page.errors.push(text);
  });
  await page.goto(url);
  return page;
}

// Waits until the page's status satisfies `test` (a function of window.bbsintro).
export async function waitForStatus(page, test, timeout = 60000) {
  await page.waitForFunction(`window.bbsintro && (${test})(window.bbsintro)`,
                             { timeout, polling: 50 });
  return page.evaluate(() => JSON.parse(JSON.stringify(window.bbsintro)));
}
