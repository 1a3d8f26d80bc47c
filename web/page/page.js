
// The page around the module: a start screen, then the show in real time with
// its sound; or, with ?keys=SCRIPT, a headless key script on the emulated
// clock, frame by frame (&stop=N holds at frame N, &record hashes every frame
// and the sound, &rows compares every frame's canvas with a whole redraw);
// with ?keys=SCRIPT&t=SECONDS, a link to a moment (see Moment).
// window.bbsintro tells how the page is doing.

const kSampleRate = 48000;
// The VGA's frames in a millisecond (70.086 Hz).
const kVgaFramesPerMs = 0.070086;
// Sound made ahead of what the speaker has played (85 ms): enough that a
// busy page, or a scene's setup, never leaves the speaker without. A machine
// so busy that the speaker ran dry gets more, up to 200 ms.
const kLeadSamples = 4096;
const kMostLeadSamples = 9600;

const kStartPrompt = 'C:\\>INTRO\n\nPress any key, click or tap to start';
const kBreakPrompt = 'C:\\>INTRO\n^C\n\nC:\\>';

// The window's sound controls: volume 0 to 100 in steps of 10, its note on
// screen for 1.5 s.
const kMaxVolume = 100;
const kVolumeStep = 10;
const kVolumeNoteMs = 1500;
// How long the sound device may take to come up before the show starts
// without it (Firefox's first one can take 1.5 s on a busy machine; one
// later still joins the show), and how long the page then says so.
const kSoundWaitMs = 2000;
const kNoSoundNoteMs = 4000;
// How long the controls stay over the picture after the pointer moved.
const kControlsShownMs = 3000;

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

// Where the fields of the module's FramePicture and ScaledPicture lie, in
// bytes, each a 32-bit word; the module's build fails where they differ.
const kFramePicture = { width: 0, height: 4, number: 8, rgba: 12, rgb: 16 };
const kScaledPicture = { width: 0, height: 4, first: 8, end: 12, rgba: 16 };

function readFields(module, at, layout) {
  const fields = {};
  for (const name in layout) fields[name] = module.HEAP32[(at + layout[name]) >> 2];
  return fields;
}

function readPicture(module, at) {
  return readFields(module, at, kFramePicture);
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
    // A canvas in memory, not on the GPU: it takes the scaled rows as they
    // are, where a GPU canvas without a GPU costs several times the CPU.
    this.context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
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
    const { width, height, first, end, rgba } = readFields(this.module, at, kScaledPicture);
    if (end <= first) return;
    const pixels = new Uint8ClampedArray(this.module.HEAPU8.buffer, rgba, width * height * 4);
    this.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first, width, end - first);
  }

  // How many of the canvas's rows differ from a whole redraw of the frame
  // it shows: rows a change left behind.
  staleRows() {
    const at = this.module._bbs_scaled(this.canvas.width, this.canvas.height, 1);
    const { width, height, rgba } = readFields(this.module, at, kScaledPicture);
    const whole = new Uint32Array(this.module.HEAPU8.buffer, rgba, width * height);
    const shown = new Uint32Array(this.context.getImageData(0, 0, width, height).data.buffer);
    let stale = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = y * width, end = x + width; x < end; ++x) {
        if (whole[x] !== shown[x]) {
          ++stale;
          break;
        }
      }
    }
    return stale;
  }
}

// How often the display refreshes, from the times of its last refreshes.
class RefreshMeter {
  constructor() { this.last = 0; this.gaps = []; }
  // The next refresh noted follows a stop, not the one noted last.
  restart() { this.last = 0; }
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

// The page's buttons: outside the picture where the page has room for them
// (below it, or beside it in a column); where it has not, over it only for a
// while after the pointer moved or a finger touched, and whenever the show
// does not play.
class Controls {
  constructor(bar, screen, status) {
    this.bar = bar;
    this.screen = screen;
    this.status = status;
    this.over = false;
    this.until = 0;
    this.timer = 0;
    new ResizeObserver(() => this.place()).observe(document.documentElement);
    const reveal = () => this.reveal();
    window.addEventListener('pointermove', reveal);
    window.addEventListener('pointerdown', reveal);
    bar.addEventListener('focusin', reveal);
    this.place();
  }

  // Where the bar goes, again each time its buttons change: the first
  // layout that leaves the picture clear.
  place() {
    const clear = () => {
      const a = this.bar.getBoundingClientRect(), b = this.screen.getBoundingClientRect();
      return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
    };
    this.bar.classList.remove('side');
    this.over = !clear();
    if (this.over) {
      this.bar.classList.add('side');
      this.over = !clear();
      if (this.over) this.bar.classList.remove('side');
    }
    this.update();
  }

  reveal() {
    this.until = performance.now() + kControlsShownMs;
    this.update();
  }

  update() {
    clearTimeout(this.timer);
    const left = this.until - performance.now();
    const playing = this.status.state === 'running' && !this.status.paused;
    const away = this.over && playing && left <= 0 && !this.bar.contains(document.activeElement);
    this.bar.classList.toggle('away', away);
    this.status.controls = away ? 'hidden' : this.over ? 'over' : 'outside';
    if (this.over && left > 0) this.timer = setTimeout(() => this.update(), left + 10);
  }
}

// What the note over the picture says of the volume: a bar of ten cells and
// the number, as the window says it.
function volumeText(muted, volume) {
  if (muted) return 'SOUND MUTED';
  let cells = '';
  for (let cell = 1; cell <= 10; ++cell) {
    cells += volume >= cell * 10 ? '\u2588' : volume > (cell - 1) * 10 ? '\u258c' : '\u2591';
  }
  return 'VOLUME ' + cells + String(volume).padStart(4);
}

// The gain the window gives a volume: cubed, so that the steps sound even;
// 1 at full volume, in 1/65536.
function volumeGain(muted, volume) {
  if (muted) return 0;
  const share = volume / kMaxVolume;
  return volume === kMaxVolume ? 65536 : Math.floor(share * share * share * 65536);
}

// A promise that rejects if `promise` has not settled within `ms`.
function within(promise, ms, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

async function runPage() {
  const $ = (id) => document.getElementById(id);
  const buttons = {
    stop: $('break'), again: $('again'), full: $('full'), pause: $('pause'), mute: $('mute'),
    quieter: $('quieter'), louder: $('louder'), link: $('link'),
  };
  const status = {
    state: 'loading', frame: 0, framesDrawn: 0, code: null, firstFrameAt: null,
    width: 0, height: 0, audio: { rate: 0, made: 0, sent: 0, played: 0, underruns: 0, peak: 0 },
    sound: 'waiting', paused: false, muted: false, volume: kMaxVolume, note: '', controls: 'outside',
  };
  window.bbsintro = status;

  let module;
  try {
    module = await createBbsintro();
  } catch (error) {
    console.error('bbsintro: ' + error);
    bbsintroFailed('bbsintro.wasm');
    return;
  }
  $('message').hidden = true;
  const view = new View(module, $('picture'));
  // The latest frame at its own size, for a look at its pixels.
  status.frameCanvas = view.frame;
  const refresh = new RefreshMeter();
  const params = new URLSearchParams(location.search);
  const controls = new Controls($('bar'), $('screen'), status);
  // A content pack, read by the pack module, loaded only for one (false
  // when it has problems, which the page then shows).
  const usePack = async (...how) => (await import('./bbsintro-pack.js')).usePack(module, status, ...how);
  // A site made by the maker page names its pack on the page itself.
  const content = params.get('content') || document.documentElement.dataset.content;
  // Refused, its problems stay on the page until a pack dropped on it plays.
  const refused = content && !await usePack('packFromUrl', content);

  // A DOS prompt in the machine's text mode, its cursor blinking as the VGA's:
  // drawn again when the cursor next turns on or off, until something else
  // is shown.
  let promptTimer = 0;
  const prompt = (text) => {
    clearTimeout(promptTimer);
    const next = withString(module, text, (at) =>
      module._bbs_prompt(at, Math.floor(performance.now() * kVgaFramesPerMs)));
    view.shown = true;
    view.present();
    promptTimer = setTimeout(() => prompt(text), next / kVgaFramesPerMs - performance.now());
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
  const blurred = (action) => (e) => {
    e.currentTarget.blur();
    e.stopPropagation();
    action();
  };

  buttons.full.addEventListener('click', blurred(toggleFullscreen));
  const ended = (code) => {
    status.code = code;
    status.state = 'ended';
    for (const button of [buttons.stop, buttons.pause, buttons.link]) button.hidden = true;
    buttons.again.hidden = false;
    controls.place();
  };

  // What of the show has been heard since it started, in ms: of the samples
  // made, those the speaker has played; without one, the wall clock.
  const heardMs = () => {
    if (!speaker) return (pausedAt !== null ? pausedAt : performance.now()) - start;
    const queued = Math.max(0, status.audio.sent - status.audio.played);
    return Math.max(0, status.audio.made - madeAtStart - queued) * 1000 / kSampleRate;
  };
  const moment = params.has('t') ? new Moment(module, params, status, heardMs) : null;
  if (params.has('keys') && !moment) {
    if (refused) return;
    view.keepFrame = true;
    runEmulated(module, params, status, draw, ended, prompt, view);
    return;
  }

  // Live: the show in real time, its timer on the sound the speaker plays.
  let audio = null, speaker = null, start = 0, live = false, started = false;
  // Samples made when the show started: without a speaker, the wall clock
  // makes them from there.
  let madeAtStart = 0;
  // While paused: when the pause began. The wall clock the show is handed
  // leaves the pauses out.
  let pausedAt = null;
  // After a break the page is back at the DOS prompt.
  let broken = false;
  let noteUntil = 0, noteTimer = 0;

  const showNote = () => {
    clearTimeout(noteTimer);
    const left = noteUntil - performance.now();
    const text = left > 0 ? volumeText(status.muted, status.volume) : status.paused ? 'PAUSED' : '';
    $('note').textContent = status.note = text;
    $('note').hidden = !text;
    if (left > 0) noteTimer = setTimeout(showNote, left + 10);
  };
  const showVolume = () => {
    noteUntil = performance.now() + kVolumeNoteMs;
    buttons.mute.setAttribute('aria-pressed', String(status.muted));
    buttons.mute.textContent = status.muted ? 'Unmute' : 'Mute';
    showNote();
  };
  const toggleMute = () => {
    status.muted = !status.muted;
    showVolume();
  };
  const changeVolume = (step) => {
    status.volume = Math.max(0, Math.min(kMaxVolume, status.volume + step));
    status.muted = false;
    showVolume();
  };
  const setPaused = (paused) => {
    if (paused === status.paused || (paused && !live)) return;
    status.paused = paused;
    if (paused) {
      pausedAt = performance.now();
    } else {
      start += performance.now() - pausedAt;
      pausedAt = null;
      wake();
    }
    buttons.pause.setAttribute('aria-pressed', String(paused));
    buttons.pause.textContent = paused ? 'Resume' : 'Pause';
    showNote();
    controls.update();
  };
  const ctrlBreak = () => {
    // A break is for a show that runs.
    setPaused(false);
    module._bbs_ctrl_break();
  };
  const showKey = (code, key, shift, ctrl) => {
    // A show standing still takes no keys.
    if (status.paused) return;
    return withString(module, code, (c) => withString(module, key, (k) =>
      module._bbs_page_key(c, k, shift ? 1 : 0, ctrl ? 1 : 0)));
  };

  const resume = () => {
    const wake = module.bbsResume;
    module.bbsResume = null;
    if (wake) wake();
  };
  const pump = () => {
    if (!live || status.paused) return;
    if (moment ? moment.advance() : module._bbs_live_advance(performance.now() - start)) resume();
  };
  const makeSound = (count) => {
    if (moment) {
      status.audio.made += count;
      return moment.sound(count);
    }
    const at = module._bbs_live_sound(count) >> 1;
    status.audio.made += count;
    // No show (the last one was put away): silence.
    return at ? module.HEAP16.subarray(at, at + count) : new Int16Array(count);
  };
  let lead = kLeadSamples, underruns = 0;
  // Keeps the speaker `lead` samples ahead of what it played: the show's
  // sound at the volume, or silence while paused, when the show's sound and
  // its timer stand still.
  const feed = (played) => {
    if (status.audio.underruns > underruns) {
      underruns = status.audio.underruns;
      lead = Math.min(kMostLeadSamples, lead + 1024);
    }
    let count = played + lead - status.audio.sent;
    if (count < 128) return;
    // From a moment: as much as the show has made.
    if (moment && !status.paused) count = Math.min(count, moment.made());
    if (!count) return;
    const floats = new Float32Array(count);
    if (!status.paused) {
      const samples = makeSound(count);
      const gain = volumeGain(status.muted, status.volume);
      if (gain === 65536) {
        for (let i = 0; i < count; ++i) floats[i] = samples[i] / 32768;
      } else {
        for (let i = 0; i < count; ++i) floats[i] = ((samples[i] * gain) >> 16) / 32768;
      }
    }
    status.audio.sent += count;
    speaker.port.postMessage(floats, [floats.buffer]);
  };
  // The display's refreshes are asked for only while the show moves: a page
  // paused, ended or at a prompt costs the browser nothing between frames.
  let refreshAsked = false;
  const askRefresh = () => {
    if (refreshAsked) return;
    refreshAsked = true;
    requestAnimationFrame(onFrame);
  };
  const wake = () => {
    if (!refreshAsked) refresh.restart();
    askRefresh();
  };
  const onFrame = (time) => {
    refreshAsked = false;
    refresh.note(time);
    if (!live && status.state !== 'ended') return;
    if (live && !status.paused) {
      askRefresh();
      if (!moment) module._bbs_live_follow_display(time - start, refresh.period);
      // Without a speaker the wall clock moves the timer.
      if (!speaker) {
        const due = madeAtStart + Math.floor((performance.now() - start) * kSampleRate / 1000);
        const count = due - status.audio.made;
        if (count > 0) makeSound(moment ? Math.min(count, moment.made()) : count);
      }
      pump();
    }
    if (broken) return;
    const at = moment ? moment.frame() : module._bbs_live_frame();
    if (at) draw(at);
  };

  const noSound = (why) => {
    console.warn('bbsintro: no sound (' + why + '); the show runs without it');
    status.sound = 'none';
    for (const button of [buttons.mute, buttons.quieter, buttons.louder]) button.hidden = true;
    $('note').textContent = status.note = 'NO SOUND DEVICE';
    $('note').hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(showNote, kNoSoundNoteMs);
  };
  // The speaker: an audio context and the worklet that plays the show's
  // samples, once the sound device runs.
  const newSpeaker = async () => {
    const context = new AudioContext({ sampleRate: kSampleRate, latencyHint: 'interactive' });
    try {
      const url = URL.createObjectURL(new Blob([kSpeaker], { type: 'text/javascript' }));
      await context.audioWorklet.addModule(url);
      URL.revokeObjectURL(url);
      const node = new AudioWorkletNode(context, 'bbsintro-speaker',
                                        { numberOfInputs: 0, outputChannelCount: [1] });
      node.connect(context.destination);
      node.port.onmessage = (e) => {
        if (node !== speaker) return;
        status.audio.played = e.data.played;
        status.audio.underruns = e.data.underruns;
        status.audio.peak = e.data.peak;
        if (started) feed(e.data.played);
        pump();
      };
      await context.resume();
      if (context.state !== 'running') throw new Error(`the sound is ${context.state}`);
      return { context, node };
    } catch (error) {
      context.close().catch(() => {});
      throw error;
    }
  };
  const useSpeaker = ({ context, node }) => {
    audio = context;
    speaker = node;
    status.audio.rate = audio.sampleRate;
    status.sound = 'on';
    for (const button of [buttons.mute, buttons.quieter, buttons.louder]) button.hidden = false;
    showNote();
    controls.place();
  };
  const openSpeaker = async () => {
    const asked = performance.now();
    let opening;
    try {
      opening = newSpeaker();
      // Without a sound device some browsers never answer: the show then
      // starts silent, soon.
      useSpeaker(await within(opening, kSoundWaitMs, 'the sound device'));
      status.audio.startMs = performance.now() - asked;
    } catch (error) {
      noSound(error);
      // A device that answers late plays the show's sound from then on.
      if (opening) opening.then(useSpeaker, () => {});
    }
  };

  const startShow = () => {
    clearTimeout(promptTimer);
    buttons.again.hidden = true;
    buttons.stop.hidden = buttons.pause.hidden = false;
    status.state = 'running';
    status.code = null;
    broken = false;
    view.whole = true;
    madeAtStart = status.audio.made;
    module.bbsOnEnd = (code) => {
      live = false;
      // Ctrl+Break: back at the DOS prompt, in its own colours.
      if (code === 255) {
        broken = true;
        view.whole = true;
        // Once the show, which calls this, has returned: the prompt puts it away.
        promptTimer = setTimeout(() => prompt(kBreakPrompt));
      }
      ended(code);
      if (afterEnd) afterEnd();
    };
    buttons.link.hidden = false;
    const play = () => {
      start = performance.now();
      live = started = true;
      wake();
    };
    if (moment) {
      status.state = 'seeking';
      moment.start(() => {
        status.state = 'running';
        play();
        // The frame of the moment itself, before any of its sound has played.
        const at = moment.frame();
        if (at) draw(at);
        pump();
        if (speaker) feed(status.audio.played);
      });
      controls.place();
      return;
    }
    play();
    // The show first, then its sound: the sound comes from the show's card.
    module._bbs_live_start();
    if (speaker) feed(status.audio.played);
    controls.place();
  };

  buttons.again.addEventListener('click', blurred(startShow));
  // Break takes the place of Play again: a double-click there is no break.
  buttons.stop.addEventListener('click', (e) => {
    if (e.detail < 2) blurred(ctrlBreak)(e);
  });
  buttons.pause.addEventListener('click', blurred(() => setPaused(!status.paused)));
  buttons.mute.addEventListener('click', blurred(toggleMute));
  buttons.quieter.addEventListener('click', blurred(() => changeVolume(-kVolumeStep)));
  buttons.louder.addEventListener('click', blurred(() => changeVolume(kVolumeStep)));
  buttons.link.addEventListener('click', blurred(() => {
    const heard = moment ? moment.ms + heardMs() : (pausedAt !== null ? pausedAt : performance.now()) - start;
    status.link = momentLink(module, moment ? moment.script : '', heard);
    history.replaceState(null, '', status.link);
    if (navigator.clipboard) navigator.clipboard.writeText(location.href).catch(() => {});
  }));
  let starting = false;
  const begin = async () => {
    if (starting || status.state !== 'start') return;
    starting = true;
    await openSpeaker();
    startShow();
  };
  // A click or a tap starts the show, then is the key the show waits for;
  // the second click of a double-click is the full screen's alone.
  $('stage').addEventListener('click', (e) => {
    if (status.state === 'start') {
      begin();
    } else if (live && e.detail < 2) {
      showKey('Space', ' ', false, false);
    }
  });
  $('stage').addEventListener('dblclick', toggleFullscreen);
  const atStart = () => {
    status.state = 'start';
    prompt(kStartPrompt);
  };
  if (!refused) atStart();
  controls.place();
  // A pack dropped on the page, or sent by the maker page around it: the
  // show, if it runs, is broken off, then starts again with the pack's items.
  let afterEnd = null;
  const underWay = () => live || status.state === 'seeking';
  const breakOff = () => new Promise((resolve) => { afterEnd = resolve; ctrlBreak(); });
  const playPack = async (...how) => {
    if (underWay()) await breakOff();
    const usable = await usePack(...how);
    // A key may have started the show while the pack was read.
    if (usable && underWay()) await breakOff();
    if (usable) started ? startShow() : atStart();
  };
  window.addEventListener('dragover', (e) => e.preventDefault());
  window.addEventListener('drop', (e) => {
    e.preventDefault();
    // Its entries are there only while the event lasts.
    playPack('packFromDrop', [...e.dataTransfer.items].map((item) => item.webkitGetAsEntry()),
             [...e.dataTransfer.files]);
  });
  window.addEventListener('message', (e) => e.origin === location.origin && playPack('packFromFiles', e.data));

  window.addEventListener('keydown', (e) => {
    if (browserKey(e)) return;
    // A control reached by Tab takes Enter and Space as the browser gives them.
    const onControl = e.target instanceof Element && e.target.closest('#bar');
    if (onControl && (e.key === 'Enter' || e.key === ' ') && !e.altKey) return;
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
    // The page's own keys, the window's: they never reach the show.
    if (e.altKey && e.code === 'KeyM') {
      e.preventDefault();
      if (!e.repeat && status.sound === 'on') toggleMute();
      return;
    }
    if (e.altKey && (e.code === 'ArrowUp' || e.code === 'ArrowDown')) {
      e.preventDefault();
      if (status.sound === 'on') changeVolume(e.code === 'ArrowUp' ? kVolumeStep : -kVolumeStep);
      return;
    }
    if (!live) return;
    if ((e.code === 'Pause' || e.code === 'ScrollLock') && e.ctrlKey) {
      e.preventDefault();
      ctrlBreak();
      return;
    }
    if (e.code === 'Pause' || (e.altKey && e.code === 'KeyP')) {
      e.preventDefault();
      if (!e.repeat) setPaused(!status.paused);
      return;
    }
    if (showKey(e.code, e.key, e.shiftKey, e.ctrlKey)) e.preventDefault();
  });
}

// The page's address for `heard` ms into the show with `script` and the keys
// pressed on the page so far: ?keys=SCRIPT&t=SECONDS.
function momentLink(module, script, heard) {
  const keys = (script + cString(module, module._bbs_keys_pressed())).replace(/^,/, '');
  return `?keys=${encodeURIComponent(keys)}&t=${(Math.max(0, heard) / 1000).toFixed(3)}`;
}

// How far the show's clock runs ahead of what is heard, so that its sound
// is made before the speaker needs it (the card makes it a timer tick, 55 ms,
// at a time).
const kMomentAheadMs = 200;

// A link to a moment: the key script on the emulated clock, silently and as
// fast as it goes up to the moment, then at the pace of the sound played,
// with its sound. The frames and the sound from there on are the headless
// program's for the script. &record keeps each drawn frame's number and
// hash, and the hash of the first second of sound, in status.moment.
class Moment {
  constructor(module, params, status, heardMs) {
    this.module = module;
    this.status = status;
    this.heardMs = heardMs;
    this.script = params.get('keys') || '';
    // To the millisecond, as the page's links give it.
    this.ms = Math.round(Math.max(0, Number(params.get('t')) || 0) * 1000);
    this.record = params.has('record');
  }

  // Runs the show up to the moment, then calls `then`.
  start(then) {
    const module = this.module;
    this.status.moment = { frames: [], soundSha: null };
    this.kept = this.record ? new Int16Array(kSampleRate) : null;
    this.keptCount = 0;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      if (module._bbs_moment_caught_up()) return then();
      const wake = module.bbsResume;
      module.bbsResume = null;
      if (!wake) return;  // the show ended on the way
      wake();
      channel.port2.postMessage(0);
    };
    const error = withString(module, this.script, (at) => module._bbs_moment_start(at, this.ms));
    if (error) {
      this.status.state = 'error';
      this.status.error = cString(module, error);
      return;
    }
    channel.port2.postMessage(0);
  }

  // The moment of the show being heard, ms since power-on.
  heard() {
    return this.ms + this.heardMs();
  }

  advance() {
    return this.module._bbs_moment_advance(this.heard() + kMomentAheadMs);
  }

  // How many samples the show has made that the page has not taken.
  made() {
    return this.module._bbs_moment_sound_count();
  }

  // `count` samples of what the show has made, taken.
  sound(count) {
    const module = this.module;
    const n = Math.min(count, this.made());
    const at = module._bbs_moment_sound() >> 1;
    const samples = module.HEAP16.slice(at, at + n);
    module._bbs_moment_sound_taken(n);
    if (this.kept && this.keptCount < this.kept.length) {
      const part = samples.subarray(0, this.kept.length - this.keptCount);
      this.kept.set(part, this.keptCount);
      this.keptCount += part.length;
      if (this.keptCount === this.kept.length) {
        crypto.subtle.digest('SHA-256', this.kept).then((digest) => { this.status.moment.soundSha = hex(digest); });
      }
    }
    return samples;
  }

  // The frame of what is heard if not drawn yet, else 0.
  frame() {
    const module = this.module;
    const at = module._bbs_moment_frame(this.heard(), this.record ? 1 : 0);
    if (at && this.record) {
      const picture = readPicture(module, at);
      const rgb = module.HEAPU8.slice(picture.rgb, picture.rgb + picture.width * picture.height * 3);
      crypto.subtle.digest('SHA-256', rgb).then((digest) => {
        this.status.moment.frames.push({ number: picture.number, sha: hex(digest) });
      });
    }
    return at;
  }
}

const hex = (digest) => [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');

// A key script on the emulated clock: the same frames and samples as the
// headless program gives for it.
function runEmulated(module, params, status, draw, ended, prompt, view) {
  const stopAt = Number(params.get('stop') || 0);
  const record = params.has('record');
  // &rows: each frame's canvas, drawn row band by row band, against a whole
  // redraw.
  const rows = params.has('rows');
  if (rows) status.staleRows = [];
  const frames = [];
  const channel = new MessageChannel();
  let next = null;
  channel.port1.onmessage = () => next();
  const later = (resume) => { next = resume; channel.port2.postMessage(0); };

  module.bbsOnFrame = (at, resume) => {
    draw(at);
    const picture = readPicture(module, at);
    if (rows) status.staleRows.push(view.staleRows());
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
