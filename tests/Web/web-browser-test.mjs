// The browser build in a real browser: a fresh mendrel-server serving the built site, Debian's
// chromium headless at a phone's viewport with touch. Checks the home screen drawn, OYNA tapped,
// moves swiped by touch (the moves counter drops) until level 1 is won, the progress kept over a
// reload, an account registered through the game's form and a level started online (seen by the
// server), and the tab hidden and shown (paused, then resumed). Reports the transfer size, the time
// to the first drawn frame, the frame intervals during a chain reaction and the page's memory.
//   node web-browser-test.mjs PATH/TO/mendrel-server PATH/TO/site
// With MENDREL_WEB_SHOTS=DIR it saves web-home.png and web-level.png there.
// puppeteer-core and the server helpers are the admin page test's (server/tests/admin; ./test runs
// `npm ci` there).
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serverKeyPin, startServer, stopServer } from '../../server/tests/admin/browser-support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../server/tests/admin/package.json'));
const puppeteer = require('puppeteer-core');

const [serverBinary, siteDir] = process.argv.slice(2);
const chromium = process.env.MENDREL_CHROMIUM || '/usr/bin/chromium';
const shots = process.env.MENDREL_WEB_SHOTS;
const Phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PlayPath = '/mendrel-match/play/';
const playerPassword = 'player password 1';

if (!serverBinary || !siteDir) {
  console.error('usage: node web-browser-test.mjs PATH/TO/mendrel-server PATH/TO/site');
  process.exit(2);
}

const work = mkdtempSync(path.join(tmpdir(), 'mendrel-web-browser-'));
const dataDir = path.join(work, 'data');
let server;
let browser;

const sleep = (ms) => new Promise((resolve) => { setTimeout(resolve, ms); });
const status = (page) => page.evaluate(() => (window.Module && window.Module.mendrelStatus) || null);

async function waitStatus(page, what, test, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const now = await status(page);
    if (now && test(now)) return now;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; status: ${JSON.stringify(now)}`);
    await sleep(50);
  }
}

const buttonLike = (s, pattern) => Object.keys(s.buttons).find((label) => pattern.test(label));

async function tapButton(page, pattern) {
  const s = await waitStatus(page, `a button ${pattern}`, (now) => buttonLike(now, pattern) !== undefined);
  const [x, y] = s.buttons[buttonLike(s, pattern)];
  await page.touchscreen.tap(x, y);
}

// A swipe by touch from one cell to its neighbour, over a few frames.
async function swipe(page, [[x1, y1], [x2, y2]]) {
  await page.touchscreen.touchStart(x1, y1);
  await sleep(40);
  await page.touchscreen.touchMove((x1 + x2) / 2, (y1 + y2) / 2);
  await sleep(40);
  await page.touchscreen.touchMove(x2, y2);
  await sleep(40);
  await page.touchscreen.touchEnd();
}

// Pixel statistics of the page as drawn (a screenshot decoded in the page itself).
async function drawnPixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return { width: image.width, height: image.height, colours: colours.size };
  }, png);
}

async function shot(page, name) {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, name) });
}

// Frame intervals (ms) of the page's animation frames over `ms` milliseconds.
function frameIntervals(page, ms) {
  return page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    const end = performance.now() + span;
    const tick = (t) => {
      times.push(t);
      if (t < end) requestAnimationFrame(tick); else resolve(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(tick);
  }), ms);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function openGame(page, base) {
  const response = await page.goto(base, { waitUntil: 'load' });
  assert.equal(response.status(), 200);
  await page.waitForFunction('window.mendrelFirstFrameMs !== undefined', { timeout: 30000 });
  return response;
}

async function run() {
  server = await startServer(serverBinary, ['--data-dir', dataDir, '--port', '0', '--web-root', siteDir]);
  const base = `https://127.0.0.1:${server.port}${PlayPath}`;
  // No GPU here: WebGL runs on SwiftShader (through Vulkan, which keeps 60 fps), opted into.
  const args = ['--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader',
    `--ignore-certificate-errors-spki-list=${serverKeyPin(dataDir)}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: path.join(work, 'profile'), args });
  const page = await browser.newPage();
  page.setDefaultTimeout(20000);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  await page.emulate({ viewport: Phone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });

  // Transfer sizes of what the page loads, as they came over the wire.
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const urls = new Map();
  const transferred = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response));
  cdp.on('Network.loadingFinished', (e) => {
    const response = urls.get(e.requestId);
    if (response) transferred.set(new URL(response.url).pathname, { bytes: e.encodedDataLength, response });
  });

  const response = await openGame(page, base);
  const policy = response.headers()['content-security-policy'] || '';
  assert.match(policy, /default-src 'none'/, 'the page has no strict content policy');
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'/);
  const firstFrameMs = await page.evaluate('window.mendrelFirstFrameMs');
  await sleep(300);
  let wasmBytes = 0;
  let dataBytes = 0;
  for (const [name, { bytes, response: r }] of transferred) {
    if (name.endsWith('.wasm') || name.endsWith('.data')) {
      assert.equal(r.headers['content-encoding'] || r.headers['Content-Encoding'], 'gzip', `${name} came uncompressed`);
      assert.match(r.headers['cache-control'] || r.headers['Cache-Control'], /immutable/, `${name} is not cached for good`);
      if (name.endsWith('.wasm')) wasmBytes += bytes; else dataBytes += bytes;
    }
  }
  assert.ok(wasmBytes > 0 && dataBytes > 0, 'the wasm and data files were not seen loading');
  console.log('ok - the page loads under its content policy, wasm and data compressed');

  // The home screen: the canvas at the device's pixel ratio, drawn with the estate's many colours.
  const canvasSize = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(canvasSize, [Phone.width * 2, Phone.height * 2], 'the canvas does not fill the viewport at the pixel ratio');
  await waitStatus(page, 'the home screen', (s) => s.scene === 'MainScene' && buttonLike(s, /^OYNA/) !== undefined);
  await sleep(500);
  const home = await drawnPixels(page);
  assert.ok(home.colours > 200, `the home screen looks blank (${home.colours} colours)`);
  await shot(page, 'web-home.png');
  console.log('ok - the home screen is drawn');

  // OYNA by touch starts level 1; swiped moves lower the counter until the level is won.
  await tapButton(page, /^OYNA/);
  let s = await waitStatus(page, 'the level with a move', (now) => now.scene === 'LevelScene' && now.move && now.moves > 0);
  const movesAtStart = s.moves;
  await sleep(300);
  await shot(page, 'web-level.png');
  await swipe(page, s.move);
  const cascade = frameIntervals(page, 1500);
  s = await waitStatus(page, 'the moves counter to drop', (now) => now.moves === movesAtStart - 1);
  const intervals = await cascade;
  console.log('ok - a swipe by touch plays a move (moves counter dropped)');
  // Level 1 is played on by the moves the board offers until it is won.
  const won = (now) => buttonLike(now, /BOLUM 2/) !== undefined;
  for (let played = 1; played < 60 && !won(s); ++played) {
    s = await waitStatus(page, 'the board to wait for a move', (now) => won(now) || (now.idle && now.move), 30000);
    if (won(s)) break;
    const before = s.moves;
    await swipe(page, s.move);
    s = await waitStatus(page, 'the move to be played', (now) => won(now) || now.moves !== before, 10000);
  }
  assert.ok(won(s), `level 1 was not won: ${JSON.stringify(s)}`);
  console.log('ok - level 1 is won by touch');

  await sleep(1000);
  await openGame(page, base);
  await waitStatus(page, 'the home screen after a reload', (now) => now.scene === 'MainScene' && buttonLike(now, /^OYNA/) !== undefined);
  s = await status(page);
  assert.ok(buttonLike(s, /BOLUM 2/), `the progress was lost over a reload: ${JSON.stringify(s.buttons)}`);
  console.log('ok - the progress is kept over a reload');

  // An account registered through the game's own form; a level then starts online.
  await tapButton(page, /^HESAP$/);
  s = await waitStatus(page, 'the sign-in form', (now) => buttonLike(now, /^YENI HESAP OLUSTUR$/) !== undefined);
  const [formX] = s.buttons['YENI HESAP OLUSTUR'];
  // A field takes the focus in the frame after the tap; typing waits for a few frames.
  await page.touchscreen.tap(formX, Math.round(Phone.height * (1 - 0.61)));
  await sleep(300);
  assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'typing',
    'a field took the focus but the page did not open the keyboard');
  await page.keyboard.type('Deniz42', { delay: 20 });
  await waitStatus(page, 'the name typed once', (now) => now.buttons.Deniz42 !== undefined, 5000);
  await page.touchscreen.tap(formX, Math.round(Phone.height * (1 - 0.51)));
  await sleep(300);
  await page.keyboard.type(playerPassword, { delay: 20 });
  await sleep(300);
  await tapButton(page, /^YENI HESAP OLUSTUR$/);
  await waitStatus(page, 'the home screen signed in', (now) => now.scene === 'MainScene' && buttonLike(now, /^OYNA/) !== undefined &&
    server.log.includes('route=auth/register 200'), 20000);
  const actionsBefore = server.log.split('route=action 200').length;
  await tapButton(page, /^OYNA/);
  s = await waitStatus(page, 'level 2 started online', (now) => now.scene === 'LevelScene' && now.idle &&
    server.log.split('route=action 200').length > actionsBefore, 20000);
  console.log('ok - an account registered through the page starts a level online');

  // The tab sent to the background pauses the level; back in front it goes on.
  await setHidden(page, true);
  s = await waitStatus(page, 'the pause menu', (now) => buttonLike(now, /^DEVAM ET$/) !== undefined &&
    buttonLike(now, /DURAKLAT/) === undefined, 5000);
  await setHidden(page, false);
  s = await waitStatus(page, 'the level to go on', (now) => now.scene === 'LevelScene' && buttonLike(now, /^DEVAM ET$/) === undefined &&
    buttonLike(now, /DURAKLAT/) !== undefined, 5000);
  console.log('ok - a hidden tab pauses the level and a shown one resumes it');

  console.log(`measure - transfer: wasm ${wasmBytes} B, data ${dataBytes} B, total ${wasmBytes + dataBytes} B compressed`);
  console.log(`measure - first drawn frame: ${Math.round(firstFrameMs)} ms after navigation started`);
  console.log(`measure - frame intervals during the chain reaction: median ${median(intervals).toFixed(1)} ms ` +
    `(${(1000 / median(intervals)).toFixed(1)} fps) over ${intervals.length} frames`);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'no WebGL';
  });
  console.log(`measure - the browser's WebGL: ${renderer}`);
  const memory = await page.metrics();
  const wasmMemory = await page.evaluate(() => window.Module.HEAP8.length);
  console.log(`measure - page memory: wasm memory ${(wasmMemory / 1048576).toFixed(1)} MiB, JS heap ` +
    `${(memory.JSHeapUsedSize / 1048576).toFixed(1)} MiB used of ${(memory.JSHeapTotalSize / 1048576).toFixed(1)} MiB`);
  assert.deepEqual(problems, [], 'the page reported errors');
  assert.ok(!server.log.includes('release.json'), 'the browser build looked for a release');
}

let failed = false;
try {
  await run();
} catch (error) {
  failed = true;
  console.error(error);
  if (server) console.error(`server log:\n${server.log.slice(-3000)}`);
} finally {
  if (browser) await browser.close().catch(() => {});
  if (server) await stopServer(server);
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
