// The game's page on a phone, in headless Chromium (puppeteer-core, the system's browser):
// a 390 x 844 portrait screen with touch, at each devicePixelRatio given (default 3, 1, 2).
//   node dpi-test.mjs WWW_DIR OUT_DIR [--ratios 3,1,2]
// At every ratio, on a fresh browser profile:
//   - the canvas covers the window and its backing store is its CSS size times the ratio (rounded);
//   - the picture covers the canvas: no pure-black strip along any edge or in any corner;
//   - a finger's tap on Play starts level 1, and a path drawn with the finger wins it;
//   - the frame interval and the game's work per frame over two seconds of play are printed.
// Screenshots: OUT_DIR/web-dpr<R>-home.png and -win.png. Prints "N passed, N failed".
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';
import { check, expect, finish, findChromium, sleep } from './checks.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [www, out, ...rest] = process.argv.slice(2);
const ratioArg = rest.indexOf('--ratios');
const ratios = (ratioArg >= 0 ? rest[ratioArg + 1] : '3,1,2').split(',').map(Number);
const phone = { width: 390, height: 844 };



async function waitForLog(page, text, ms) {
  try {
    await page.waitForFunction((t) => window.skyhook && window.skyhook.log.some((l) => l.includes(t)),
                               { timeout: ms, polling: 100 }, text);
  } catch {
    throw new Error(`the game did not log "${text}" within ${ms} ms`);
  }
}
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

// The canvas's place on the page (CSS pixels) and its backing store.
const canvasBox = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return { x: r.x, y: r.y, w: r.width, h: r.height, backW: c.width, backH: c.height, dpr: devicePixelRatio };
});

// Pure-black share of strips along the four edges and of the four corner blocks of what the game
// put into the canvas (read back from the canvas itself).
const blackShares = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const ctx = c.getContext('2d');
  const w = c.width, h = c.height, d = Math.max(4, Math.round(Math.min(w, h) * 0.02));
  const share = (x, y, sw, sh) => {
    const px = ctx.getImageData(x, y, sw, sh).data;
    let black = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] === 0 && px[i + 1] === 0 && px[i + 2] === 0) black++;
    return black / (px.length / 4);
  };
  const q = Math.round(Math.min(w, h) / 4);
  return {
    top: share(0, 0, w, d), bottom: share(0, h - d, w, d), left: share(0, 0, d, h), right: share(w - d, 0, d, h),
    topLeft: share(0, 0, q, q), topRight: share(w - q, 0, q, q),
    bottomLeft: share(0, h - q, q, q), bottomRight: share(w - q, h - q, q, q),
  };
});

// The design screen (1080 x 1920, y down) laid over the canvas as the game's UI is: scaled by the
// width on a screen narrower than 9:16, by the height on a wider one, centred.
function designToPage(box, x, y) {
  const s = box.w / box.h < 1080 / 1920 ? box.w / 1080 : box.h / 1920;
  return { x: box.x + box.w / 2 + (x - 540) * s, y: box.y + box.h / 2 + (y - 960) * s };
}
// World units -> page: the game camera is fitted to keep the stage's 9 units of width (never a
// half-height below 8) and stays at the origin until the level ends.
function worldToPage(box, x, y) {
  const half = Math.max(8, 8 * (1080 / 1920) / (box.w / box.h));
  const ppu = box.h / (2 * half);
  return { x: box.x + box.w / 2 + x * ppu, y: box.y + box.h / 2 - y * ppu };
}
// Level 1 in world units: the character hangs below (-3, -0.58) and the goal stands at (3, -4.06).
// The path climbs from the start and comes down over the goal, a finger's move every 16 ms.
function levelOnePath() {
  const pts = [];
  for (let i = 0; i <= 40; i++) {
    const t = i / 40;
    pts.push({ x: -3 + 6 * t, y: -0.576 + 0.976 * t + 2.2 * Math.sin(Math.PI * t) });
  }
  return pts;
}

const server = await serve(www, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const chromium = findChromium();
try {
  for (const ratio of ratios) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyhook-dpi-'));
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--use-gl=swiftshader',
                  '--autoplay-policy=no-user-gesture-required'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile,
                                             defaultViewport: null });
    try {
      const page = await browser.newPage();
      page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
      await page.setViewport({ ...phone, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
      const tag = `ratio ${ratio}`;
      let box;
      await check(`${tag}: the canvas covers the phone's screen at ${ratio} backing pixels per CSS pixel`, async () => {
        await page.goto(base, { waitUntil: 'load' });
        await waitForLog(page, 'stage: home screen', 60000);
        await sleep(2000);  // the screen cover fades out
        box = await canvasBox(page);
        console.log(`     canvas ${box.w}x${box.h} CSS at (${box.x}, ${box.y}), backing ${box.backW}x${box.backH}`);
        expect(box.x === 0 && box.y === 0 && box.w === phone.width && box.h === phone.height,
               `the canvas is ${box.w}x${box.h} at (${box.x}, ${box.y}), not the whole 390x844 screen`);
        expect(box.backW === Math.round(box.w * ratio) && box.backH === Math.round(box.h * ratio),
               `backing store ${box.backW}x${box.backH} for ${box.w}x${box.h} CSS at ratio ${ratio}`);
      });
      await check(`${tag}: the picture covers the whole canvas`, async () => {
        expect(box, 'no canvas');
        const shares = await blackShares(page);
        await page.screenshot({ path: path.join(out, `web-dpr${ratio}-home.png`) });
        const bad = Object.entries(shares).filter(([, v]) => v > 0.05);
        expect(bad.length === 0, `black: ${bad.map(([k, v]) => `${k} ${(100 * v).toFixed(0)} %`).join(', ')}`);
      });
      await check(`${tag}: a finger's tap on Play starts level 1`, async () => {
        expect(box, 'no canvas');
        const play = designToPage(box, 540, 1140);
        await page.touchscreen.tap(play.x, play.y);
        await waitForLog(page, 'stage: play, starting level 1', 10000);
      });
      await check(`${tag}: a path drawn with the finger wins level 1`, async () => {
        expect(box, 'no canvas');
        await sleep(1500);  // the level slides in and drawing opens
        // Frame interval and the game's work per frame, over two seconds of the level.
        const timing = await page.evaluate(() => new Promise((done) => {
          const work = [], gaps = [];
          let t0 = 0, last = 0;
          Module.preMainLoop = () => { t0 = performance.now(); if (last) gaps.push(t0 - last); last = t0; };
          Module.postMainLoop = () => { work.push(performance.now() - t0); };
          setTimeout(() => {
            Module.preMainLoop = Module.postMainLoop = undefined;
            const mean = (a) => a.reduce((s, v) => s + v, 0) / Math.max(1, a.length);
            const p95 = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length * 0.95)] || 0;
            done({ frames: gaps.length, gap: mean(gaps), gap95: p95(gaps), work: mean(work), work95: p95(work) });
          }, 2000);
        }));
        console.log(`     ${timing.frames} frames in 2 s: interval ${timing.gap.toFixed(1)} ms (p95 ${timing.gap95.toFixed(1)}),` +
                    ` game work ${timing.work.toFixed(1)} ms per frame (p95 ${timing.work95.toFixed(1)})`);
        const pts = levelOnePath().map((p) => worldToPage(box, p.x, p.y));
        await page.touchscreen.touchStart(pts[0].x, pts[0].y);
        for (const p of pts.slice(1)) {
          await page.touchscreen.touchMove(p.x, p.y);
          await sleep(16);
        }
        await page.touchscreen.touchEnd();
        const until = Date.now() + 20000;
        while (Date.now() < until && !(await events(page)).includes('level_complete')) await sleep(200);
        await sleep(2500);  // the win panel slides in
        await page.screenshot({ path: path.join(out, `web-dpr${ratio}-win.png`) });
        expect((await events(page)).includes('level_complete'),
               `no level_complete within 20 s (events: ${(await events(page)).join(', ')})`);
      });
    } finally {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  server.close();
}
finish();
