
// The page around the module: a start screen, then the show in real time with
// its sound; or, with ?keys=SCRIPT, a headless key script on the emulated
// clock, frame by frame (&stop=N holds at frame N, &record hashes every frame
// and the sound). window.bbsintro tells how the page is doing.

const kSampleRate = 48000;
// Sound made ahead of what the speaker has played (85 ms): enough that a
// busy page, or a scene's setup, never leaves the speaker without. A machine
// so busy that the speaker ran dry gets more, up to 200 ms.
const kLeadSamples = 4096;
const kMostLeadSamples = 9600;

const kStartPrompt = 'C:\\>INTRO\n\nPress any key or click to start';

// The speaker, in the audio thread: plays the samples the page sends and
// tells it every few blocks how far it got, which is what moves the show's
// timer on.
function speaker() {
  class Speaker extends AudioWorkletProcessor {
    constructor() {
      super();
      this.queue = [];
      this.head = 0;
      this.played = 0;
      this.underruns = 0;
      this.blocks = 0;
      this.peak = 0;
      this.port.onmessage = (e) => this.queue.push(e.data);
    }
    process(inputs, outputs) {
      const out = outputs[0][0];
      let i = 0;
      while (i < out.length && this.queue.length) {
        const chunk = this.queue[0];
        const n = Math.min(out.length - i, chunk.length - this.head);
        out.set(chunk.subarray(this.head, this.head + n), i);
        for (let k = i; k < i + n; ++k) this.peak = Math.max(this.peak, Math.abs(out[k]));
        i += n;
        this.head += n;
        if (this.head === chunk.length) { this.queue.shift(); this.head = 0; }
      }
      if (i < out.length) {
        out.fill(0, i);
        if (this.played > 0) this.underruns++;
      }
      this.played += i;
      if (++this.blocks % 2 === 0) {
        this.port.postMessage({ played: this.played, underruns: this.underruns, peak: this.peak });
      }
      return true;
    }
  }
  registerProcessor('bbsintro-speaker', Speaker);
}
const kSpeaker = `(${speaker})();`;

// Where a FramePicture lies in the module's memory.
function readPicture(module, at) {
  const words = module.HEAP32.subarray(at >> 2, (at >> 2) + 5);
  return { width: words[0], height: words[1], number: words[2], rgba: words[3], rgb: words[4] };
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
  const bytes = module.HEAPU8;
  let end = at;
  while (bytes[end]) ++end;
  return new TextDecoder().decode(bytes.subarray(at, end));
}

// The picture on the page, scaled by the module as the window scales it:
// each frame pixel covers its exact share of the canvas and only the canvas
// pixels on a seam between two frame pixels mix them, so the picture is sharp
// at any size; the box keeps 4:3. Only the rows that changed are drawn.
class View {
  constructor(module, canvas) {
    this.module = module;
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    // The frame at its own size, kept only when asked for (its pixels to check).
    this.frame = document.createElement('canvas');
    this.keepFrame = false;
    this.shown = false;
    this.whole = true;
    new ResizeObserver(() => this.fit()).observe(canvas);
    this.fit();
  }

  fit() {
    const box = this.canvas.getBoundingClientRect();
    const width = Math.max(1, Math.round(box.width * devicePixelRatio));
    const height = Math.max(1, Math.round(box.height * devicePixelRatio));
    if (width === this.canvas.width && height === this.canvas.height) return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.whole = true;
    if (this.shown) this.present();
  }

  show(picture) {
    if (this.keepFrame) {
      const { width, height, rgba } = picture;
      this.frame.width = width;
      this.frame.height = height;
      const pixels = new Uint8ClampedArray(this.module.HEAPU8.buffer, rgba, width * height * 4);
      this.frame.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    }
    this.shown = true;
    this.present();
  }

  present() {
    const at = this.module._bbs_scaled(this.canvas.width, this.canvas.height, this.whole ? 1 : 0);
    if (!at) return;
    this.whole = false;
    const [width, height, first, end, rgba] = this.module.HEAP32.subarray(at >> 2, (at >> 2) + 5);
    if (end <= first) return;
    const pixels = new Uint8ClampedArray(this.module.HEAPU8.buffer, rgba, width * height * 4);
    this.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first, width, end - first);
  }
}

// How often the display refreshes, from the times of its last refreshes.
class RefreshMeter {
  constructor() { this.last = 0; this.gaps = []; }
  note(time) {
    if (this.last) {
      this.gaps.push(time - this.last);
      if (this.gaps.length > 31) this.gaps.shift();
    }
    this.last = time;
  }
  get period() {
    if (this.gaps.length < 3) return 1000 / 60;
    const sorted = [...this.gaps].sort((a, b) => a - b);
    return sorted[sorted.length >> 1];
  }
}

// Keys the browser keeps for itself.
function browserKey(e) {
  if (['F5', 'F11', 'F12', 'Tab'].includes(e.code)) return true;
  return (e.ctrlKey || e.metaKey) && ['KeyR', 'KeyW', 'KeyT', 'KeyN', 'KeyQ', 'Tab'].includes(e.code);
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}

async function runPage() {
  const $ = (id) => document.getElementById(id);
  const buttons = { stop: $('break'), again: $('again'), full: $('full') };
  const status = {
    state: 'loading', frame: 0, framesDrawn: 0, code: null, firstFrameAt: null,
    width: 0, height: 0, audio: { rate: 0, made: 0, played: 0, underruns: 0, peak: 0 },
  };
  window.bbsintro = status;

  const module = await createBbsintro();
  const view = new View(module, $('picture'));
  // The latest frame at its own size, for a look at its pixels.
  status.frameCanvas = view.frame;
  const refresh = new RefreshMeter();
  const params = new URLSearchParams(location.search);

  // A DOS prompt in the machine's text mode, its cursor blinking as the VGA's.
  const prompt = (text) => {
    withString(module, text, (at) => module._bbs_prompt(at, Math.floor(performance.now() * 0.070086)));
    view.shown = true;
    view.present();
  };
  const draw = (at) => {
    const picture = readPicture(module, at);
    view.show(picture);
    status.frame = picture.number;
    status.width = picture.width;
    status.height = picture.height;
    status.framesDrawn++;
    if (status.firstFrameAt === null) status.firstFrameAt = performance.now();
  };

  buttons.full.addEventListener('click', (e) => { e.currentTarget.blur(); toggleFullscreen(); });
  buttons.stop.addEventListener('click', (e) => { e.currentTarget.blur(); module._bbs_ctrl_break(); });
  const ended = (code) => {
    status.code = code;
    status.state = 'ended';
    buttons.stop.hidden = true;
    buttons.again.hidden = false;
  };

  if (params.has('keys')) {
    view.keepFrame = true;
    runEmulated(module, params, status, draw, ended, prompt);
    return;
  }

  // Live: the show in real time, its timer on the sound the speaker plays.
  let audio = null, speaker = null, start = 0, live = false, started = false;
  // Samples made when the show started: without a speaker, the wall clock
  // makes them from there.
  let madeAtStart = 0;
  const resume = () => {
    const wake = module.bbsResume;
    module.bbsResume = null;
    if (wake) wake();
  };
  const pump = () => {
    if (live && module._bbs_live_advance(performance.now() - start)) resume();
  };
  const makeSound = (count) => {
    const at = module._bbs_live_sound(count) >> 1;
    status.audio.made += count;
    return module.HEAP16.subarray(at, at + count);
  };
  let lead = kLeadSamples, underruns = 0;
  const feed = (played) => {
    if (status.audio.underruns > underruns) {
      underruns = status.audio.underruns;
      lead = Math.min(kMostLeadSamples, lead + 1024);
    }
    const count = played + lead - status.audio.made;
    if (count < 128) return;
    const samples = makeSound(count);
    const floats = new Float32Array(count);
    for (let i = 0; i < count; ++i) floats[i] = samples[i] / 32768;
    speaker.port.postMessage(floats, [floats.buffer]);
  };
  const onFrame = (time) => {
    requestAnimationFrame(onFrame);
    refresh.note(time);
    if (status.state === 'start') prompt(kStartPrompt);
    if (!live && status.state !== 'ended') return;
    if (live) {
      module._bbs_live_follow_display(time - start, refresh.period);
      // Without a speaker the wall clock moves the timer.
      if (!speaker) {
        const due = madeAtStart + Math.floor((performance.now() - start) * kSampleRate / 1000);
        if (due > status.audio.made) makeSound(due - status.audio.made);
      }
      pump();
    }
    const at = module._bbs_live_frame();
    if (at) draw(at);
  };
  requestAnimationFrame(onFrame);

  const openSpeaker = async () => {
    try {
      audio = new AudioContext({ sampleRate: kSampleRate, latencyHint: 'interactive' });
      const url = URL.createObjectURL(new Blob([kSpeaker], { type: 'text/javascript' }));
      await audio.audioWorklet.addModule(url);
      URL.revokeObjectURL(url);
      speaker = new AudioWorkletNode(audio, 'bbsintro-speaker',
                                     { numberOfInputs: 0, outputChannelCount: [1] });
      speaker.connect(audio.destination);
      speaker.port.onmessage = (e) => {
        status.audio.played = e.data.played;
        status.audio.underruns = e.data.underruns;
        status.audio.peak = e.data.peak;
        if (started) feed(e.data.played);
        pump();
      };
      status.audio.rate = audio.sampleRate;
      await audio.resume();
    } catch (error) {
      console.warn('bbsintro: no sound (' + error + '); the show runs without it');
      speaker = null;
    }
  };

  const startShow = () => {
    buttons.again.hidden = true;
    buttons.stop.hidden = false;
    status.state = 'running';
    status.code = null;
    madeAtStart = status.audio.made;
    module.bbsOnEnd = (code) => { live = false; ended(code); };
    start = performance.now();
    live = started = true;
    if (speaker) feed(status.audio.played);
    module._bbs_live_start();
  };

  buttons.again.addEventListener('click', (e) => { e.currentTarget.blur(); startShow(); });
  let starting = false;
  const begin = async () => {
    if (starting || status.state !== 'start') return;
    starting = true;
    await openSpeaker();
    startShow();
  };
  $('stage').addEventListener('click', begin);
  status.state = 'start';

  window.addEventListener('keydown', (e) => {
    if (browserKey(e)) return;
    if (e.code === 'Enter' && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (status.state === 'start') {
      if (['Shift', 'Control', 'Alt', 'Meta'].includes(e.key)) return;
      e.preventDefault();
      begin();
      return;
    }
    if (!live) return;
    if ((e.code === 'Pause' || e.code === 'ScrollLock') && e.ctrlKey) {
      e.preventDefault();
      module._bbs_ctrl_break();
      return;
    }
    const taken = withString(module, e.code, (code) => withString(module, e.key, (key) =>
      module._bbs_page_key(code, key, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0)));
    if (taken) e.preventDefault();
  });
}

// A key script on the emulated clock: the same frames and samples as the
// headless program gives for it.
function runEmulated(module, params, status, draw, ended, prompt) {
  const stopAt = Number(params.get('stop') || 0);
  const record = params.has('record');
  const frames = [];
  const channel = new MessageChannel();
  let next = null;
  channel.port1.onmessage = () => next();
  const later = (resume) => { next = resume; channel.port2.postMessage(0); };
  const hex = (digest) => [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');

  module.bbsOnFrame = (at, resume) => {
    draw(at);
    const picture = readPicture(module, at);
    const held = picture.number === stopAt;
    const go = () => {
      if (held) {
        status.state = 'stopped';
      } else {
        later(resume);
      }
    };
    if (!record) return go();
    const rgb = module.HEAPU8.slice(picture.rgb, picture.rgb + picture.width * picture.height * 3);
    crypto.subtle.digest('SHA-256', rgb).then((digest) => {
      frames.push({ number: picture.number, sha: hex(digest) });
      go();
    });
  };
  module.bbsOnEnd = (code) => {
    const count = module._bbs_emulated_sample_count();
    const at = module._bbs_emulated_samples();
    const samples = module.HEAPU8.slice(at, at + count * 2);
    crypto.subtle.digest('SHA-256', samples).then((digest) => {
      status.run = { code, frames, samples: count, soundSha: hex(digest) };
      ended(code);
    });
  };
  status.state = 'running';
  const maxSeconds = Number(params.get('max-seconds') || 600);
  const error = withString(module, params.get('keys'), (at) => module._bbs_emulated_start(at, maxSeconds));
  if (error) {
    status.state = 'error';
    status.error = cString(module, error);
    prompt('C:\\>INTRO\n' + status.error + '\n\nC:\\>');
  }
}

if (typeof document !== 'undefined') runPage();
