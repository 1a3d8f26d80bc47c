// The site as a visitor gets it: served by `python3 -m http.server` on
// 127.0.0.1, opened in Debian's Chromium (lib/chromium.mjs).
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join } from 'node:path';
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

// Serves the site as a slow or broken link would: each file at
// `bytesPerSecond` and the files named in `missing` not at all (404).
// Resolves to { url, stop }.
export function serveSiteOverLink({ site = sitePath, bytesPerSecond = Infinity, missing = [] } = {}) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
    let body;
    try {
      if (missing.includes(name) || name.includes('/')) throw new Error('missing');
      body = readFileSync(join(site, name));
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(name)] || 'application/octet-stream',
                              'Content-Length': body.length });
    // A tenth of a second's worth at a time.
    const chunk = Number.isFinite(bytesPerSecond) ? Math.max(1, Math.round(bytesPerSecond / 10)) : body.length;
    for (let at = 0; at < body.length && !response.destroyed; at += chunk) {
      response.write(body.subarray(at, at + chunk));
      if (at + chunk < body.length) await new Promise((resolve) => setTimeout(resolve, 100));
    }
    response.end();
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => { server.closeAllConnections(); server.close(); },
  })));
}
