// Debian's Chromium driven over the DevTools protocol on its debugging pipe:
// commands go to its fd 3, replies and events come from its fd 4, each JSON
// message ended by a NUL byte. Just what the web tests use: pages, scripts in
// them, keys and clicks as a visitor makes them, screenshots, page sizes.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// What a headless browser for tests does without: background traffic, first
// run screens, throttled timers of pages out of view.
const kQuiet = [
  '--disable-background-networking', '--disable-background-timer-throttling',
  '--disable-backgrounding-occluded-windows', '--disable-renderer-backgrounding',
  '--disable-breakpad', '--disable-client-side-phishing-detection',
  '--disable-component-extensions-with-background-pages', '--disable-component-update',
  '--disable-default-apps', '--disable-dev-shm-usage', '--disable-extensions',
  '--disable-field-trial-config', '--disable-hang-monitor', '--disable-ipc-flooding-protection',
  '--disable-popup-blocking', '--disable-prompt-on-repost', '--disable-sync',
  '--disable-search-engine-choice-screen', '--force-color-profile=srgb', '--metrics-recording-only',
  '--no-first-run', '--password-store=basic', '--use-mock-keychain', '--hide-scrollbars',
  '--disable-features=Translate,MediaRouter,OptimizationHints',
];

export async function launch({ executablePath = '/usr/bin/chromium', args = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'bbsintro-chromium-'));
  const child = spawn(executablePath,
                      [...kQuiet, ...args, `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank'],
                      { stdio: ['ignore', 'pipe', 'pipe', 'pipe', 'pipe'] });
  const browser = new Browser(child, profile);
  await browser.send('Browser.getVersion');
  return browser;
}

class Browser {
  #child; #profile; #pending = new Map(); #sessions = new Map(); #nextId = 1; #log = ''; #gone;

  constructor(child, profile) {
    this.#child = child;
    this.#profile = profile;
    child.stdout.resume();
    child.stderr.on('data', (data) => { this.#log = (this.#log + data).slice(-4000); });
    let unread = Buffer.alloc(0);
    child.stdio[4].on('data', (data) => {
      unread = Buffer.concat([unread, data]);
      for (let end; (end = unread.indexOf(0)) >= 0; unread = unread.subarray(end + 1)) {
        this.#receive(JSON.parse(unread.toString('utf8', 0, end)));
      }
    });
    this.#gone = new Promise((resolve) => child.on('exit', (code, signal) => {
      const error = new Error(`Chromium ended (${signal || code}): ${this.#log}`);
      for (const { reject } of this.#pending.values()) reject(error);
      this.#pending.clear();
      rmSync(this.#profile, { recursive: true, force: true });
      resolve();
    }));
    child.on('error', (error) => {
      for (const { reject } of this.#pending.values()) reject(error);
      this.#pending.clear();
    });
  }

  #receive(message) {
    if (message.id === undefined) {
      this.#sessions.get(message.sessionId)?.dispatch(message.method, message.params);
      return;
    }
    const call = this.#pending.get(message.id);
    this.#pending.delete(message.id);
    if (!call) return;
    if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
    else call.resolve(message.result);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.#nextId++;
    return new Promise((resolve, reject) => {
      if (this.#child.exitCode !== null || this.#child.signalCode !== null) {
        reject(new Error(`${method}: Chromium has ended`));
        return;
      }
      this.#pending.set(id, { resolve, reject, method });
      this.#child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    });
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    this.#sessions.set(sessionId, page);
    await Promise.all([page.send('Page.enable'), page.send('Runtime.enable'), page.send('Log.enable'),
                       page.send('Page.setLifecycleEventsEnabled', { enabled: true })]);
    return page;
  }

  forget(sessionId) { this.#sessions.delete(sessionId); }

  process() { return this.#child; }

  async close() {
    if (this.#child.exitCode === null && this.#child.signalCode === null) {
      this.send('Browser.close').catch(() => {});
      const stop = setTimeout(() => this.#child.kill('SIGKILL'), 10000);
      await this.#gone;
      clearTimeout(stop);
    }
  }
}

// The key values, codes and Windows key codes pages see, by the code's name.
const kKeys = (() => {
  const keys = {
    Space: { key: ' ', keyCode: 32, text: ' ' }, Enter: { key: 'Enter', keyCode: 13, text: '\r' },
    Tab: { key: 'Tab', keyCode: 9 }, Escape: { key: 'Escape', keyCode: 27 },
    Backspace: { key: 'Backspace', keyCode: 8 }, Pause: { key: 'Pause', keyCode: 19 },
    ScrollLock: { key: 'ScrollLock', keyCode: 145 },
    ArrowLeft: { key: 'ArrowLeft', keyCode: 37 }, ArrowUp: { key: 'ArrowUp', keyCode: 38 },
    ArrowRight: { key: 'ArrowRight', keyCode: 39 }, ArrowDown: { key: 'ArrowDown', keyCode: 40 },
    Shift: { key: 'Shift', keyCode: 16, code: 'ShiftLeft', location: 1, modifier: 8 },
    Control: { key: 'Control', keyCode: 17, code: 'ControlLeft', location: 1, modifier: 2 },
    Alt: { key: 'Alt', keyCode: 18, code: 'AltLeft', location: 1, modifier: 1 },
    Meta: { key: 'Meta', keyCode: 91, code: 'MetaLeft', location: 1, modifier: 4 },
  };
  for (let i = 0; i < 26; ++i) {
    const letter = String.fromCharCode(97 + i);
    keys[`Key${letter.toUpperCase()}`] = { key: letter, keyCode: 65 + i, text: letter };
  }
  for (let i = 0; i < 10; ++i) keys[`Digit${i}`] = { key: `${i}`, keyCode: 48 + i, text: `${i}` };
  for (let i = 1; i <= 12; ++i) keys[`F${i}`] = { key: `F${i}`, keyCode: 111 + i };
  return keys;
})();

class Keyboard {
  #page; #modifiers = 0;

  constructor(page) { this.#page = page; }

  #describe(name) {
    const known = kKeys[name];
    if (!known) throw new Error(`no such key: ${name}`);
    const shifted = this.#modifiers & 8 && /^[a-z]$/.test(known.key);
    // With Ctrl, Alt or Meta held a key types nothing.
    const text = this.#modifiers & ~8 ? '' : shifted ? known.text.toUpperCase() : known.text || '';
    return { key: shifted ? known.key.toUpperCase() : known.key, code: known.code || name,
             windowsVirtualKeyCode: known.keyCode, location: known.location || 0, text,
             unmodifiedText: text, modifier: known.modifier || 0 };
  }

  async down(name) {
    const { modifier, ...key } = this.#describe(name);
    this.#modifiers |= modifier;
    await this.#page.send('Input.dispatchKeyEvent',
                          { type: key.text ? 'keyDown' : 'rawKeyDown', modifiers: this.#modifiers, ...key });
  }

  async up(name) {
    const { modifier, key, code, windowsVirtualKeyCode, location } = this.#describe(name);
    this.#modifiers &= ~modifier;
    await this.#page.send('Input.dispatchKeyEvent',
                          { type: 'keyUp', modifiers: this.#modifiers, key, code, windowsVirtualKeyCode, location });
  }

  async press(name) {
    await this.down(name);
    await this.up(name);
  }
}

// A function and its arguments as an expression for the page.
const call = (fn, args) => `(${fn})(...${JSON.stringify(args)})`;

class Page {
  #browser; #targetId; #sessionId; #listeners = new Map(); #loads = new Set(); #loadWaiters = new Set();

  constructor(browser, targetId, sessionId) {
    this.#browser = browser;
    this.#targetId = targetId;
    this.#sessionId = sessionId;
    this.keyboard = new Keyboard(this);
  }

  send(method, params) { return this.#browser.send(method, params, this.#sessionId); }

  // Events: 'console' ({ type, text }), 'pageerror' (its text), 'request' (the URL).
  on(event, listener) {
    if (event === 'request' && !this.#listeners.has(event)) this.send('Network.enable').catch(() => {});
    this.#listeners.set(event, [...(this.#listeners.get(event) || []), listener]);
  }

  #emit(event, value) {
    for (const listener of this.#listeners.get(event) || []) listener(value);
  }

  dispatch(method, params) {
    switch (method) {
      case 'Page.lifecycleEvent':
        if (params.name !== 'load') break;
        this.#loads.add(params.loaderId);
        for (const waiter of this.#loadWaiters) waiter();
        break;
      case 'Runtime.consoleAPICalled':
        this.#emit('console', { type: params.type,
                                text: params.args.map((a) => a.value ?? a.description ?? a.unserializableValue ?? '')
                                        .join(' ') });
        break;
      case 'Log.entryAdded':
        if (params.entry.source !== 'worker') this.#emit('console', { type: params.entry.level, text: params.entry.text });
        break;
      case 'Runtime.exceptionThrown': {
        const details = params.exceptionDetails;
        this.#emit('pageerror', details.exception?.description || details.text);
        break;
      }
      case 'Network.requestWillBeSent':
        this.#emit('request', params.request.url);
        break;
    }
  }

  // Opens the URL and resolves once the page's load event has fired.
  async goto(url) {
    const { loaderId, errorText } = await this.send('Page.navigate', { url });
    if (errorText) throw new Error(`${url}: ${errorText}`);
    // The load may come before the reply to the navigation: it is kept.
    await new Promise((resolve) => {
      const waiter = () => {
        if (!this.#loads.has(loaderId)) return;
        this.#loadWaiters.delete(waiter);
        resolve();
      };
      this.#loadWaiters.add(waiter);
      waiter();
    });
  }

  // The value of an expression, or of a function called with JSON arguments,
  // awaited in the page; what it throws is thrown here.
  async evaluate(script, ...args) {
    const expression = typeof script === 'function' ? call(script, args) : script;
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) {
      throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
    }
    return result.value;
  }

  $eval(selector, fn) {
    return this.evaluate(`(() => {
      const element = document.querySelector(${JSON.stringify(selector)});
      if (!element) throw new Error('nothing matches ' + ${JSON.stringify(selector)});
      return (${fn})(element);
    })()`);
  }

  async evaluateOnNewDocument(fn) {
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source: call(fn, []) });
  }

  // Resolves once the expression or function is truthy, looking every
  // `polling` ms; fails after `timeout` ms.
  async waitForFunction(script, { timeout = 30000, polling = 50 } = {}) {
    const expression = typeof script === 'function' ? call(script, []) : script;
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited ${timeout} ms for ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, polling));
    }
  }

  // A left click in the middle of the element, as a mouse makes it.
  async click(selector) {
    const [x, y] = await this.$eval(selector, (element) => {
      element.scrollIntoView({ block: 'center', inline: 'center' });
      const box = element.getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height / 2];
    });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: 1, clickCount: 1 });
    }
  }

  async screenshot({ path }) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(path, Buffer.from(data, 'base64'));
  }

  async setViewport({ width, height }) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
  }

  async bringToFront() { await this.send('Page.bringToFront'); }

  async close() {
    await this.#browser.send('Target.closeTarget', { targetId: this.#targetId });
    this.#browser.forget(this.#sessionId);
  }
}
