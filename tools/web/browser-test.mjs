// Plays the web build in headless Chromium. By mouse: splash, menu, high score table, the level select with six
// levels' thumbnails, Play, pause, quit, a name typed on the on-screen keyboard, a reload that keeps it. By keyboard:
// the busiest level, pause, quit, a name typed on the keys with a correction, the menu's Quit and the end card. By
// touch on an emulated phone held upright and sideways: menu, a switch turned, pause, quit, a name typed on the
// on-screen keyboard. The tables and the level select are compared with the native program's frames of the same
// state (tools/highscoreshots writes them). On the way it measures the first visit (bytes sent, time to the first
// picture), checks that the screen fits four window sizes and that every control is large enough for a finger on a
// phone, measures what still screens, level 1 and the busiest level cost, checks that the page enters the
// back/forward cache and plays offline after a reload, and that the console stayed clean. First, the replay checker
// built for the browser plays the games recorded natively (tests/replays/) and must print their native results and
// board hashes. The test serves the build folder itself, as a plain static server does, counting the bytes it sends.
// Usage: node browser-test.mjs BUILD_FOLDER NATIVE_FRAME_DIRECTORY SHOT_DIRECTORY [FIGURES_FILE]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [buildDir, nativeDir, shotDir, figuresFile] = process.argv.slice(2);
if (!buildDir || !nativeDir || !shotDir) {
  console.error('usage: node browser-test.mjs BUILD_FOLDER NATIVE_FRAME_DIRECTORY SHOT_DIRECTORY [FIGURES_FILE]');
  process.exit(2);
}
fs.mkdirSync(shotDir, { recursive: true });

// A plain static server of the build folder: whole files, no compression, the
// browser's usual types. It counts the bytes of the bodies it sends.
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.png': 'image/png', '.ogg': 'audio/ogg', '.data': 'application/octet-stream' };
let bytesSent = 0;
const server = http.createServer((request, response) => {
  const file = path.join(buildDir, decodeURIComponent(new URL(request.url, 'http://x').pathname));
  let name = file;
  try {
    if (fs.statSync(name).isDirectory()) name = path.join(name, 'index.html');
    const body = fs.readFileSync(name);
    const modified = fs.statSync(name).mtime.toUTCString();
    if (request.headers['if-modified-since'] === modified) {
      response.writeHead(304);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(name)] || 'application/octet-stream',
                              'Content-Length': body.length, 'Last-Modified': modified });
    bytesSent += body.length;
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/site/`;

const Name = 'WASP';
// Centres of the on-screen keys, in screen pixels (key corner plus half its size).
const KeyCentre = { W: [56, 134], A: [41, 164], S: [71, 164], P: [296, 134], Return: [273, 224] };
const MenuItem = { Play: [60, 95], Levels: [60, 127], Highscore: [60, 191], Quit: [60, 223] };
const LevelsBack = [40, 228];
// A switch of the first level, and the quit button's place on the game screen.
const LevelOneSwitch = [140, 110];
const PauseButton = [302, 18];
const QuitButton = [271, 18];
// Desktop windows and a phone held upright and sideways, in CSS pixels.
const WindowSizes = [[1280, 800], [1366, 768], [390, 844], [844, 390]];
// Measured over this long on each screen.
const MeasureSeconds = 8;
// Targets, in percent of a core: a still screen with its music playing, the
// page's processes (renderer, GPU and audio service) together, about what a
// static page costs; a level, the page's renderer and GPU processes, a sixth
// of a core at the busiest and less on the first. A figure fails past half as
// much again, headroom for a machine shared with other work. The browser
// process is reported beside them: it polls pads for every page that listens
// for one (the game must, to hear of a pad), which no page can help.
const StillShare = 3;
const LevelShare = 10;
const BusyShare = 15;
const Headroom = 1.5;
const StillUpdates = 5;
// Frames shown a second at most, and the first visit: bytes the server sent,
// everything needed to play offline included, and the time to the first
// picture (the first draw on the page's canvas), both limits with the same
// headroom.
const FramesPerSecond = 30;
const FirstLoadBytes = 2 * 1024 * 1024;
const FirstPictureSeconds = 1.5;
// The smallest touch target a fingertip hits reliably, in CSS pixels, and the
// smallest of each kind of control on the screen, in screen pixels: the
// on-screen keyboard's keys, the game's pause and quit buttons, the level
// select's bar (its buttons' taps reach up from the bar) and the menu's items.
const FingerSize = 44;
const Controls = [['keyboard key', 28, 28], ['pause button', 30, 30], ['quit button', 30, 30],
                  ['level select arrow', 44, 32], ['menu item', 140, 32]];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const BrowserArguments = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                          '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'palletto-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: BrowserArguments,
  // The page must show that it can enter the back/forward cache, which the
  // driver's defaults turn off.
  ignoreDefaultArgs: ['--disable-back-forward-cache'],
  viewport: { width: WindowSizes[0][0], height: WindowSizes[0][1] },
});
const page = context.pages()[0] || await context.newPage();
const pageErrors = [];
// Every warning and error a page writes to its console, and every request that failed.
const consoleTrouble = [];
function watch(watched) {
  watched.on('pageerror', (error) => pageErrors.push(error.message));
  watched.on('console', (message) => {
    if (message.type() === 'warning' || message.type() === 'error')
      consoleTrouble.push(`${message.type()}: ${message.text()}`);
  });
  watched.on('response', (response) => {
    if (response.status() >= 400) consoleTrouble.push(`${response.status()} for ${response.url()}`);
  });
}
watch(page);

// Counts the tasks that changed the page's canvas: a frame sent is one update,
// however many draws it took.
await page.addInitScript(() => {
  window.canvasUpdates = 0;
  // When the page first drew on its canvas, from the start of its navigation.
  window.firstPicture = null;
  // How often the page read the browser's list of pads: reading it sets the
  // browser polling for pads.
  window.padReads = 0;
  const readPads = Navigator.prototype.getGamepads;
  Navigator.prototype.getGamepads = function () {
    window.padReads++;
    return readPads.call(this);
  };
  // Whether the page last came back from the back/forward cache.
  window.restored = false;
  window.addEventListener('pageshow', (event) => { window.restored = event.persisted; });
  let counted = false;
  for (const name of ['drawImage', 'putImageData', 'fillRect', 'clearRect']) {
    const draw = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...args) {
      if (this.canvas.id === 'canvas' && !counted) {
        counted = true;
        if (window.firstPicture === null) window.firstPicture = performance.now();
        window.canvasUpdates++;
        queueMicrotask(() => { counted = false; });
      }
      return draw.apply(this, args);
    };
  }
});

const cdp = await context.newCDPSession(page);
await cdp.send('Performance.enable');

// CPU time (user + system) of the browser's processes, the descendants of this
// one, by kind: the page's own renderer and the compositing GPU process, and
// the rest (the browser process, the audio and network services).
const TicksPerSecond = 100;
function processTimes() {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const command = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      const type = (command.match(/--type=([a-z-]+)/) || [, 'browser'])[1];
      const audio = /--utility-sub-type=audio\./.test(command);
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(entry), type, audio, ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // The process ended while being read.
    }
  }
  const times = new Map();
  const stack = [process.pid];
  while (stack.length) {
    for (const child of children.get(stack.pop()) || []) {
      times.set(child.pid, child);
      stack.push(child.pid);
    }
  }
  return times;
}

async function mainThreadSeconds() {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value;
}

const figures = [];
// Other work on the machine only ever adds to a measured share, never takes
// from it: a figure over its limit is measured once more and the lower kept.
// A still screen is held to its target with all of the browser's processes,
// a level with the page's renderer and GPU processes.
async function measure(screen, target, still) {
  const share = (f) => (still ? f.all : f.page);
  const limit = target * Headroom;
  let figure = await measureOnce(screen);
  const over = (f) => share(f) > limit || (still ? f.updates > StillUpdates : f.updates > FramesPerSecond + 0.5);
  if (over(figure)) {
    console.log('     (over the limit: measured again)');
    const again = await measureOnce(screen);
    if (share(again) < share(figure)) figure = again;
  }
  figure.target = target;
  figure.still = still;
  figures.push(figure);
  const what = still ? 'the page and its sound (renderer, GPU and audio processes)' :
    'the page (renderer and GPU processes)';
  console.log(`     ${screen}: ${share(figure).toFixed(1)} % for ${what}, target ${target} % ` +
              `${share(figure) <= target ? 'met' : 'not met'}`);
  check(share(figure) <= limit, `${screen}: ${what} at most ${limit} % of a core (${target} % with headroom)`);
  if (still)
    check(figure.updates <= StillUpdates, `${screen}: at most ${StillUpdates} canvas updates a second`);
  else
    check(figure.updates <= FramesPerSecond + 0.5, `${screen}: at most ${FramesPerSecond} frames shown a second`);
}

// The menu left alone for 20 s shows its demo, which a measurement of the
// still menu would take for the menu. A small move of the mouse, as of a hand
// resting on it, starts the menu's wait anew; other screens ignore it.
let nudge = 0;
async function stir() {
  const box = await page.locator('#canvas').boundingBox();
  nudge = 1 - nudge;
  await page.mouse.move(box.x + 2 + nudge, box.y + 2);
}

// Whether the music plays: the sound output runs and a track sounds.
async function musicPlays() {
  return page.evaluate(() => !!(SDL.audioContext && SDL.audioContext.state === 'running' && SDL.music &&
                                SDL.music.audio && SDL.music.audio.webAudioNode));
}

async function measureOnce(screen) {
  await stir();
  const before = processTimes();
  const mainBefore = await mainThreadSeconds();
  const updatesBefore = await page.evaluate(() => window.canvasUpdates);
  const start = Date.now();
  await page.waitForTimeout(MeasureSeconds * 1000);
  const after = processTimes();
  const mainAfter = await mainThreadSeconds();
  const updatesAfter = await page.evaluate(() => window.canvasUpdates);
  const seconds = (Date.now() - start) / 1000;
  let pageTicks = 0;
  let audioTicks = 0;
  let otherTicks = 0;
  for (const [pid, now] of after) {
    const ticks = now.ticks - (before.has(pid) ? before.get(pid).ticks : 0);
    if (now.type === 'renderer' || now.type === 'gpu-process') pageTicks += ticks;
    else if (now.audio) audioTicks += ticks;
    else otherTicks += ticks;
  }
  const share = (ticks) => 100 * ticks / TicksPerSecond / seconds;
  const figure = { screen, page: share(pageTicks), audio: share(audioTicks), other: share(otherTicks),
                   all: share(pageTicks + audioTicks), browser: share(pageTicks + audioTicks + otherTicks),
                   main: 100 * (mainAfter - mainBefore) / seconds, updates: (updatesAfter - updatesBefore) / seconds,
                   music: await musicPlays() };
  console.log(`     ${screen}: page ${figure.page.toFixed(1)} % of a core (main thread ${figure.main.toFixed(1)} %), ` +
              `audio service ${figure.audio.toFixed(1)} %, page and audio ${figure.all.toFixed(1)} %, ` +
              `the browser's other processes ${figure.other.toFixed(1)} %, ` +
              `${figure.updates.toFixed(1)} canvas updates a second, music ${figure.music ? 'playing' : 'silent'}`);
  return figure;
}

async function waitForGame() {
  await page.waitForFunction(() => window.Module && Module.pallettoRunning, null, { timeout: 60000 });
  await page.waitForTimeout(1000);
}

async function open() {
  await page.goto(url);
  await waitForGame();
}

// A press held for a few update steps, as a finger or a mouse button is; the
// game reads the pointer once per step.
async function tap([x, y]) {
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 240);
  await page.waitForTimeout(60);
  await page.mouse.down();
  await page.waitForTimeout(120);
  await page.mouse.up();
  await page.waitForTimeout(250);
}

// A key pressed and let go, then a pause for the game to act on it.
async function key(name, times = 1) {
  for (let i = 0; i < times; i++) {
    await page.keyboard.press(name);
    await page.waitForTimeout(150);
  }
}

async function shot(name) {
  await page.screenshot({ path: path.join(shotDir, `${name}.png`) });
}

// The game's screen read through a copy: the page's canvas is never read
// back by the game, and the browser warns when it is read often.
const ReadScreen = `(() => {
  const copy = document.createElement('canvas');
  copy.width = 320;
  copy.height = 240;
  const context2d = copy.getContext('2d', { willReadFrequently: true });
  context2d.drawImage(document.getElementById('canvas'), 0, 0);
  return context2d.getImageData(0, 0, 320, 240).data;
})()`;

async function screenPixels() {
  return page.evaluate((read) => Array.from(eval(read).filter((_, i) => i % 4 !== 3)).join(','), ReadScreen);
}

// Pixels of the game's screen and of the native frame, compared in the page.
// A 16-bit screen keeps 5 or 6 bits per channel, and blends translucent
// pictures at that depth: two 5-bit steps (16) apart at most. A wrong colour
// key or a misplaced picture is far beyond that.
async function compareWithNative(name, tolerance = 16) {
  const nativeFile = path.join(nativeDir, `${name}.png`);
  const nativeUrl = 'data:image/png;base64,' + fs.readFileSync(nativeFile).toString('base64');
  return page.evaluate(async ([nativeSrc, read, tolerance]) => {
    const image = new Image();
    image.src = nativeSrc;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = 320;
    scratch.height = 240;
    const context2d = scratch.getContext('2d', { willReadFrequently: true });
    context2d.drawImage(image, 0, 0);
    const native = context2d.getImageData(0, 0, 320, 240).data;
    const web = eval(read);
    let worst = 0;
    let off = 0;
    for (let i = 0; i < native.length; i += 4) {
      const d = Math.max(Math.abs(native[i] - web[i]), Math.abs(native[i + 1] - web[i + 1]),
                         Math.abs(native[i + 2] - web[i + 2]));
      worst = Math.max(worst, d);
      if (d > tolerance) off++;
    }
    return { worst, off, tolerance };
  }, [nativeUrl, ReadScreen, tolerance]);
}

function checkFrame(frame, what) {
  check(frame.off === 0, `${what} matches the native frame (pixels off by more than ${frame.tolerance}: ` +
        `${frame.off}, largest channel difference ${frame.worst})`);
}

// The games recorded natively (tests/replays/), checked by replaycheck built
// for the browser: the same results and the same board at every level's end.
const expectedReplays = fs.readFileSync(new URL('../../tests/replays/expected.txt', import.meta.url), 'utf8').trim();
const replayFiles = [...new Set(expectedReplays.split('\n').map((line) => line.slice(0, line.indexOf(':'))))];
{
  const checker = await context.newPage();
  await checker.goto(new URL(`../check/check.html?--boards&${replayFiles.join('&')}`, url).href);
  const checked = await checker.waitForFunction(() => window.checked, null, { timeout: 120000 })
    .then((handle) => handle.jsonValue(), (error) => ({ status: -1, output: error.message }));
  // The runtime's own notes (sounds, SDL calls it ignores) share the output.
  const printed = checked.output.split('\n').filter((line) => replayFiles.includes(line.slice(0, line.indexOf(':'))));
  check(checked.status === 0 && printed.join('\n') === expectedReplays,
        `the recorded games replay in the browser to their native results and boards ` +
        `(status ${checked.status}:\n${printed.join('\n')})`);
  await checker.close();
}

// The first visit, on an empty profile: everything the page downloads until
// it plays offline (the music and the service worker's files included), and
// the time to its first picture.
bytesSent = 0;
await open();
const firstPicture = await page.evaluate(() => window.firstPicture);
await shot('01-splash');
await tap([160, 120]);
await page.waitForFunction(() => ['menu', 'game', 'gameover'].every(
  (track) => FS.analyzePath(`/media/web/music_${track}.ogg`).exists), null, { timeout: 30000 })
  .catch(() => check(false, 'the music arrives after the first picture'));
await page.evaluate(async () => { await navigator.serviceWorker.ready; });
await page.waitForTimeout(1000);
const firstLoad = { bytes: bytesSent, seconds: firstPicture / 1000 };
console.log(`     first visit: ${(firstLoad.bytes / 1024 / 1024).toFixed(2)} MB sent, first picture after ` +
            `${firstLoad.seconds.toFixed(2)} s`);
check(firstLoad.bytes <= FirstLoadBytes, `the first visit takes at most ${FirstLoadBytes / 1024 / 1024} MB ` +
      `(${firstLoad.bytes} bytes)`);
check(firstLoad.seconds <= FirstPictureSeconds * Headroom, `the first picture shows within ` +
      `${FirstPictureSeconds} s (${(FirstPictureSeconds * Headroom).toFixed(2)} s with headroom)`);
await page.waitForTimeout(500);
await shot('02-menu');

// The whole screen inside the window at every size, the window changed under
// the running game as a resized window or a turned phone changes it.
for (const [width, height] of WindowSizes) {
  await page.setViewportSize({ width, height });
  await page.waitForTimeout(300);
  const box = await page.locator('#canvas').boundingBox();
  const inside = box.x >= 0 && box.y >= 0 && box.x + box.width <= width + 0.5 && box.y + box.height <= height + 0.5;
  check(inside, `at ${width}x${height} the screen lies inside the window ` +
        `(${box.width.toFixed(0)}x${box.height.toFixed(0)} at ${box.x.toFixed(0)},${box.y.toFixed(0)})`);
  await shot(`size-${width}x${height}`);
}
await page.setViewportSize({ width: WindowSizes[0][0], height: WindowSizes[0][1] });
await page.waitForTimeout(300);
check(await musicPlays(), 'the menu\'s music plays');
check(await page.evaluate(() => window.padReads) === 0, 'no pad connected: the page never reads the list of pads');
await measure('menu', StillShare, true);

await tap(MenuItem.Highscore);
await page.waitForTimeout(1000);
await shot('03-highscore-defaults');
checkFrame(await compareWithNative('highscore_defaults'), 'the default high score table');
await measure('high score table', StillShare, true);
await tap([160, 120]);
await page.waitForTimeout(500);

// The level select with six levels open shows the boards' thumbnails.
await page.evaluate(() => { FS.writeFile('/save/progress.txt', 'reached=6\n'); });
await tap(MenuItem.Levels);
await page.waitForTimeout(1500);
await shot('03-levels');
// A thumbnail's pixel is the mean of 16 screen pixels, taken at the screen's
// depth: 5 or 6 bits a channel natively, 8 in the browser, so one more
// 5-bit step apart at most.
checkFrame(await compareWithNative('levels_six_open', 24), 'the level select with its thumbnails');
await tap(LevelsBack);
await page.waitForTimeout(500);

// A saved table with free places, so that a quit game with no points still earns a name.
await page.evaluate(() => { FS.writeFile('/save/highscores.plh', ''); });

await tap(MenuItem.Play);
await page.waitForTimeout(1500);
await shot('04-game');
await measure('level 1', LevelShare, false);
// A fresh game for the name: a crate may have scored while level 1 was measured.
await page.reload();
await waitForGame();
await tap([160, 120]);
await page.waitForTimeout(500);
await page.evaluate(() => { FS.writeFile('/save/highscores.plh', ''); });
await tap(MenuItem.Play);
await page.waitForTimeout(1500);
await tap(PauseButton);
await page.waitForTimeout(300);
await shot('05-paused');
await tap(QuitButton);
// The quit waits half a second, then the keyboard slides in.
await page.waitForTimeout(2500);
await shot('06-keyboard');
for (const letter of Name)
  await tap(KeyCentre[letter]);
await shot('07-typed');
async function enterName(press) {
  const savedBefore = await page.evaluate(() => Module.savedCount);
  await press();
  await page.waitForFunction((before) => Module.savedCount > before, savedBefore, { timeout: 10000 })
    .then(() => check(true, 'the table was copied into the browser database'),
          () => check(false, 'the table was copied into the browser database'));
  return page.evaluate(() => FS.readFile('/save/highscores.plh', { encoding: 'utf8' }));
}
const saved = await enterName(() => tap(KeyCentre.Return));
check(saved.includes(`=${Name}\n`), `the saved table holds the name (${JSON.stringify(saved)})`);
await shot('08-entered');

await page.reload();
await waitForGame();
const reloaded = await page.evaluate(() => FS.readFile('/save/highscores.plh', { encoding: 'utf8' }));
check(reloaded === saved, 'the table survives a reload');

// No unload listener keeps the page out of the back/forward cache: away to
// another page and back, the page comes back from the cache and plays on.
{
  const { result } = await cdp.send('Runtime.evaluate', { expression: 'window' });
  const { listeners } = await cdp.send('DOMDebugger.getEventListeners', { objectId: result.objectId });
  const types = [...new Set(listeners.map((listener) => listener.type))];
  check(!types.includes('unload') && !types.includes('beforeunload'),
        `no unload or beforeunload listener on the page (${types.join(', ')})`);
  const notCached = [];
  await cdp.send('Page.enable');
  cdp.on('Page.backForwardCacheNotUsed', (event) => notCached.push(
    ...event.notRestoredExplanations.map((why) => why.reason)));
  await page.goto(new URL('manifest.json', url).href);
  await page.goBack({ waitUntil: 'commit' });
  await page.waitForTimeout(500);
  const restored = await page.evaluate(() => window.restored);
  check(restored && notCached.length === 0,
        `the page comes back from the back/forward cache (${notCached.join(', ') || 'restored'})`);
}
await tap([160, 120]);
await page.waitForTimeout(500);
await tap(MenuItem.Highscore);
await page.waitForTimeout(1000);
await shot('09-highscore-after-reload');
checkFrame(await compareWithNative('highscore_wasp'), 'the reloaded table with the name');
await tap([160, 120]);
await page.waitForTimeout(500);

// By keyboard from here on, on the busiest level (the last) put in the first
// one's place, and with an empty table again: a score must beat the lowest
// name in it to earn a place.
await page.evaluate(() => {
  FS.writeFile('/levels/1.lvl', FS.readFile('/levels/30.lvl'));
  FS.writeFile('/save/highscores.plh', '');
});
await key('ArrowUp', 4);
await key('Enter');
await page.waitForTimeout(2000);
await key('ArrowRight');
await key('Enter');
await shot('10-busiest-level');
await measure('busiest level (30)', BusyShare, false);
await key('Escape');
await page.waitForTimeout(500);
await shot('11-paused-by-key');
await measure('paused', StillShare, true);
await key('Backspace');
await page.waitForTimeout(2500);
await shot('12-keyboard-by-key');
const typed = await enterName(async () => {
  await page.keyboard.type('KEYZ', { delay: 120 });
  await key('Backspace');
  await page.keyboard.type('S');
  await page.waitForTimeout(150);
  await shot('13-typed-by-key');
  await key('Enter');
});
check(/=KEYS\n/.test(typed), `a name typed on the keys, corrected with Backspace, is saved (${JSON.stringify(typed)})`);
await key('Escape');
await page.waitForTimeout(500);
await key('ArrowDown', 5);
await key('Enter');
await page.waitForTimeout(1000);
await shot('14-credits');
// Only Escape (Start) leaves the program from the credits; a tap on the roll does nothing.
await key('Escape');
await page.waitForTimeout(1000);
await shot('15-end');
check(await page.evaluate(() => Module.quitted), 'Quit hands the page back');
check(await page.locator('#end').isVisible(), 'the end card shows');
check(!(await page.locator('#canvas').isVisible()), 'the game screen is hidden after Quit');

// Installable, and playable without a network once visited.
const manifest = await page.evaluate(async () => {
  const link = document.querySelector('link[rel=manifest]');
  return link ? (await fetch(link.href)).json() : null;
});
check(manifest && manifest.icons.some((icon) => icon.sizes === '512x512') && manifest.start_url,
      'the page names a web app manifest with a start page and a large icon');
const controlled = await page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return true;
}).catch(() => false);
check(controlled, 'a service worker is ready');
await context.setOffline(true);
await page.reload();
await waitForGame().then(() => check(true, 'offline, the reloaded page starts the game'),
                         () => check(false, 'offline, the reloaded page starts the game'));
const splash = await screenPixels();
await shot('16-offline-splash');
await tap([160, 120]);
await page.waitForTimeout(500);
await shot('17-offline-menu');
check((await screenPixels()) !== splash, 'offline, a tap on the splash opens the menu');
await context.setOffline(false);

await context.close();
fs.rmSync(profile, { recursive: true, force: true });

// A phone, held upright and then sideways: the screen as large as the phone
// allows, every control at least a fingertip wide, the hint shown, and a
// game played by touch.
const Phone = [390, 844];
const phoneShares = [];
{
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: BrowserArguments });
  const phoneContext = await browser.newContext({ viewport: { width: Phone[0], height: Phone[1] }, deviceScaleFactor: 3,
                                                  isMobile: true, hasTouch: true });
  const phone = await phoneContext.newPage();
  watch(phone);
  await phone.goto(url);
  await phone.waitForFunction(() => window.Module && Module.pallettoRunning, null, { timeout: 60000 });
  await phone.waitForTimeout(1000);

  // The screen's box and how it stands; game pixels to the page's pixels.
  const layout = () => phone.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const status = document.getElementById('status');
    const shown = status.getBoundingClientRect();
    return { turned: document.getElementById('page').classList.contains('turned'),
             box: { x: box.x, y: box.y, width: box.width, height: box.height },
             hint: status.textContent, hintShown: shown.width > 0 && shown.height > 0 &&
               status.scrollWidth <= status.clientWidth + 1 && status.scrollHeight <= status.clientHeight + 1 };
  });
  // A touch on a screen pixel, wherever the screen stands.
  async function touch([x, y]) {
    const { turned, box } = await layout();
    const at = turned ? [box.x + (1 - (y + 0.5) / 240) * box.width, box.y + (x + 0.5) / 320 * box.height]
                      : [box.x + (x + 0.5) / 320 * box.width, box.y + (y + 0.5) / 240 * box.height];
    await phone.touchscreen.tap(at[0], at[1]);
    await phone.waitForTimeout(300);
  }
  const pixels = (area) => phone.evaluate(([read, [x, y, w, h]]) => {
    const data = eval(read);
    const out = [];
    for (let row = y; row < y + h; row++)
      for (let column = x; column < x + w; column++)
        out.push(data[(row * 320 + column) * 4], data[(row * 320 + column) * 4 + 1], data[(row * 320 + column) * 4 + 2]);
    return out.join(',');
  }, [ReadScreen, area]);

  for (const [width, height] of [Phone, [Phone[1], Phone[0]]]) {
    await phone.setViewportSize({ width, height });
    await phone.waitForTimeout(400);
    const { turned, box, hint, hintShown } = await layout();
    const scale = (turned ? box.height : box.width) / 320;
    const filled = Math.max(box.width / width, box.height / height);
    const held = width < height ? 'upright' : 'sideways';
    console.log(`     phone held ${held} (${width}x${height}): screen ${box.width.toFixed(0)}x${box.height.toFixed(0)}` +
                `${turned ? ', turned' : ''}, ${(100 * box.width * box.height / width / height).toFixed(0)} % of the ` +
                `phone, ${scale.toFixed(2)} CSS pixels a screen pixel`);
    check(filled >= 0.85, `phone held ${held}: the screen fills the width or height it can ` +
          `(${(100 * filled).toFixed(0)} %)`);
    for (const [control, w, h] of Controls)
      check(Math.min(w, h) * scale >= FingerSize, `phone held ${held}: a ${control} is at least ${FingerSize} CSS ` +
            `pixels (${(w * scale).toFixed(0)}x${(h * scale).toFixed(0)})`);
    check(hintShown && /touch/.test(hint), `phone held ${held}: the hint shows (${JSON.stringify(hint)})`);
    await phone.screenshot({ path: path.join(shotDir, `phone-${held}-splash.png`) });
  }

  // Upright, by touch: the menu, a switch turned, pause, quit and a name.
  await phone.setViewportSize({ width: Phone[0], height: Phone[1] });
  await phone.waitForTimeout(400);
  await phone.evaluate(() => { FS.writeFile('/save/highscores.plh', ''); });
  await touch([160, 120]);
  await phone.waitForTimeout(500);
  await phone.screenshot({ path: path.join(shotDir, 'phone-upright-menu.png') });
  await touch(MenuItem.Play);
  await phone.waitForTimeout(1500);
  const switchArea = [LevelOneSwitch[0] - 12, LevelOneSwitch[1] - 8, 24, 16];
  const beforeSwitch = await pixels(switchArea);
  await touch(LevelOneSwitch);
  await phone.screenshot({ path: path.join(shotDir, 'phone-upright-game.png') });
  check((await pixels(switchArea)) !== beforeSwitch, 'phone: a touch on a switch turns it');
  const middle = [130, 100, 60, 40];
  const beforePause = await pixels(middle);
  await touch(PauseButton);
  await phone.waitForTimeout(300);
  await phone.screenshot({ path: path.join(shotDir, 'phone-upright-paused.png') });
  check((await pixels(middle)) !== beforePause, 'phone: the pause button pauses the game');
  await touch(QuitButton);
  await phone.waitForTimeout(2500);
  for (const letter of Name)
    await touch(KeyCentre[letter]);
  await phone.screenshot({ path: path.join(shotDir, 'phone-upright-keyboard.png') });
  const savedBefore = await phone.evaluate(() => Module.savedCount);
  await touch(KeyCentre.Return);
  const phoneSaved = await phone.waitForFunction((before) => Module.savedCount > before, savedBefore, { timeout: 10000 })
    .then(() => phone.evaluate(() => FS.readFile('/save/highscores.plh', { encoding: 'utf8' })), () => '');
  check(phoneSaved.includes(`=${Name}\n`), `phone: a name typed by touch is saved (${JSON.stringify(phoneSaved)})`);

  // Sideways: the same screen at its size there.
  await phone.setViewportSize({ width: Phone[1], height: Phone[0] });
  await phone.waitForTimeout(800);
  await phone.screenshot({ path: path.join(shotDir, 'phone-sideways-table.png') });
  await browser.close();
}

check(pageErrors.length === 0, `no errors in the page (${pageErrors.join('; ')})`);
check(consoleTrouble.length === 0, `a clean console: no warnings, errors or failed requests (${consoleTrouble.join('; ')})`);

if (figuresFile) {
  const row = (f) => `| ${f.screen} | ${f.page.toFixed(1)} % | ${f.main.toFixed(1)} % | ${f.audio.toFixed(1)} % | ` +
    `${f.all.toFixed(1)} % | ${f.other.toFixed(1)} % | ${f.still ? 'page and audio' : 'page'} at most ${f.target} % | ` +
    `${f.updates.toFixed(1)} | ${f.music ? 'yes' : 'no'} |`;
  fs.writeFileSync(figuresFile, [
    `Measured by \`tools/web/test.sh\` on ${new Date().toISOString().slice(0, 10)}, headless Chromium, ` +
    `${os.cpus().length} CPUs (${os.cpus()[0].model.trim()}), ${MeasureSeconds} s on each screen at ` +
    `${WindowSizes[0][0]}x${WindowSizes[0][1]}, load average ${os.loadavg().map((l) => l.toFixed(1)).join(', ')}.`, '',
    '| screen | page (renderer + GPU process) | of it the page\'s main thread | audio service | page and audio | ' +
    'browser process and the rest | target | canvas updates a second | music playing |',
    '|---|---|---|---|---|---|---|---|---|',
    ...figures.map(row), '',
    `First visit on an empty profile: ${firstLoad.bytes.toLocaleString('en')} bytes sent by a plain static server ` +
    `(target at most ${FirstLoadBytes.toLocaleString('en')}), the first picture after ` +
    `${firstLoad.seconds.toFixed(2)} s (target at most ${FirstPictureSeconds} s).`, ''].join('\n'));
  // The same figures for tools/perf-report.sh, which sets them beside the desktop's.
  fs.writeFileSync(figuresFile.replace(/\.md$/, '.json'), JSON.stringify(figures, null, 1));
}

server.close();
process.exit(failures === 0 ? 0 : 1);
