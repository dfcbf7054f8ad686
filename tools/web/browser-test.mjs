// The game's page in headless Chromium (driven by puppeteer-core; the system's browser, found on
// PATH or in $CHROMIUM). Usage: node browser-test.mjs WWW_DIR OUT_DIR [--smoke]
//   smoke: the page loads with no request leaving 127.0.0.1, shows the home screen, and a real
//          click on Play starts level 1.
//   full:  that, then level 1's solution replayed from an input script by game time wins, a
//          screenshot of the win panel is written to OUT_DIR/web-win.png, and a reload continues
//          at level 2 (progress kept in the browser's storage; the ad and Play answer touch).
// Prints "N passed, N failed" and exits non-zero on a failure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const here = path.dirname(fileURLToPath(import.meta.url));
const [www, out, flag] = process.argv.slice(2);
const smoke = flag === '--smoke';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

let passed = 0, failed = 0;
async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    passed++;
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

// The page's event log (the analytics stand-in writes one JSON line per event to the data folder).
async function events(page) {
  return page.evaluate(() => {
    try {
      return FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' })
        .split('\n').filter(Boolean).map((l) => JSON.parse(l).event);
    } catch {
      return [];
    }
  });
}
async function waitForEvent(page, name, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if ((await events(page)).includes(name)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`no "${name}" event within ${ms} ms (events: ${(await events(page)).join(', ')})`);
}
// The game's log, printed to the page's console and kept in window.skyhook.log.
async function waitForLog(page, text, ms) {
  try {
    await page.waitForFunction((t) => window.skyhook && window.skyhook.log.some((l) => l.includes(t)),
                               { timeout: ms, polling: 100 }, text);
  } catch {
    throw new Error(`the game did not log "${text}" within ${ms} ms`);
  }
}
const waitForHome = (page, ms) => waitForLog(page, 'stage: home screen', ms);
// A real mouse click (or a finger's tap) at a point of the 540 x 960 frame, wherever the page
// letterboxed it.
async function clickAt(page, x, y, { touch = false } = {}) {
  const box = await (await page.$('#canvas')).boundingBox();
  if (touch) {
    await page.touchscreen.tap(box.x + box.width * (x / 540), box.y + box.height * (y / 960));
    return;
  }
  await page.mouse.move(box.x + box.width * (x / 540), box.y + box.height * (y / 960));
  await page.mouse.down();
  await new Promise((r) => setTimeout(r, 100));
  await page.mouse.up();
}
// Where the home screen draws its Play button.
const clickPlay = (page, how) => clickAt(page, 270, 570, how);

const server = await serve(www, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
fs.copyFileSync(path.join(here, 'scripts', 'level1-solution.input.json'), path.join(www, 'level1-solution.input.json'));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhook-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--use-gl=swiftshader', '--window-size=540,960',
              '--autoplay-policy=no-user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile,
                                         defaultViewport: { width: 540, height: 960 } });
const outside = [];
try {
  const page = await browser.newPage();
  page.on('request', (req) => {
    const u = new URL(req.url());
    if (!['data:', 'blob:'].includes(u.protocol) && u.hostname !== '127.0.0.1') outside.push(req.url());
  });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));

  await check('the page loads from 127.0.0.1 alone and shows the home screen', async () => {
    const t0 = Date.now();
    await page.goto(base, { waitUntil: 'load' });
    await waitForHome(page, 60000);
    const ms = Date.now() - t0;
    const loadMs = await page.evaluate(() => window.skyhook.loadMs);
    console.log(`     home screen ${ms} ms after navigation (data loaded and program started at ${Math.round(loadMs)} ms)`);
    expect(outside.length === 0, `requests left 127.0.0.1: ${outside.join(', ')}`);
  });
  await check('a click on Play starts level 1', async () => {
    await new Promise((r) => setTimeout(r, 2000));  // the screen cover fades out
    await clickPlay(page);
    await waitForLog(page, 'stage: play, starting level 1', 10000);
  });

  if (!smoke) {
    await check("level 1's solution replayed by game time wins and the win is stored", async () => {
      await page.goto(base + '?input=level1-solution.input.json', { waitUntil: 'load' });
      await waitForEvent(page, 'level_complete', 60000);
      await page.waitForFunction(() => window.skyhook.syncs > 0, { timeout: 10000, polling: 100 });
      const syncMs = await page.evaluate(() => window.skyhook.syncMs);
      console.log(`     storage syncs: ${syncMs.map((m) => m.toFixed(1)).join(', ')} ms`);
    });
    await check('a screenshot of the win panel', async () => {
      expect((await events(page)).includes('level_complete'), 'no win to take a picture of');
      await new Promise((r) => setTimeout(r, 2500));  // the panel slides in
      const file = path.join(out, 'web-win.png');
      await (await page.$('#canvas')).screenshot({ path: file });
      expect(fs.statSync(file).size > 10000, 'the screenshot is empty');
      console.log(`     ${file}`);
    });
    await check('a reload continues at level 2 (closing the ad and pressing Play by touch)', async () => {
      await page.goto(base, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      const home = await page.evaluate(() => window.skyhook.log.find((l) => l.includes('stage: home screen')));
      expect(/next level 2\b/.test(home), `home screen says: ${home}`);
      // A second opening shows the app-open ad first: the player closes it (its X, top right).
      await new Promise((r) => setTimeout(r, 3000));
      await clickAt(page, 477, 62, { touch: true });
      await new Promise((r) => setTimeout(r, 1500));
      await clickPlay(page, { touch: true });
      try {
        await waitForLog(page, 'stage: play, starting level 2', 10000);
      } finally {
        await page.screenshot({ path: path.join(out, 'web-reload.png') });
      }
    });
  }
  await check('no request left 127.0.0.1', async () => {
    expect(outside.length === 0, outside.join(', '));
  });
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
