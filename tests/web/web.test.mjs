// The browser build in headless Chromium: the page, the first frame, taps, a
// run to its end, saves across a reload, the music arriving late, the save
// codec, and the page without WebGL. Run by `make test-web` after `make web`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './serve.mjs';
import { launchBrowser, launchProfile } from './browser.mjs';
import { decodePng, compareFrames, expectAPicture } from './frames.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.env.SKYHOP_WEB_DIR || path.join(here, '../../build-web'));
// What a server serves (make web's site folder); the codec's test page is no part of it.
const site = path.join(root, 'site');
const outDir = path.join(root, 'test-output');
// The desktop build draws the reference: the same first frame, offscreen.
const desktop = path.resolve(process.env.SKYHOP_DESKTOP_BIN || path.join(here, '../../build/skyhop'));

// Where the game's buttons are on the 1080 × 1920 reference interface, and
// what they keep to on a taller or wider screen: the middle of the screen, or
// its bottom edge (the interface grows from its middle otherwise).
const STORY_SKIP = { x: 930, y: 100, anchor: 'middle' };
const NOTICE_CLOSE = { x: 842, y: 1600, anchor: 'middle' };
const MAIN_PLAY = { x: 540, y: 1500, anchor: 'bottom' };
const MAIN_LEADERBOARD = { x: 667, y: 1750, anchor: 'bottom' };
const GOLD_VIDEO = { x: 950, y: 500, anchor: 'middle' };
const PLAY_FIELD = { x: 540, y: 1056, anchor: 'middle' };
const PREFS = '/data/skyhop/prefs.json';

let server;
let base;
let buildServer;
let buildBase;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'skyhop.html')), `${site}/skyhop.html is missing: run make web`);
  fs.mkdirSync(outDir, { recursive: true });
  server = await startServer(site);
  base = `http://127.0.0.1:${server.address().port}`;
  buildServer = await startServer(root);
  buildBase = `http://127.0.0.1:${buildServer.address().port}`;
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  await new Promise((resolve) => (buildServer ? buildServer.close(resolve) : resolve()));
});

// A page that records what its console and its errors say.
async function openGame(context, url = `${base}/skyhop.html`) {
  const page = await context.newPage();
  await page.addInitScript(() => { window.skyhopKeepFirstFrame = true; });
  const problems = [];
  const lines = [];
  // The game's own log goes to the console too, its errors as "[error] ..."
  // lines (which the page prints as warnings, as it does all of stderr).
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error' || m.text().startsWith('[error]'))
      problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  const started = Date.now();
  await page.goto(url);
  try {
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.skyhopFirstFrameAt !== undefined,
                               null, { timeout: 60000 });
  } catch (e) {
    throw new Error(`no first frame: ${e.message}\n${[...problems, ...lines.slice(-20)].join('\n')}`);
  }
  const loadMs = Date.now() - started;
  return { page, problems, lines, loadMs };
}

// The desktop build's first frame at the page's size, drawn offscreen.
function desktopFirstFrame() {
  assert.ok(fs.existsSync(desktop), `${desktop} is missing: the reference frame comes from the desktop build`);
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhop-reference-'));
  const file = path.join(outDir, 'first-frame.desktop.png');
  try {
    execFileSync(desktop, ['--headless', '--frames', '1', '--size', '540x960', '--data-dir', dataDir,
                           '--screenshot', file], { stdio: ['ignore', 'ignore', 'inherit'] });
  } finally {
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
  return file;
}

// The game area inside the canvas in page pixels: all of it from 9:21 to
// 3:4, else the nearest of those shapes, centred (engine/render/Screen.h).
async function gameArea(page) {
  const box = await page.locator('#canvas').boundingBox();
  let w = box.width;
  let h = box.height;
  if (w / h > 3 / 4)
    w = (h * 3) / 4;
  else if (w / h < 9 / 21)
    h = (w * 21) / 9;
  return { x: box.x + (box.width - w) / 2, y: box.y + (box.height - h) / 2, width: w, height: h };
}

// A point of the reference interface on the page: the whole reference fits
// the game area, which is the safe area here (headless Chromium has no notch).
async function pointAt(page, where) {
  const a = await gameArea(page);
  const s = Math.min(a.width / 1080, a.height / 1920);
  const x = a.x + a.width / 2 + (where.x - 540) * s;
  const y = where.anchor === 'bottom' ? a.y + a.height - (1920 - where.y) * s
                                      : a.y + a.height / 2 + (where.y - 960) * s;
  return { x, y };
}

// Where the game's buttons are, as the game itself reports them (the page's
// test hook in engine/platform/web/WebApp.cpp: asked through
// Module.skyhopLayoutWanted, it writes Module.skyhopLayout on the next frame):
// each shown button by its path of object names, in the game area's pixels
// with y up, with the game area's size and its safe area.
async function layoutOf(page) {
  await page.evaluate(() => { Module.skyhopLayout = null; Module.skyhopLayoutWanted = true; });
  await page.waitForFunction(() => Module.skyhopLayout && !Module.skyhopLayoutWanted, null, { timeout: 10000 });
  return page.evaluate(() => Module.skyhopLayout);
}

// A rectangle of the game area's pixels (y up) in page pixels (y down).
async function onPage(page, layout, r) {
  const a = await gameArea(page);
  const sx = a.width / layout.width;
  const sy = a.height / layout.height;
  return { x: a.x + r.x * sx, y: a.y + a.height - (r.y + r.height) * sy, width: r.width * sx, height: r.height * sy };
}

// The shown button whose path of names ends with `name`, once it is shown.
function findButton(layout, name) {
  const key = Object.keys(layout.buttons).find((k) => k === name || k.endsWith(`/${name}`));
  return key && { path: key, rect: layout.buttons[key] };
}
async function buttonAt(page, name, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const layout = await layoutOf(page);
    const found = findButton(layout, name);
    if (found) {
      const r = await onPage(page, layout, found.rect);
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }
    if (Date.now() > deadline)
      assert.fail(`no button "${name}" on screen (${Object.keys(layout.buttons).join(', ')})`);
    await page.waitForTimeout(250);
  }
}
async function tapButton(page, name) {
  const at = await buttonAt(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

async function readPrefs(page) {
  return page.evaluate((file) => {
    try {
      return JSON.parse(Module.FS.readFile(file, { encoding: 'utf8' }));
    } catch (e) {
      return null;
    }
  }, PREFS);
}

async function waitForPrefs(page, predicate, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  let prefs = null;
  while (Date.now() < deadline) {
    prefs = await readPrefs(page);
    if (prefs && predicate(prefs))
      return prefs;
    await page.waitForTimeout(250);
  }
  assert.fail(`${what} did not happen within ${timeoutMs / 1000} s (preferences: ${JSON.stringify(prefs)})`);
}

async function waitForFlush(page) {
  await page.waitForFunction(() => Module.skyhopFlushIdle(), null, { timeout: 10000 });
}

// The page names the scene on screen (engine/platform/web/WebApp.cpp).
async function waitForScene(page, name, timeoutMs = 60000) {
  await page.waitForFunction((n) => Module.skyhopScene === n, name, { timeout: timeoutMs });
}

// The colour under a point of the game, from a screenshot of the page.
async function colourAt(page, at) {
  const f = decodePng(await page.screenshot());
  const scale = f.width / page.viewportSize().width;
  const i = (Math.round(at.y * scale) * f.width + Math.round(at.x * scale)) * 4;
  const [r, g, b] = f.rgba.subarray(i, i + 3);
  return { r, g, b };
}

// Waits until the colour under `at` passes `test`, tapping `tapAt` (when
// given) every second meanwhile.
async function waitForColour(page, at, test, what, tapAt = null, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  let c;
  while (Date.now() < deadline) {
    c = await colourAt(page, at);
    if (test(c))
      return;
    if (tapAt)
      await page.touchscreen.tap(tapAt.x, tapAt.y);
    await page.waitForTimeout(tapAt ? 1000 : 250);
  }
  assert.fail(`${what} within ${timeoutMs / 1000} s (colour ${JSON.stringify(c)})`);
}

const isCyan = (c) => c.b > c.r + 60 && c.g > c.r + 30;

// A first start's story, skipped by its button (tapped again until it goes:
// the button answers once the story's first page is up).
async function skipStory(page) {
  await waitForScene(page, 'Story');
  const skip = await pointAt(page, STORY_SKIP);
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline && (await page.evaluate(() => Module.skyhopScene)) === 'Story') {
    await page.touchscreen.tap(skip.x, skip.y);
    await page.waitForTimeout(1000);
  }
  await waitForScene(page, 'Main', 30000);
}

// The notice comes up over the main screen after its title; its Close button
// is the cyan one at the bottom.
async function closeNotice(page) {
  const close = await pointAt(page, NOTICE_CLOSE);
  await waitForColour(page, close, isCyan, 'the notice did not come up');
  await waitForColour(page, close, (c) => !isCyan(c), 'the notice did not close', close);
}

// From a first start's story (skipped) to the main screen with its notice closed.
async function skipToMain(page) {
  await skipStory(page);
  await closeNotice(page);
}

// From the main screen, the play button and taps until a box knocks the
// character off and the run ends back on the main screen; the preferences
// after it and the frames' cost while it was on.
async function playARun(page, before) {
  const runsBefore = before.Reg_InGameCount ?? 0;
  const play = await pointAt(page, MAIN_PLAY);
  await page.touchscreen.tap(play.x, play.y);
  await waitForScene(page, 'InGame', 30000);
  const field = await pointAt(page, PLAY_FIELD);
  const deadline = Date.now() + 180000;
  let prefs = before;
  let playTimes = [];
  while (Date.now() < deadline && (prefs.Reg_InGameCount ?? 0) === runsBefore) {
    await page.touchscreen.tap(field.x, field.y);
    await page.waitForTimeout(700);
    const seen = await page.evaluate(() => ({ scene: Module.skyhopScene, times: Module.skyhopFrameMs.slice() }));
    if (seen.scene === 'InGame')
      playTimes = seen.times;
    prefs = (await readPrefs(page)) || prefs;
  }
  assert.equal(prefs.Reg_InGameCount, runsBefore + 1, 'the tapped run never ended');
  await waitForScene(page, 'Main', 60000);
  return { prefs, playTimes };
}

test('the page loads without errors and its first frame is the game', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  try {
    const { page, problems, loadMs } = await openGame(context);
    console.log(`load to first frame: ${loadMs} ms`);
    const url = await page.evaluate(() => Module.skyhopFirstFrameImage);
    assert.ok(url?.startsWith('data:image/png;base64,'), 'the first frame was not kept');
    const shot = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    fs.writeFileSync(path.join(outDir, 'first-frame.png'), shot);
    const frame = decodePng(shot);
    expectAPicture(frame);
    const diff = compareFrames(frame, decodePng(fs.readFileSync(desktopFirstFrame())));
    console.log(`first frame against the desktop's: ${diff.why}`);
    assert.ok(diff.ok, `the first frame differs from the desktop's: ${diff.why} (see ${outDir})`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('taps reach the game, a run ends, and its gold survives a reload', { timeout: 400000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  try {
    let { page, problems } = await openGame(context);
    // A first start: the logo, then the story, skipped as a player would.
    await skipToMain(page);
    const first = await waitForPrefs(page, (p) => 'Reg_Gold' in p, 30000, 'the account coming up');
    const runsBefore = first.Reg_InGameCount ?? 0;

    // The play button: the character jumps, the run starts, and taps jump
    // until a box knocks it off and the run ends back on the main screen.
    const { prefs, playTimes } = await playARun(page, first);
    if (playTimes.length) {
      playTimes.sort((a, b) => a - b);
      const at = (q) => playTimes[Math.min(playTimes.length - 1, Math.floor(q * playTimes.length))].toFixed(2);
      console.log(`play frame on the game thread: median ${at(0.5)} ms, 95th percentile ${at(0.95)} ms ` +
                  `(last ${playTimes.length} frames of the run)`);
    }

    // Gold on the main screen: the gold video beside the cloud pays it.
    const afterRun = prefs.Reg_Gold ?? 0;
    const video = await pointAt(page, GOLD_VIDEO);
    const goldDeadline = Date.now() + 60000;
    while (Date.now() < goldDeadline && ((await readPrefs(page))?.Reg_Gold ?? 0) <= afterRun) {
      await page.touchscreen.tap(video.x, video.y);
      await page.waitForTimeout(1500);
    }
    const earned = await waitForPrefs(page, (p) => p.Reg_Gold > afterRun, 5000, 'the gold video paying');
    console.log(`gold ${first.Reg_Gold} → ${afterRun} after the run → ${earned.Reg_Gold} after the video`);
    await waitForFlush(page);
    assert.deepEqual(problems, []);

    await page.screenshot({ path: path.join(outDir, 'after-run.png') });
    await page.close();
    // The reload: the saved data comes back from IndexedDB, and a second start
    // goes from the logo to the main screen without the story.
    ({ page, problems } = await openGame(context));
    const reloaded = await readPrefs(page);
    assert.equal(reloaded?.Reg_Gold, earned.Reg_Gold, 'the gold did not survive the reload');
    assert.equal(reloaded?.Reg_InGameCount, earned.Reg_InGameCount);
    await waitForScene(page, 'Main', 60000);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// What the page's sound puts out, buffer by buffer: the game's mixer fills
// SDL's script processor, whose every buffer's loudness (RMS of its first
// channel) and time are kept on the page as skyhopHeard.
function listenToTheSound() {
  window.skyhopHeard = [];
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (h) => { handler = h; },
    });
    node.addEventListener('audioprocess', (e) => {
      handler?.(e);
      const samples = e.outputBuffer.getChannelData(0);
      let sum = 0;
      for (const v of samples)
        sum += v * v;
      window.skyhopHeard.push({ at: performance.now(), rms: Math.sqrt(sum / samples.length) });
    });
    return node;
  };
}

// The share of the page's sound buffers in the next `ms` that carry sound.
async function shareHeard(page, ms) {
  const from = await page.evaluate(() => performance.now());
  await page.waitForTimeout(ms);
  return page.evaluate((t) => {
    const heard = window.skyhopHeard.filter((b) => b.at >= t);
    return { buffers: heard.length, share: heard.filter((b) => b.rms > 0.003).length / Math.max(1, heard.length) };
  }, from);
}

test('the main screen\'s music starts, and sounds, when its package arrives', { timeout: 300000 }, async () => {
  // The service worker would fetch the music itself, around the held answer.
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true,
                                             serviceWorkers: 'block' });
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await context.route(/\/music\.[0-9a-f]{12}\.data$/, async (route) => {
    await held;
    await route.continue();
  });
  await context.addInitScript(listenToTheSound);
  try {
    const { page, problems } = await openGame(context);
    await skipToMain(page);
    // The taps have let the page's sound play; the main screen asks for its
    // music and its sea, which are still on their way: nothing but the
    // effects, and those are over within a second or two.
    await page.waitForTimeout(3000);
    assert.equal(await page.evaluate(() => Module.skyhopPackages.music.ready), false);
    const before = await shareHeard(page, 2000);
    assert.ok(before.buffers > 10, `the page's sound does not run (${before.buffers} buffers in 2 s)`);
    assert.ok(before.share < 0.2, `sound before the music came: ${JSON.stringify(before)}`);

    release();
    await page.waitForFunction(() => Module.skyhopPackages.music.ready, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
    const after = await shareHeard(page, 3000);
    console.log(`sound buffers carrying sound: ${(100 * before.share).toFixed(0)} % of ${before.buffers} before ` +
                `the music, ${(100 * after.share).toFixed(0)} % of ${after.buffers} after`);
    assert.ok(after.share > 0.9, `the music did not start when it came: ${JSON.stringify(after)}`);
    assert.equal(await page.evaluate(() => Module.skyhopScene), 'Main');
    assert.deepEqual(problems, []);
  } finally {
    release();
    await context.close();
  }
});

test('the save codec reads and writes the known texts in the browser', async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${buildBase}/codec_vectors.html`);
    await page.waitForFunction(() => document.body.innerText.includes('codec vectors:') ||
                                     [...document.querySelectorAll('textarea')].some((t) => t.value.includes('codec vectors:')),
                               null, { timeout: 30000 }).catch(() => {});
    const summary = lines.find((l) => l.startsWith('codec vectors:'));
    assert.ok(summary, `no summary; the page said: ${lines.join(' | ')}`);
    const failedLines = lines.filter((l) => l.startsWith('FAILED'));
    assert.deepEqual(failedLines, []);
    assert.match(summary, /: [1-9]\d* passed, 0 failed$/);
  } finally {
    await context.close();
  }
});

test('without WebGL the page says why instead of staying blank', async () => {
  const noGl = await launchBrowser(['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await noGl.newPage({ viewport: { width: 540, height: 960 } });
    await page.goto(`${base}/skyhop.html`);
    const failure = page.locator('#failure');
    await failure.waitFor({ state: 'visible', timeout: 30000 });
    assert.match(await failure.innerText(), /WebGL 2/);
    assert.equal(await page.locator('#loading').isVisible(), false);
    await page.screenshot({ path: path.join(outDir, 'no-webgl.png') });
  } finally {
    await noGl.close();
  }
});

// The rows at the top and the bottom of a screenshot, and its columns at the
// sides, that are black (a bar the game left undrawn).
function blackEdges(f) {
  const black = (x, y) => {
    const i = (y * f.width + x) * 4;
    return f.rgba[i] < 8 && f.rgba[i + 1] < 8 && f.rgba[i + 2] < 8;
  };
  const rowBlack = (y) => { for (let x = 0; x < f.width; x += 3) if (!black(x, y)) return false; return true; };
  const columnBlack = (x) => { for (let y = 0; y < f.height; y += 3) if (!black(x, y)) return false; return true; };
  const edges = [];
  for (const [name, blackHere] of [['top', rowBlack(0) || rowBlack(2)], ['bottom', rowBlack(f.height - 1) || rowBlack(f.height - 3)],
                                   ['left', columnBlack(0)], ['right', columnBlack(f.width - 1)]])
    if (blackHere)
      edges.push(name);
  return edges;
}

async function expectNoBars(page, name) {
  const shot = await page.screenshot({ path: path.join(outDir, `${name}.png`) });
  assert.deepEqual(blackEdges(decodePng(shot)), [], `black bars at the edges of ${name}.png`);
}

for (const phone of [{ width: 390, height: 844, dpr: 3 }, { width: 412, height: 915, dpr: 2.625 }]) {
  const tag = `phone-${phone.width}x${phone.height}`;
  test(`on a ${phone.width} × ${phone.height} phone the game fills the whole screen from a first start to a run`,
       { timeout: 200000 }, async () => {
    const context = await browser.newContext({
      viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.dpr, isMobile: true,
      hasTouch: true,
    });
    try {
      const { page, problems } = await openGame(context);
      await page.waitForTimeout(1500);
      const size = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
      });
      assert.deepEqual(size, { w: Math.floor(phone.width * phone.dpr), h: Math.floor(phone.height * phone.dpr),
                               cssW: phone.width, cssH: phone.height });
      // No card: the phone is upright.
      assert.equal(await page.locator('#turn').isVisible(), false);
      const area = await gameArea(page);
      assert.deepEqual([area.width, area.height], [phone.width, phone.height]);
      await waitForScene(page, 'Story');
      await expectNoBars(page, `${tag}-story`);
      // Fingers on the story's Skip, the notice's Close and the play button,
      // found through the layout, reach the game.
      await skipToMain(page);
      await expectNoBars(page, `${tag}-main`);
      const play = await pointAt(page, MAIN_PLAY);
      await page.touchscreen.tap(play.x, play.y);
      await waitForScene(page, 'InGame', 30000);
      await page.waitForTimeout(1500);
      await expectNoBars(page, `${tag}-run`);
      const field = await pointAt(page, PLAY_FIELD);
      await page.touchscreen.tap(field.x, field.y);
      await page.waitForTimeout(200);
      await page.screenshot({ path: path.join(outDir, `${tag}-run-jump.png`) });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

test('a phone turned on its side shows the card asking to turn it, and the game waits', async () => {
  const context = await browser.newContext({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  try {
    const { page, problems } = await openGame(context);
    const card = page.locator('#turn');
    await card.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await card.innerText(), /upright/);
    await page.screenshot({ path: path.join(outDir, 'phone-landscape.png') });
    // The game is told it lost the player, as when the tab is hidden: a run
    // under way pauses.
    await page.waitForFunction(() => Module.skyhopPaused === true, null, { timeout: 10000 });
    // Upright again: the card goes and the game goes on.
    await page.setViewportSize({ width: 390, height: 844 });
    await card.waitFor({ state: 'hidden', timeout: 10000 });
    await page.waitForFunction(() => Module.skyhopPaused === false, null, { timeout: 10000 });
    await waitForScene(page, 'Story', 60000);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// What the game told the player about its saves, from its log.
function toldAboutSaves(lines) {
  const said = lines.map((l) => /told the player about the saves: (\w+)/.exec(l)).filter(Boolean);
  return said.map((m) => m[1]);
}

async function waitForTold(lines, key, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (toldAboutSaves(lines).includes(key))
      return;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  assert.fail(`the game never said ${key} (it said: ${JSON.stringify(toldAboutSaves(lines))})`);
}

// The message's OK button, a little below the middle of the screen.
const MSG_OK = { x: 540, y: 1085, anchor: 'middle' };

test('a second tab says Skyhop is open elsewhere, and the first tab keeps its progress when it closes',
     { timeout: 300000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  try {
    const first = await openGame(context);
    assert.equal(await first.page.evaluate(() => Module.skyhopStorage), 'kept');
    await skipToMain(first.page);
    const before = await waitForPrefs(first.page, (p) => 'Reg_Gold' in p, 30000, 'the account coming up');
    await waitForFlush(first.page);

    const second = await openGame(context);
    assert.equal(await second.page.evaluate(() => Module.skyhopStorage), 'elsewhere');
    // A second start: no story, and the message on the main screen.
    await waitForScene(second.page, 'Main', 60000);
    await waitForTold(second.lines, 'Msg_Open_Elsewhere');
    await second.page.screenshot({ path: path.join(outDir, 'second-tab.png') });
    assert.deepEqual(second.problems, []);
    assert.deepEqual(toldAboutSaves(first.lines), [], 'the first tab keeps its saves and says nothing');

    // The first tab plays a run after the second one opened; then the second
    // one earns gold (a save of its own, newer than the first tab's) and
    // closes. Were it to write its copy, the run would be lost.
    await first.page.bringToFront();
    const { prefs: played } = await playARun(first.page, before);
    await waitForFlush(first.page);
    await second.page.bringToFront();
    const ok = await pointAt(second.page, MSG_OK);
    await second.page.touchscreen.tap(ok.x, ok.y);
    await second.page.waitForTimeout(1000);
    await closeNotice(second.page);
    const video = await pointAt(second.page, GOLD_VIDEO);
    const secondBefore = (await readPrefs(second.page))?.Reg_Gold ?? 0;
    const deadline = Date.now() + 60000;
    while (Date.now() < deadline && ((await readPrefs(second.page))?.Reg_Gold ?? 0) <= secondBefore) {
      await second.page.touchscreen.tap(video.x, video.y);
      await second.page.waitForTimeout(1500);
    }
    await waitForPrefs(second.page, (p) => p.Reg_Gold > secondBefore, 5000, 'the second tab\'s gold video paying');
    assert.equal((await readPrefs(second.page)).Reg_InGameCount, before.Reg_InGameCount ?? 0,
                 'the second tab does not see the first one\'s run');
    await second.page.close({ runBeforeUnload: true });
    await first.page.waitForTimeout(1000);
    await first.page.close({ runBeforeUnload: true });

    const again = await openGame(context);
    assert.equal(await again.page.evaluate(() => Module.skyhopStorage), 'kept', 'the lock went with the tabs');
    const reloaded = await readPrefs(again.page);
    assert.equal(reloaded?.Reg_InGameCount, played.Reg_InGameCount, 'the second tab rolled the first one\'s run back');
    assert.equal(reloaded?.Reg_Gold, played.Reg_Gold);
    assert.deepEqual(again.problems, []);
  } finally {
    await context.close();
  }
});

const storageFailures = [
  { name: 'without IndexedDB', init: () => {
    Object.defineProperty(window, 'indexedDB', { get: () => undefined, configurable: true });
  } },
  { name: 'with storage blocked', init: () => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  } },
];
for (const failure of storageFailures) {
  test(`${failure.name} the game starts, says progress cannot be kept, and plays`, { timeout: 200000 }, async () => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
    try {
      const page = await context.newPage();
      await page.addInitScript(failure.init);
      const lines = [];
      const problems = [];
      page.on('console', (m) => {
        lines.push(m.text());
        if (m.type() === 'error' || m.text().startsWith('[error]'))
          problems.push(`console error: ${m.text()}`);
      });
      page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
      await page.goto(`${base}/skyhop.html`);
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.skyhopFirstFrameAt !== undefined,
                                 null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => Module.skyhopStorage), 'unavailable');
      await skipStory(page);
      await waitForTold(lines, 'Msg_Storage_Unavailable', 60000);
      await page.screenshot({ path: path.join(outDir, `storage-${failure.name.replace(/\W+/g, '-')}.png`) });
      // Once, and the game plays on: the message and the notice close, and a run starts.
      const ok = await pointAt(page, MSG_OK);
      await page.touchscreen.tap(ok.x, ok.y);
      await page.waitForTimeout(1000);
      await closeNotice(page);
      const play = await pointAt(page, MAIN_PLAY);
      await page.touchscreen.tap(play.x, play.y);
      await waitForScene(page, 'InGame', 30000);
      assert.equal(toldAboutSaves(lines).length, 1);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}

test('the leaderboard screen opens on the web', { timeout: 200000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  try {
    const { page, problems } = await openGame(context);
    await skipToMain(page);
    await page.waitForTimeout(1500);
    const mainShot = decodePng(await page.screenshot());
    const at = await pointAt(page, MAIN_LEADERBOARD);
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForTimeout(2500);
    const shot = await page.screenshot({ path: path.join(outDir, 'leaderboard.png') });
    const diff = compareFrames(decodePng(shot), mainShot);
    assert.ok(!diff.ok && diff.share > 0.3, `the leaderboard did not come over the main screen (${diff.why})`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Counts, from outside the game, every WebGL call the page makes and the
// animation frames in which one drew or cleared.
function countGlCalls() {
  const counts = { calls: 0, draws: 0, frames: 0, drawnFrames: 0, byName: {} };
  window.skyhopGlCounts = counts;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (name === 'constructor' || typeof d.value !== 'function')
      continue;
    const real = d.value;
    const draws = /^(draw|clear)/.test(name);
    proto[name] = function (...args) {
      counts.calls++;
      counts.byName[name] = (counts.byName[name] || 0) + 1;
      if (draws)
        counts.draws++;
      return real.apply(this, args);
    };
  }
  let drawsBefore = 0;
  const frame = () => {
    counts.frames++;
    if (counts.draws !== drawsBefore)
      counts.drawnFrames++;
    drawsBefore = counts.draws;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// The calls made over a second, once the page has made none for a second
// (or after `settleMs`, whichever comes first).
async function glCallsOverASecond(page, settleMs = 20000) {
  const counts = () => page.evaluate(() => ({ ...window.skyhopGlCounts, byName: { ...window.skyhopGlCounts.byName } }));
  let before = await counts();
  const settleBy = Date.now() + settleMs;
  for (;;) {
    await page.waitForTimeout(1000);
    const now = await counts();
    if (now.calls === before.calls || Date.now() > settleBy)
      break;
    before = now;
  }
  const start = await counts();
  await page.waitForTimeout(1000);
  const end = await counts();
  const byName = Object.entries(end.byName).map(([k, v]) => [k, v - (start.byName[k] || 0)]).filter(([, v]) => v);
  return { frames: end.frames - start.frames, calls: end.calls - start.calls, byName: Object.fromEntries(byName) };
}

test('a still screen makes no WebGL call, and what changes it is drawn on the next frames', { timeout: 200000 },
     async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  await context.addInitScript(countGlCalls);
  try {
    const { page, problems } = await openGame(context);
    await skipToMain(page);
    const play = await pointAt(page, MAIN_PLAY);
    await page.touchscreen.tap(play.x, play.y);
    await waitForScene(page, 'InGame', 30000);
    // The run waits for its first tap; the character idles, a small motion.
    const idle = await glCallsOverASecond(page, 3000);
    console.log(`play before the first tap: ${idle.frames} animation frames, ${idle.calls} WebGL calls`);

    // On its side the phone shows the card and the game stands still: the
    // page draws nothing at all, frame after frame.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => Module.skyhopPaused === true, null, { timeout: 10000 });
    const still = await glCallsOverASecond(page);
    console.log(`paused under the card: ${still.frames} animation frames, ${still.calls} WebGL calls ` +
                `${JSON.stringify(still.byName)}`);
    assert.ok(still.frames >= 30, `the page ran only ${still.frames} animation frames in a second`);
    assert.equal(still.calls, 0, `a still screen made WebGL calls: ${JSON.stringify(still.byName)}`);

    // Upright again, the new shape is drawn at once and the game goes on.
    const turned = await page.evaluate(() => ({ ...window.skyhopGlCounts }));
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction((f) => window.skyhopGlCounts.drawnFrames > f, turned.drawnFrames, { timeout: 5000 });
    const later = await page.evaluate((f) => window.skyhopGlCounts.frames - f, turned.frames);
    console.log(`upright again: drawn within ${later} animation frames`);
    assert.ok(later <= 4, `the page turned upright was drawn only ${later} animation frames later`);
    await page.waitForFunction(() => Module.skyhopPaused === false, null, { timeout: 10000 });
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

// What reached the server from now on: each answer's path, status and body bytes.
function recordServed(srv) {
  const served = [];
  const listener = (req, res) => {
    res.on('finish', () => served.push({
      path: new URL(req.url, 'http://x').pathname, status: res.statusCode,
      bytes: Number(res.getHeader('content-length') || 0),
    }));
  };
  srv.on('request', listener);
  return { served, stop: () => srv.off('request', listener) };
}

// In the page: every package that comes by itself is in, and so is each one
// the game asked for (its language's faces; the others come only when chosen).
function allPackagesIn() {
  return Object.values(Module.skyhopPackages).every((p) => p.ready || (p.info.onDemand && !p.requested));
}

// A first visit until every package is in and the service worker runs the page's files.
async function visitWhole(context) {
  const game = await openGame(context);
  await game.page.waitForFunction(allPackagesIn, null, { timeout: 120000 });
  await game.page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!registration?.active;
  }, null, { timeout: 60000 });
  return game;
}

// The site's game files: content-hashed names, which browsers may keep for good.
const isGameFile = (p) => /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(p);

test('the site folder holds only what the game fetches, each with its compressed copies', async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const record = recordServed(server);
  try {
    const { page, problems } = await visitWhole(context);
    // What the browser reads of the manifest (Chromium reads it for the install).
    await page.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      await Promise.all(manifest.icons.map((i) => fetch(i.src)));
    });
    record.stop();
    const fetched = new Set(record.served.filter((s) => s.status === 200 || s.status === 304).map((s) => s.path));
    const files = fs.readdirSync(site);
    // The faces of the languages not chosen come only when a player picks one.
    const otherFaces = await page.evaluate(() => Object.values(Module.skyhopPackages)
      .filter((p) => p.info.onDemand && !p.requested).map((p) => p.info.url));
    assert.deepEqual(otherFaces.map((u) => u.replace(/\.[0-9a-f]{12}\.data$/, '')).sort(),
                     ['font-China_S', 'font-China_T', 'font-Japanese', 'font-Korean']);
    const unused = files.filter((f) => !/\.(gz|br)$/.test(f) && !fetched.has(`/${f}`) && !otherFaces.includes(f));
    assert.deepEqual(unused, [], `the site holds files nobody fetches: ${unused.join(', ')}`);
    const faces = record.served.filter((s) => /font-/.test(s.path)).map((s) => s.path.replace(/\.[0-9a-f]{12}\.data$/, ''));
    assert.deepEqual([...new Set(faces)], ['/font-English'], 'an English player fetched other languages\' faces');
    const strays = files.filter((f) => /\.(gz|br)$/.test(f) && !files.includes(f.replace(/\.(gz|br)$/, '')));
    assert.deepEqual(strays, [], `compressed copies of nothing: ${strays.join(', ')}`);
    const missing = record.served.filter((s) => s.status === 404).map((s) => s.path);
    assert.deepEqual(missing, [], `the game asked for files the site lacks: ${missing.join(', ')}`);
    assert.ok(!files.some((f) => /\.(png|tex|wav)$/.test(f) && !f.startsWith('icon-')), 'the site ships source forms');
    assert.deepEqual(problems, []);
  } finally {
    record.stop();
    await context.close();
  }
});

test('a second visit fetches no game file, and with the network off the game still starts and can be installed',
     { timeout: 300000 }, async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhop-profile-'));
  const context = await launchProfile(profile, { viewport: { width: 540, height: 960 } });
  try {
    const first = await visitWhole(context);
    await first.page.close();

    const record = recordServed(server);
    const second = await openGame(context);
    await second.page.waitForFunction(allPackagesIn, null, { timeout: 60000 });
    record.stop();
    const transferred = record.served.filter((s) => isGameFile(s.path) && s.bytes > 0);
    assert.deepEqual(transferred, [], 'the second visit fetched game files again');
    assert.deepEqual(second.problems, []);
    const cdp = await context.newCDPSession(second.page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'Chromium would not offer to install the game');
    await second.page.close();

    await context.setOffline(true);
    const offline = await openGame(context);
    await offline.page.waitForFunction(() => Module.skyhopScene === 'Story' || Module.skyhopScene === 'Main',
                                       null, { timeout: 60000 });
    assert.deepEqual(offline.problems, [], 'the game did not start whole offline');
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('serve-web sends the compressed copies, keeps hashed files for good and answers 304 to a known tag', async () => {
  const wasm = fs.readdirSync(site).find((f) => /^skyhop\.[0-9a-f]{12}\.wasm$/.test(f));
  const fresh = await fetch(`${base}/${wasm}`, { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.equal(fresh.status, 200);
  assert.equal(fresh.headers.get('content-encoding'), 'br');
  assert.match(fresh.headers.get('cache-control'), /immutable/);
  await fresh.arrayBuffer();
  const plain = await fetch(`${base}/${wasm}`, { headers: { 'Accept-Encoding': 'identity' } });
  assert.equal(plain.headers.get('content-encoding'), null);
  assert.equal(Number(plain.headers.get('content-length')), fs.statSync(path.join(site, wasm)).size);
  await plain.arrayBuffer();
  const page = await fetch(`${base}/skyhop.html`, { headers: { 'Accept-Encoding': 'gzip' } });
  assert.equal(page.headers.get('content-encoding'), 'gzip');
  assert.equal(page.headers.get('cache-control'), 'no-cache');
  await page.arrayBuffer();
  const again = await fetch(`${base}/skyhop.html`,
                            { headers: { 'Accept-Encoding': 'gzip', 'If-None-Match': page.headers.get('etag') } });
  assert.equal(again.status, 304);
  assert.equal((await again.arrayBuffer()).byteLength, 0);
  // Another encoding is another tag: a gzip tag never stands for the brotli bytes.
  const other = await fetch(`${base}/skyhop.html`,
                            { headers: { 'Accept-Encoding': 'br', 'If-None-Match': page.headers.get('etag') } });
  assert.equal(other.status, 200);
  await other.arrayBuffer();
});

// ---- progress that travels: the desktop's exported file in the page, the page's download on the desktop ----

// On the 1080 x 1920 reference: the cog at the top (the popup's own buttons
// are found by name: where they stand depends on what the page shows).
const OPTIONS = { x: 980, y: 104 };
const SAVE_FILES = { inventory: 'gkwlakffkslRk', pictures: 'qkqhajdrogotkaakfalwkf' };
// What travels and must arrive the same: gold, best score, language (the
// worn unit and the pictures are in the save files, compared whole).
const TRAVELS = ['Reg_Gold', 'Reg_BestScore', 'Reg_Language', 'Reg_InGameCount'];

function runDesktop(args) {
  return execFileSync(desktop, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

// The save files and the preferences from `save dump`, without the folder's name.
function dumpedSaves(dataDir) {
  const text = runDesktop(['save', 'dump', '--data-dir', dataDir]);
  const saves = {};
  for (const line of text.split('\n')) {
    const m = /^ {2}(inventory|pictures) \([^)]*\): (.*)$/.exec(line);
    if (m)
      saves[m[1]] = m[2];
  }
  // The pieces held of each picture: the game fills a short list out to the
  // picture's pieces with zeros (not held) when it loads it.
  if (saves.pictures?.startsWith('{')) {
    const pictures = JSON.parse(saves.pictures);
    saves.pictures = pictures.m_cArrayData.map((p) => ({
      picture: p.m_nUniqueIndex,
      held: p.m_aryHavedPiece.map((v, i) => (v ? i : -1)).filter((i) => i >= 0),
    }));
  }
  const prefs = {};
  for (const line of text.split('\n')) {
    const m = /^ {2}(Reg_\w+) = (.*)$/.exec(line);
    if (m)
      prefs[m[1]] = Number(m[2]);
  }
  return { saves, prefs };
}

// A desktop folder with progress of its own: runs played, a picture piece
// bought, the language and gold set as a player would have them.
function desktopProgress() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhop-transfer-'));
  runDesktop(['--headless', '--autoplay', '--force-perfect', '--runs', '3', '--seed', '11', '--data-dir', dataDir]);
  // A pictures save with pieces of the third picture (the save loader's
  // sample; its first byte picks the collection).
  const picture = fs.readFileSync(path.join(here, '../fuzz/seeds/fuzz_save_loader/picture_file')).subarray(1);
  fs.writeFileSync(path.join(dataDir, SAVE_FILES.pictures), picture);
  const prefsFile = path.join(dataDir, 'prefs.json');
  const prefs = JSON.parse(fs.readFileSync(prefsFile, 'utf8'));
  prefs.Reg_Gold = 4321;
  prefs.Reg_Language = 1;  // Japanese
  fs.writeFileSync(prefsFile, JSON.stringify(prefs, null, '\t') + '\n');
  return dataDir;
}

async function pageFile(page, name) {
  return page.evaluate((file) => {
    try {
      return Module.FS.readFile(file, { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  }, `/data/skyhop/${name}`);
}

// The page's data folder as the desktop's `save dump` reads it.
async function pageDump(page) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhop-page-'));
  try {
    for (const file of ['prefs.json', ...Object.values(SAVE_FILES)]) {
      const text = await pageFile(page, file);
      if (text !== null)
        fs.writeFileSync(path.join(dir, file), text);
    }
    return dumpedSaves(dir);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function tapAt(page, where) {
  const at = await pointAt(page, where);
  await page.touchscreen.tap(at.x, at.y);
}

// The options' own buttons, once the popup is up.
async function openOptions(page) {
  await tapAt(page, OPTIONS);
  await page.waitForTimeout(1500);
}

test('a language picked in the options fetches its faces, waits for them with the figure shown, then speaks it',
     { timeout: 300000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  const record = recordServed(server);
  const japaneseServed = () => record.served.filter((s) => /^\/font-Japanese\./.test(s.path) && s.status === 200).length;
  try {
    // The Japanese faces are held on their way until the test lets them go.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route(/\/font-Japanese\.[0-9a-f]{12}\.data$/, async (route) => {
      await held;
      await route.continue();
    });
    const { page, problems } = await openGame(context);
    await skipToMain(page);
    const english = await waitForPrefs(page, (p) => p.Reg_Language === 2, 30000, 'the language settling on English');
    assert.equal(japaneseServed(), 0, 'the Japanese faces came before anyone chose Japanese');

    await openOptions(page);
    await tapButton(page, 'Language/Current');
    await page.waitForTimeout(1000);
    await tapButton(page, 'Lang_Japanese');
    await page.waitForFunction(() => !document.getElementById('loading').hidden, null, { timeout: 10000 });
    await page.waitForTimeout(1000);
    assert.ok(await page.evaluate(() => Module.skyhopPackages['font-Japanese'].requested));
    assert.equal((await readPrefs(page)).Reg_Language, english.Reg_Language,
                 'the language changed before its faces were in');
    await page.screenshot({ path: path.join(outDir, 'language-waiting.png') });

    release();
    await waitForPrefs(page, (p) => p.Reg_Language === 1, 30000, 'the change to Japanese');
    assert.ok(await page.evaluate(() => Module.skyhopPackages['font-Japanese'].ready));
    assert.ok(japaneseServed() >= 1, 'the faces did not come from the server');
    await page.waitForFunction(() => document.getElementById('loading').hidden, null, { timeout: 5000 });
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(outDir, 'language-japanese.png') });
    assert.deepEqual(problems, []);
  } finally {
    record.stop();
    await context.close();
  }
});

// Taps "Load from a file" and answers the browser's picker with `file`.
async function loadFromFile(page, file) {
  const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
  await tapButton(page, 'LoadFromFile');
  await (await chooser).setFiles(file);
}

test('a save exported on the desktop loads in the page, a damaged one changes nothing, and the page\'s download imports on the desktop',
     { timeout: 300000 }, async () => {
  const from = desktopProgress();
  const into = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhop-transfer-into-'));
  const exported = path.join(outDir, 'desktop-export.json');
  const damaged = path.join(outDir, 'desktop-export-damaged.json');
  const downloaded = path.join(outDir, 'page-download.json');
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true,
                                             acceptDownloads: true });
  try {
    runDesktop(['save', 'export', exported, '--data-dir', from]);
    const desktop = dumpedSaves(from);
    assert.ok(desktop.saves.pictures?.some((p) => p.held.length), 'the desktop folder has no pictures to carry');
    const text = fs.readFileSync(exported, 'utf8');
    fs.writeFileSync(damaged, text.slice(0, text.length / 2) + (text[text.length / 2] === 'a' ? 'b' : 'a') +
                              text.slice(text.length / 2 + 1));

    let { page, problems, lines } = await openGame(context);
    await skipToMain(page);
    await waitForPrefs(page, (p) => 'Reg_Gold' in p, 30000, 'the account coming up');
    await waitForFlush(page);
    const before = await readPrefs(page);
    const firstStart = await page.evaluate(() => Module.skyhopFirstFrameAt);

    // A damaged file: refused with a message, the page stays, nothing changes.
    await openOptions(page);
    await loadFromFile(page, damaged);
    const deadline = Date.now() + 10000;
    while (Date.now() < deadline && !lines.some((l) => l.includes('the picked file was not loaded')))
      await page.waitForTimeout(200);
    assert.ok(lines.some((l) => l.includes('the picked file was not loaded')), 'the damaged file was not refused');
    await page.screenshot({ path: path.join(outDir, 'transfer-damaged.png') });
    assert.equal(await page.evaluate(() => Module.skyhopFirstFrameAt), firstStart, 'the page started again');
    assert.deepEqual(await readPrefs(page), before);
    assert.equal(await pageFile(page, 'backup/prefs.json'), null, 'a refused file left a backup');
    // The message closes; the options are still there.
    await page.keyboard.press('Escape');
    await page.waitForTimeout(800);

    // The desktop's file: imported, the page starts again on it.
    const reloaded = page.waitForEvent('load', { timeout: 30000 });
    await loadFromFile(page, exported);
    await reloaded;
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.skyhopFirstFrameAt !== undefined,
                               null, { timeout: 60000 });
    // The second start goes to the main screen, in the file's language, and
    // its notice comes up again.
    await waitForScene(page, 'Main', 60000);
    await closeNotice(page);
    const loaded = await readPrefs(page);
    for (const key of TRAVELS)
      assert.equal(loaded[key], desktop.prefs[key], `${key} did not travel from the desktop`);
    const shown = await pageDump(page);
    console.log(`the page after loading: ${JSON.stringify(shown.saves)}`);
    assert.deepEqual(shown.saves, desktop.saves, 'the unit or the pictures did not travel from the desktop');
    await page.screenshot({ path: path.join(outDir, 'transfer-loaded.png') });

    // The page's download, imported on the desktop, shows the page's values.
    await page.waitForTimeout(1000);
    await openOptions(page);
    await page.screenshot({ path: path.join(outDir, 'transfer-options.png') });
    const download = page.waitForEvent('download', { timeout: 10000 });
    await tapButton(page, 'SaveToFile');
    await (await download).saveAs(downloaded);
    const pagePrefs = await readPrefs(page);
    assert.match(runDesktop(['save', 'import', downloaded, '--data-dir', into]), /^imported /);
    const imported = dumpedSaves(into);
    for (const key of TRAVELS)
      assert.equal(imported.prefs[key], pagePrefs[key], `${key} did not travel from the page`);
    assert.deepEqual(imported.saves, desktop.saves, 'the unit or the pictures did not come back the same');
    assert.deepEqual(problems.filter((p) => !p.includes('the picked file was not loaded')), []);
  } finally {
    await context.close();
    fs.rmSync(from, { recursive: true, force: true });
    fs.rmSync(into, { recursive: true, force: true });
  }
});

// ---- phones with a notch, a camera hole and a home bar ----

// Headless Chromium has no notch: env(safe-area-inset-*) is zero there. The
// page measures the insets as its probe's padding (#safe-area in shell.html,
// padded with env()), so the test pads the probe as such a phone's browser
// would. A tall phone (390 x 844 at 3, a notch of 47 points, a home bar of 34)
// goes through the options in every language; a phone of the reference's
// shape with a camera hole in its status bar (360 x 640 at 3, 32 points) has
// no room to spare, so only the safe area keeps its top buttons uncovered.
const PHONES = [
  { name: 'notch', viewport: { width: 390, height: 844 }, top: 47, bottom: 34,
    languages: ['Lang_Korean', 'Lang_Japanese', 'Lang_English', 'Lang_China_S', 'Lang_China_T'] },
  { name: 'cutout', viewport: { width: 360, height: 640 }, top: 32, bottom: 0, languages: [] },
];

// Every button shown lies in the safe area; a catcher over the whole screen
// (a dim, the pause's release) may reach the edges.
function expectInsideSafeArea(layout, where) {
  const s = layout.safe;
  const spans = (r) => r.x <= 1 && r.y <= 1 && r.x + r.width >= layout.width - 1 && r.y + r.height >= layout.height - 1;
  const outside = Object.entries(layout.buttons)
    .filter(([, r]) => !spans(r))
    .filter(([, r]) => r.x < s.x - 1 || r.y < s.y - 1 || r.x + r.width > s.x + s.width + 1 ||
                       r.y + r.height > s.y + s.height + 1)
    .map(([p, r]) => `${p} ${JSON.stringify(r)}`);
  assert.deepEqual(outside, [], `${where}: buttons outside the safe area ${JSON.stringify(s)}`);
  assert.ok(Object.keys(layout.buttons).length > 0, `${where}: no button reported`);
}

// The options' buttons are clear of one another (the dim behind them aside).
function expectApart(layout, where) {
  const popup = Object.entries(layout.buttons).filter(([k]) => k.includes('/Popup_Option/') && !k.endsWith('/Dim'));
  for (let i = 0; i < popup.length; i++) {
    for (let j = i + 1; j < popup.length; j++) {
      const [a, ra] = popup[i];
      const [b, rb] = popup[j];
      const apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x || ra.y + ra.height <= rb.y ||
                    rb.y + rb.height <= ra.y;
      assert.ok(apart, `${where}: ${a} overlaps ${b}`);
    }
  }
}

for (const phone of PHONES) {
  test(`on a phone with a ${phone.name} every button keeps inside the safe area, and the options' file buttons stack clear of the rest`,
       { timeout: 240000 }, async () => {
    const context = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: 3, hasTouch: true });
    try {
      const { page, problems } = await openGame(context);
      await page.addStyleTag({ content: `#safe-area { padding: ${phone.top}px 0 ${phone.bottom}px 0 !important; }` });
      const shot = (what) => page.screenshot({ path: path.join(outDir, `${phone.name}-${what}.png`) });
      await waitForScene(page, 'Story');
      await buttonAt(page, 'Btn_Skip');
      let layout = await layoutOf(page);
      assert.equal(layout.safe.y, phone.bottom * 3, 'the home bar was not taken from the bottom');
      assert.equal(layout.height - layout.safe.y - layout.safe.height, phone.top * 3,
                   'the notch was not taken from the top');
      expectInsideSafeArea(layout, 'the story');
      await shot('story');

      const deadline = Date.now() + 30000;
      while (Date.now() < deadline && (await page.evaluate(() => Module.skyhopScene)) === 'Story') {
        if (findButton(await layoutOf(page), 'Btn_Skip'))
          await tapButton(page, 'Btn_Skip');
        await page.waitForTimeout(1000);
      }
      await waitForScene(page, 'Main', 30000);
      // The notice over the main screen, and then the main screen itself.
      await buttonAt(page, 'Popup_Notice/Panel/Content/Close', 30000);
      await page.waitForTimeout(1000);
      expectInsideSafeArea(await layoutOf(page), 'the notice');
      await shot('notice');
      await tapButton(page, 'Popup_Notice/Panel/Content/Close');
      await page.waitForTimeout(1000);
      expectInsideSafeArea(await layoutOf(page), 'the main screen');
      await shot('main');

      await tapButton(page, 'Top/Option');
      await buttonAt(page, 'SaveToFile');
      await page.waitForTimeout(1000);
      layout = await layoutOf(page);
      expectInsideSafeArea(layout, 'the options');
      expectApart(layout, 'the options');
      await shot('options');
      // Each language, chosen on the options' own language page.
      for (const language of phone.languages) {
        await tapButton(page, 'Popup_Option/Panel/Page_Main/Controls/Language/Current');
        await tapButton(page, language);
        await page.waitForTimeout(300);
        await tapButton(page, 'Popup_Option/Panel/Close');
        await buttonAt(page, 'SaveToFile');
        await page.waitForTimeout(800);
        layout = await layoutOf(page);
        expectInsideSafeArea(layout, `the options in ${language}`);
        expectApart(layout, `the options in ${language}`);
        await shot(`options-${language}`);
      }
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
}
