// Debian's Chromium and Firefox ESR driven by puppeteer-core (Firefox
// through WebDriver BiDi), for what a visitor does the same in both.
import puppeteer from 'puppeteer-core';

export const browsers = (process.env.BBSINTRO_BROWSERS || 'chromium,firefox').split(',').filter(Boolean);

// `env` is the browser's environment: where its sound goes.
export function launchBrowser(name, env = process.env) {
  if (name === 'firefox') {
    return puppeteer.launch({ browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
                              headless: true, env });
  }
  const args = (process.env.CHROMIUM_FLAGS || '').split(' ').filter(Boolean);
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Sound on: the tests listen to what reaches the sound server.
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, env,
                            args, ignoreDefaultArgs: ['--mute-audio'] });
}

// A page of the given size, its errors collected.
export async function openPage(browser, url, viewport = { width: 1280, height: 720 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  if (url) await page.goto(url);
  return page;
}

// The page's status, window.bbsintro, without what does not serialise.
export const status = (page) => page.evaluate(() => JSON.parse(JSON.stringify({ ...window.bbsintro, frameCanvas: 0 })));

export async function waitForStatus(page, test, timeout = 30000) {
  await page.waitForFunction(`window.bbsintro && (${test})(window.bbsintro)`, { timeout, polling: 50 });
  return status(page);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
