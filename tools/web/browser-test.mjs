// Plays the web build in headless Chromium: splash, menu, high score table, Play, pause, quit, a name
// typed on the on-screen keyboard, a reload that keeps it, and the end card after Quit. Both tables are
// compared with the native program's frames of the same state (tools/highscoreshots writes them).
// Usage: node browser-test.mjs URL NATIVE_FRAME_DIRECTORY SHOT_DIRECTORY
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, nativeDir, shotDir] = process.argv.slice(2);
if (!url || !nativeDir || !shotDir) {
  console.error('usage: node browser-test.mjs URL NATIVE_FRAME_DIRECTORY SHOT_DIRECTORY');
  process.exit(2);
}
fs.mkdirSync(shotDir, { recursive: true });

const Name = 'WASP';
// Centres of the on-screen keys, in screen pixels (key corner plus half its size).
const KeyCentre = { W: [56, 134], A: [41, 164], S: [71, 164], P: [296, 134], Return: [273, 224] };
const MenuItem = { Play: [60, 97], Highscore: [60, 171], Quit: [60, 208] };
const PauseButton = [302, 18];
const QuitButton = [271, 18];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'palletto-profile-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  viewport: { width: 800, height: 700 },
});
const page = context.pages()[0] || await context.newPage();
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(error.message));

async function open() {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  await page.waitForTimeout(1000);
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

async function shot(name) {
  await page.screenshot({ path: path.join(shotDir, `${name}.png`) });
}

// Pixels of the game's screen and of the native frame, compared in the page.
// A 16-bit screen keeps 5 or 6 bits per channel, and blends translucent
// pictures at that depth: two 5-bit steps (16) apart at most. A wrong colour
// key or a misplaced picture is far beyond that.
async function compareWithNative(name) {
  const nativeFile = path.join(nativeDir, `${name}.png`);
  const nativeUrl = 'data:image/png;base64,' + fs.readFileSync(nativeFile).toString('base64');
  return page.evaluate(async (nativeSrc) => {
    const image = new Image();
    image.src = nativeSrc;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = 320;
    scratch.height = 240;
    const context2d = scratch.getContext('2d');
    context2d.drawImage(image, 0, 0);
    const native = context2d.getImageData(0, 0, 320, 240).data;
    const web = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 320, 240).data;
    let worst = 0;
    let off = 0;
    for (let i = 0; i < native.length; i += 4) {
      const d = Math.max(Math.abs(native[i] - web[i]), Math.abs(native[i + 1] - web[i + 1]),
                         Math.abs(native[i + 2] - web[i + 2]));
      worst = Math.max(worst, d);
      if (d > 16) off++;
    }
    return { worst, off };
  }, nativeUrl);
}

await open();
await shot('01-splash');
await tap([160, 120]);
await page.waitForTimeout(500);
await shot('02-menu');

await tap(MenuItem.Highscore);
await page.waitForTimeout(1000);
await shot('03-highscore-defaults');
function checkFrame(frame, what) {
  check(frame.off === 0, `${what} matches the native frame (pixels off by more than 16: ${frame.off}, ` +
        `largest channel difference ${frame.worst})`);
}
checkFrame(await compareWithNative('highscore_defaults'), 'the default high score table');
await tap([160, 120]);
await page.waitForTimeout(500);

// A saved table with free places, so that a quit game with no points still earns a name.
await page.evaluate(() => { FS.writeFile('/save/highscores.plh', ''); });

await tap(MenuItem.Play);
await page.waitForTimeout(1500);
await shot('04-game');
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
const savedBefore = await page.evaluate(() => Module.savedCount);
await tap(KeyCentre.Return);
await page.waitForFunction((before) => Module.savedCount > before, savedBefore, { timeout: 10000 })
  .then(() => check(true, 'the table was copied into the browser database'),
        () => check(false, 'the table was copied into the browser database'));
const saved = await page.evaluate(() => FS.readFile('/save/highscores.plh', { encoding: 'utf8' }));
check(saved.includes(`=${Name}\n`), `the saved table holds the name (${JSON.stringify(saved)})`);
await shot('08-entered');

await page.reload();
await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
await page.waitForTimeout(1000);
const reloaded = await page.evaluate(() => FS.readFile('/save/highscores.plh', { encoding: 'utf8' }));
check(reloaded === saved, 'the table survives a reload');
await tap([160, 120]);
await page.waitForTimeout(500);
await tap(MenuItem.Highscore);
await page.waitForTimeout(1000);
await shot('09-highscore-after-reload');
checkFrame(await compareWithNative('highscore_wasp'), 'the reloaded table with the name');

await tap([160, 120]);
await page.waitForTimeout(500);
await tap(MenuItem.Quit);
await page.waitForTimeout(1000);
await shot('10-credits');
await tap([160, 120]);
await page.waitForTimeout(1000);
await shot('11-end');
check(await page.evaluate(() => Module.quitted), 'Quit hands the page back');
check(await page.locator('#end').isVisible(), 'the end card shows');
check(!(await page.locator('#canvas').isVisible()), 'the game screen is hidden after Quit');

check(pageErrors.length === 0, `no errors in the page (${pageErrors.join('; ')})`);
await context.close();
fs.rmSync(profile, { recursive: true, force: true });
process.exit(failures === 0 ? 0 : 1);
