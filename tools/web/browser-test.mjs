// The game's page in headless Chromium (driven by puppeteer-core; the system's browser, found on
// PATH or in $CHROMIUM). Usage: node browser-test.mjs WWW_DIR OUT_DIR [--smoke]
//   smoke: a first opening loads with no request leaving 127.0.0.1, shows the home screen, and a
//          real click on Play starts level 1; a later opening replays level 1's solution from an
//          input script by game time, wins, and the next opening continues at level 2.
//   full:  that, with a screenshot of the win panel (OUT_DIR/web-win.png), and a later opening
//          where the app-open ad is shown and closed by a tap before the solution wins.
// Every check makes the state it needs in a browser context of its own.
// Prints "N passed, N failed" and exits non-zero on a failure.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';
import { check, expect, finish, findChromium, sleep } from './checks.mjs';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const here = path.dirname(fileURLToPath(import.meta.url));
const [www, out, flag] = process.argv.slice(2);
const smoke = flag === '--smoke';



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
  const log = await page.evaluate(() => window.skyhook.log.filter((l) => /stage:|input script|error\]/.test(l)).slice(-4));
  throw new Error(`no "${name}" event within ${ms} ms (events: ${(await events(page)).join(', ')}; log: ${log.join(' | ')})`);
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
// The page's saves have reached browser storage (before an opening is left for the next one).
const settled = (page) => page.waitForFunction(
  () => window.skyhook.storage.saves > 0 && !window.skyhook.storage.busy, { timeout: 10000, polling: 100 });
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

let server = await serve(www, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
// Level 1's solution, replayed by game time: its Play tap and path come 8 s later than in the
// recorded script, which was made on a first opening. From the second opening on the splash fills
// its loading bar over 6 s (an app-open ad may run meanwhile) before the home screen is up, and a
// player closing that ad needs the time too.
const recorded = JSON.parse(fs.readFileSync(path.join(here, 'scripts', 'level1-solution.input.json'), 'utf8'));
fs.writeFileSync(path.join(www, 'level1-solution.input.json'),
                 JSON.stringify({ events: recorded.events.map((e) => ({ ...e, t: e.t + 8 })) }));
// A fresh profile per run unless SKYHOOK_BROWSER_PROFILE names one to reuse (the checks must pass on
// a profile that has seen the page before as well: each sets up the state it needs).
const keptProfile = process.env.SKYHOOK_BROWSER_PROFILE;
const plainHost = 'skyhook.test';
const plainBase = `http://${plainHost}:${server.address().port}/`;
const profile = keptProfile || fs.mkdtempSync(path.join(os.tmpdir(), 'skyhook-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--use-gl=swiftshader', '--window-size=540,960',
              '--autoplay-policy=no-user-gesture-required',
              // A name for 127.0.0.1 that is not a secure context: the page on plain http, as a phone on
              // the local network would see it (no Web Locks, no service worker).
              `--host-resolver-rules=MAP ${plainHost} 127.0.0.1`];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile,
                                         defaultViewport: { width: 540, height: 960 } });
const outside = [];
// A page in a browser context of its own (its own storage: a first opening), or in `context`.
async function openPage(context) {
  context ??= await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960 });
  page.on('request', (req) => {
    const u = new URL(req.url());
    if (!['data:', 'blob:'].includes(u.protocol) && !['127.0.0.1', plainHost].includes(u.hostname)) outside.push(req.url());
  });
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  return page;
}
const later = (ms) => new Promise((r) => setTimeout(r, ms));
const noAppOpenAd = '?ads=app_open.no_fill';
// The home screen's log line names the next level ("stage: home screen, next level N ...").
async function homeLevel(page) {
  const home = await page.evaluate(() => window.skyhook.log.find((l) => l.includes('stage: home screen')));
  const m = /next level (\d+)/.exec(home || '');
  return m ? Number(m[1]) : home;
}

try {
  await check('a first opening loads from 127.0.0.1 alone, shows the home screen, and a click on Play starts level 1',
              async () => {
    const page = await openPage();
    const t0 = Date.now();
    await page.goto(base, { waitUntil: 'load' });
    await waitForHome(page, 60000);
    const ms = Date.now() - t0;
    const loadMs = await page.evaluate(() => window.skyhook.loadMs);
    console.log(`     home screen ${ms} ms after navigation (data loaded and program started at ${Math.round(loadMs)} ms)`);
    expect(outside.length === 0, `requests left 127.0.0.1: ${outside.join(', ')}`);
    await later(2000);  // the screen cover fades out
    await clickPlay(page);
    await waitForLog(page, 'stage: play, starting level 1', 10000);
    await page.browserContext().close();
  });

  await check("a later opening: level 1's solution wins (no app-open ad), the win is stored and the next opening continues at level 2",
              async () => {
    const page = await openPage();
    await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
    await waitForHome(page, 60000);
    await settled(page);
    await page.goto(base + noAppOpenAd + '&input=level1-solution.input.json', { waitUntil: 'load' });
    await waitForEvent(page, 'level_complete', 60000);
    await page.waitForFunction(() => window.skyhook.syncs > 0, { timeout: 10000, polling: 100 });
    const syncMs = await page.evaluate(() => window.skyhook.syncMs);
    console.log(`     storage syncs: ${syncMs.map((m) => m.toFixed(1)).join(', ')} ms`);
    if (!smoke) {
      await later(2500);  // the win panel slides in
      const file = path.join(out, 'web-win.png');
      await (await page.$('#canvas')).screenshot({ path: file });
      expect(fs.statSync(file).size > 10000, 'the screenshot of the win panel is empty');
      console.log(`     ${file}`);
    }
    await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
    await waitForHome(page, 60000);
    const next = await homeLevel(page);
    expect(next === 2, `the next opening's home screen is at level ${next}`);
    await page.browserContext().close();
  });

  if (!smoke) {
    await check("a later opening with the app-open ad: a tap closes it and level 1's solution still wins", async () => {
      const page = await openPage();
      await page.goto(base, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      await settled(page);
      await page.goto(base + '?input=level1-solution.input.json', { waitUntil: 'load' });
      await waitForLog(page, 'ads: showing app_open', 20000);
      // The close button (top right) comes after the ad's countdown.
      await later(6000);
      await clickAt(page, 477, 62, { touch: true });
      try {
        await waitForLog(page, 'ads: app_open closed', 5000);
        await waitForEvent(page, 'level_complete', 60000);
      } finally {
        await page.screenshot({ path: path.join(out, 'web-app-open.png') });
      }
      await page.browserContext().close();
    });
  }
  if (!smoke) {
    const cannotSave = "notice: Progress can't be saved in this browser";
    const storageState = (page) => page.evaluate(() => ({ ...window.skyhook.storage, idle: undefined }));

    await check("a tiny storage quota: the notice shows, the game plays on, and once there is room the next save gets through",
                async () => {
      const page = await openPage();
      const cdp = await page.createCDPSession();
      const origin = new URL(base).origin;
      await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 2048 });
      // The first opening saves at once (its open count): that save fails.
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForLog(page, cannotSave, 60000);
      await waitForHome(page, 60000);
      let st = await storageState(page);
      expect(st.failures > 0 && st.saves === 0 && !st.busy, `storage after the failed save: ${JSON.stringify(st)}`);
      await later(300);  // the notice line is in
      await (await page.$('#canvas')).screenshot({ path: path.join(out, 'web-notice-quota.png') });
      await later(2300);
      await clickPlay(page);
      await waitForLog(page, 'stage: play, starting level 1', 10000);
      // Room again: level 1 won, its save goes through, and the next opening continues at level 2.
      await cdp.send('Storage.overrideQuotaForOrigin', { origin });
      await page.goto(base + noAppOpenAd + '&input=level1-solution.input.json', { waitUntil: 'load' });
      await waitForEvent(page, 'level_complete', 60000);
      await page.waitForFunction(() => window.skyhook.storage.saves > 0, { timeout: 10000, polling: 100 });
      st = await storageState(page);
      expect(!st.busy, 'a save stays marked busy');
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      expect(await homeLevel(page) === 2, `the next opening is at level ${await homeLevel(page)}`);
      await page.browserContext().close();
    });

    await check('an IndexedDB that throws: the notice shows and the game plays', async () => {
      const page = await openPage();
      await page.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = () => { throw new DOMException('storage is switched off', 'SecurityError'); };
      });
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      await waitForLog(page, cannotSave, 10000);
      await later(2000);
      await clickPlay(page);
      await waitForLog(page, 'stage: play, starting level 1', 10000);
      const st = await storageState(page);
      expect(!st.busy && st.saves === 0 && st.failures > 0, `storage: ${JSON.stringify(st)}`);
      expect((await page.evaluate(() => window.skyhook.log.filter((l) => l.includes('notice:')).length)) === 1,
             'more than one notice for one run of failures');
      await page.browserContext().close();
    });

    await check('a damaged saved store is moved aside once, and saves reach browser storage again', async () => {
      const page = await openPage();
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      await settled(page);
      // The saved record's store file is damaged (as a half-written or foreign file would be).
      const record = () => page.evaluate(() => new Promise((resolve, reject) => {
        const req = indexedDB.open('skyhook');
        req.onerror = () => reject(req.error);
        req.onsuccess = () => {
          const get = req.result.transaction('files').objectStore('files').get('data');
          get.onsuccess = () => {
            const r = get.result;
            resolve({ generation: r.generation, names: Object.keys(r.files), head: Array.from(r.files['prefs.sqlite'].slice(0, 6)) });
            req.result.close();
          };
        };
      }));
      await page.evaluate(() => new Promise((resolve, reject) => {
        const req = indexedDB.open('skyhook');
        req.onsuccess = () => {
          const tx = req.result.transaction('files', 'readwrite');
          const junk = new TextEncoder().encode('SQLite format 3\0' + 'not a database '.repeat(400));
          tx.objectStore('files').put({ generation: 1000, owner: 'elsewhere', files: { 'prefs.sqlite': junk } }, 'data');
          tx.oncomplete = () => { req.result.close(); resolve(); };
          tx.onabort = () => reject(tx.error);
        };
      }));
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      await settled(page);
      const movedAside = () => page.evaluate(() => window.skyhook.log.filter((l) => /is damaged/.test(l)).length);
      expect(await movedAside() === 1, 'the damaged store was not reported as moved aside');
      const after = await record();
      expect(after.generation > 1000, `the fresh store did not reach browser storage (generation ${after.generation})`);
      expect(after.names.filter((n) => n.includes('.corrupt-')).length === 1, `files saved: ${after.names.join(', ')}`);
      expect(String.fromCharCode(...after.head) === 'SQLite', 'the saved store is not a database');
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      expect(await movedAside() === 0, 'the store is moved aside again on the next opening');
      await page.browserContext().close();
    });

    // Two tabs of one browser profile. Whatever the order, a tab opened afterwards starts from the
    // latest progress (level 1 won: the home screen offers level 2), and the tab that waits or was
    // left says so.
    const panel = (page) => page.evaluate(() => {
      const el = document.getElementById('tabs');
      return getComputedStyle(el).display !== 'none' ? document.getElementById('tabs-text').textContent : '';
    });
    const role = (page) => page.evaluate(() => window.skyhook.role());
    async function waitForRole(page, want, ms = 10000) {
      await page.waitForFunction((w) => window.skyhook.role() === w, { timeout: ms, polling: 100 }, want)
        .catch(async () => { throw new Error(`the tab's role is ${await role(page)}, not ${want}`); });
    }
    async function openTab(context, root, query = noAppOpenAd) {
      const page = await openPage(context);
      await page.goto(root + query, { waitUntil: 'load' });
      return page;
    }
    async function winLevel1(page) {
      await page.bringToFront();
      await waitForEvent(page, 'level_complete', 60000);
      await page.waitForFunction(() => window.skyhook.storage.saves > 0 && !window.skyhook.storage.busy,
                                 { timeout: 10000, polling: 100 });
    }
    // The store's saves take a while before they reach IndexedDB (its opening held back 1.5 s): a
    // save is under way, not yet begun in IndexedDB itself, when the other tab asks to continue.
    const slowSaves = (page) => page.evaluate(() => {
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (...a) {
        const late = {};
        setTimeout(() => {
          const real = open.apply(this, a);
          for (const ev of ['success', 'error', 'blocked', 'upgradeneeded'])
            real['on' + ev] = (e) => {
              late.result = real.result;
              late.error = real.error;
              if (late['on' + ev]) late['on' + ev](e);
            };
        }, 1500);
        return late;
      };
    });
    const solution = noAppOpenAd + '&input=level1-solution.input.json';
    const interleavings = [
      ['the older tab is left: the new one continues there and wins, the older one tries to save', async (ctx, root) => {
        const older = await openTab(ctx, root);
        await waitForHome(older, 60000);
        const newer = await openTab(ctx, root, solution);
        await waitForRole(newer, 'guest');
        expect(/open in another tab/.test(await panel(newer)), `the new tab says: ${await panel(newer)}`);
        await newer.click('#continue');
        await waitForRole(older, 'stopped');
        expect(/now open in another tab/.test(await panel(older)), `the older tab says: ${await panel(older)}`);
        await winLevel1(newer);
        // The older tab's game saves (a setting toggled): nothing reaches browser storage.
        await older.evaluate(() => Module.skyhookPersist());
        expect(await older.evaluate(() => window.skyhook.storage.busy) === false, 'the left tab started a save');
        return [older, newer];
      }],
      ['the first tab wins while a second one waits, then the second continues', async (ctx, root) => {
        const first = await openTab(ctx, root, solution);
        await waitForRole(first, 'writer');
        const second = await openTab(ctx, root);
        await waitForRole(second, 'guest');
        await winLevel1(first);
        await second.bringToFront();
        await second.click('#continue');
        await waitForHome(second, 60000);
        expect(await homeLevel(second) === 2, `the continuing tab is at level ${await homeLevel(second)}`);
        await waitForRole(first, 'stopped');
        await first.evaluate(() => Module.skyhookPersist());
        return [first, second];
      }],
      ['the second tab continues while the first one is saving its win', async (ctx, root) => {
        const first = await openTab(ctx, root, solution);
        await waitForRole(first, 'writer');
        const second = await openTab(ctx, root);
        await waitForRole(second, 'guest');
        await slowSaves(first);
        await first.bringToFront();
        await waitForEvent(first, 'level_complete', 60000);
        await first.waitForFunction(() => window.skyhook.storage.busy, { timeout: 10000, polling: 20 });
        await second.bringToFront();
        await second.click('#continue');
        await waitForHome(second, 60000);
        expect(await homeLevel(second) === 2, `the continuing tab is at level ${await homeLevel(second)}`);
        return [first, second];
      }],
    ];
    for (const [transport, root] of [['Web Locks', base], ['plain http, no Web Locks', plainBase]]) {
      for (const [name, run] of interleavings) {
        await check(`two tabs (${transport}): ${name}; a tab opened afterwards has the latest progress`, async () => {
          const ctx = await browser.createBrowserContext();
          const pages = await run(ctx, root);
          const usesLocks = await pages[0].evaluate(() => window.SkyhookStorage.usesLocks);
          expect(usesLocks === (root === base), `Web Locks ${usesLocks ? 'used' : 'not used'} at ${root}`);
          await later(500);
          for (const p of pages) await p.close();
          const fresh = await openTab(ctx, root);
          await waitForHome(fresh, 60000);
          expect(await homeLevel(fresh) === 2, `a new tab opens at level ${await homeLevel(fresh)}`);
          await ctx.close();
        });
      }
    }
  }
  if (!smoke) {
    await check('the server negotiates precompressed files and caches hashed names for good, the page revalidated',
                async () => {
      const html = await (await fetch(base)).text();
      const wasm = /"skyhook\.wasm":"([^"]+)"/.exec(html)?.[1];
      expect(wasm && /\.[0-9a-f]{12}\.wasm$/.test(wasm), `index.html names no hashed wasm: ${wasm}`);
      const cases = [
        // path, Accept-Encoding, encoding wanted, caching wanted
        ['', 'gzip, deflate, br', 'br', 'no-cache'],
        ['', 'gzip', 'gzip', 'no-cache'],
        ['', 'br;q=0, gzip', 'gzip', 'no-cache'],
        ['', 'identity', '', 'no-cache'],
        [wasm, 'br, gzip', 'br', 'immutable'],
        [wasm, '', '', 'immutable'],
        ['sw.js', 'br', 'br', 'no-cache'],
      ];
      for (const [rel, accept, enc, caching] of cases) {
        const r = await fetch(base + rel, { headers: { 'accept-encoding': accept } });
        const got = r.headers.get('content-encoding') || '';
        expect(r.status === 200 && got === enc, `/${rel} with "${accept}": status ${r.status}, encoding "${got}"`);
        expect((r.headers.get('cache-control') || '').includes(caching), `/${rel}: cache-control ${r.headers.get('cache-control')}`);
        expect(/accept-encoding/i.test(r.headers.get('vary') || ''), `/${rel}: no Vary`);
        await r.arrayBuffer();
      }
      const first = await fetch(base, { headers: { 'accept-encoding': 'br' } });
      const again = await fetch(base, { headers: { 'accept-encoding': 'br', 'if-none-match': first.headers.get('etag') } });
      expect(again.status === 304, `revalidating index.html gives ${again.status}`);
      const manifestName = /rel="manifest" href="([^"]+)"/.exec(html)?.[1];
      const manifest = await (await fetch(base + manifestName)).json();
      expect(manifest.name && manifest.display === 'standalone' && manifest.orientation === 'portrait' &&
             manifest.icons.some((i) => i.sizes === '512x512'), `manifest: ${JSON.stringify(manifest)}`);
      for (const icon of manifest.icons)
        expect((await fetch(base + icon.src)).status === 200, `icon ${icon.src} missing`);
    });

    const homeMs = async (page, url) => {
      const t0 = Date.now();
      await page.goto(url, { waitUntil: 'load' });
      await waitForHome(page, 90000);
      return Date.now() - t0;
    };
    await check('first visit <= 2.0 MB on the wire, a return visit <= 50 KB, and with the network off the page plays level 1',
                async () => {
      const ctx = await browser.createBrowserContext();
      let page = await openPage(ctx);
      server.stats.bytes = 0;
      const firstMs = await homeMs(page, base + noAppOpenAd);
      await page.waitForFunction(() => window.skyhook.offline === 'ready', { timeout: 20000, polling: 100 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await later(1500);  // the worker's cache is filled
      const firstBytes = server.stats.bytes;
      await page.close();
      page = await openPage(ctx);
      server.stats.bytes = 0;
      server.stats.requests.length = 0;
      const returnMs = await homeMs(page, base + noAppOpenAd);
      const returnStart = Math.round(await page.evaluate(() => window.skyhook.loadMs));
      const returnBytes = server.stats.bytes;
      const asked = server.stats.requests.map((r) => `${r.url} ${r.status}`).join(', ');
      console.log(`     first visit ${(firstBytes / 1e6).toFixed(2)} MB in ${firstMs} ms to the home screen; ` +
                  `return visit ${(returnBytes / 1e3).toFixed(1)} KB, the game running at ${returnStart} ms and its home screen ` +
                  `at ${returnMs} ms (a later opening's splash waits for the app-open ad) (${asked})`);
      expect(firstBytes <= 2.0e6, `first visit ${firstBytes} bytes`);
      expect(returnBytes <= 50e3, `return visit ${returnBytes} bytes`);
      await page.close();
      // The network off: the server is gone.
      const port = server.address().port;
      await new Promise((r) => { server.close(r); server.closeAllConnections(); });
      try {
        page = await openPage(ctx);
        await homeMs(page, base + noAppOpenAd);
        await later(2000);
        await clickPlay(page);
        await waitForLog(page, 'stage: play, starting level 1', 10000);
        await page.screenshot({ path: path.join(out, 'web-offline.png') });
      } finally {
        server = await serve(www, port);
      }
      await ctx.close();
    });

    await check('over an emulated 5 Mbit/s link: first and return visit times', async () => {
      const ctx = await browser.createBrowserContext();
      let page = await openPage(ctx);
      const slow = async (p) => {
        const cdp = await p.createCDPSession();
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions',
                       { offline: false, latency: 40, downloadThroughput: 5e6 / 8, uploadThroughput: 1e6 / 8 });
      };
      await slow(page);
      const firstMs = await homeMs(page, base + noAppOpenAd);
      await page.waitForFunction(() => window.skyhook.offline === 'ready', { timeout: 60000, polling: 100 });
      await later(1500);
      await page.close();
      page = await openPage(ctx);
      await slow(page);
      const returnMs = await homeMs(page, base + noAppOpenAd);
      const returnStart = Math.round(await page.evaluate(() => window.skyhook.loadMs));
      console.log(`     5 Mbit/s, 40 ms: home screen ${firstMs} ms on the first visit; on a return visit the game ` +
                  `runs at ${returnStart} ms, its home screen at ${returnMs} ms`);
      expect(firstMs < 8000, `the first visit took ${firstMs} ms`);
      await ctx.close();
    });

    await check('on plain http the page says that offline play is not available there', async () => {
      const page = await openPage();
      await page.goto(plainBase + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      const text = await page.$eval('#note', (el) => (getComputedStyle(el).display !== 'none' ? el.textContent : ''));
      expect(/Offline play is not available/.test(text), `the page says: "${text}"`);
      await page.screenshot({ path: path.join(out, 'web-plain-http.png') });
      await page.browserContext().close();
    });
  }
  if (!smoke) {
    await check("a normal load: no failed request, no console warning or error, and the idle home screen's CPU", async () => {
      const page = await openPage();
      const noise = [];
      // Chromium's own deprecation notice for SDL's audio output (a ScriptProcessorNode) is the one
      // warning allowed: it is the browser's, not a line of ours.
      page.on('console', (m) => {
        if (['warning', 'warn', 'error'].includes(m.type()) && !/ScriptProcessorNode is deprecated/.test(m.text()))
          noise.push(`${m.type()}: ${m.text()}`);
      });
      page.on('response', (r) => { if (r.status() >= 400) noise.push(`${r.status()} ${r.url()}`); });
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      await later(3000);  // the cover fades, the home screen is idle
      const cdp = await page.createCDPSession();
      await cdp.send('Performance.enable');
      const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const b0 = await busy(), t0 = Date.now();
      await later(5000);
      const cpu = (await busy() - b0) / ((Date.now() - t0) / 1000);
      console.log(`     idle home screen: the page's renderer main thread busy ${(100 * cpu).toFixed(1)} % of a core`);
      const info = await page.evaluate(() => window.skyhook.log.length);
      expect(info > 5, 'the game logged nothing');
      expect(noise.length === 0, noise.join(' | '));
      await page.browserContext().close();
    });

    await check('the address is checked: a bad scene, and input scripts only from this site by a relative path', async () => {
      const context = await browser.createBrowserContext();
      const cases = [
        ['?scene=NoSuchScene', /There is no scene "NoSuchScene"/],
        ['?input=http://example.com/level1.input.json', /must be a file of this site/],
        ['?input=//example.com/level1.input.json', /must be a file of this site/],
        ['?input=/level1-solution.input.json', /must be a file of this site/],
        ['?input=javascript:alert(1)', /must be a file of this site/],
        ['?input=missing.input.json', /Cannot load the input script: .*404/],
      ];
      const before = outside.length;
      for (const [query, message] of cases) {
        const page = await openPage(context);
        await page.goto(base + query, { waitUntil: 'load' });
        await page.waitForFunction(() => window.skyhook.errors.length > 0, { timeout: 30000, polling: 100 })
          .catch(() => {});
        const text = await page.$eval('#status', (el) => el.textContent);
        expect(message.test(text), `${query}: the page says "${text}"`);
        expect(!(await page.evaluate(() => window.skyhook.ready)), `${query}: the game started`);
        await page.close();
      }
      outside.splice(before);  // the 404 and the refused addresses were the point
      await context.close();
    });

    await check('a phone held in landscape shows the upright hint; a desktop window does not; full screen only where it can be',
                async () => {
      const page = await openPage();
      await page.goto(base + noAppOpenAd, { waitUntil: 'load' });
      await waitForHome(page, 60000);
      const shown = (sel) => page.$eval(sel, (el) => getComputedStyle(el).display !== 'none');
      expect(!(await shown('#upright')), 'the hint shows on a desktop window');
      expect(await shown('#fullscreen'), 'no full-screen control on a desktop browser');
      await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
      await later(500);
      expect(await shown('#upright'), 'no upright hint on a phone in landscape');
      await page.screenshot({ path: path.join(out, 'web-landscape.png') });
      await page.setViewport({ width: 1280, height: 800 });
      await later(500);
      expect(!(await shown('#upright')), 'the hint shows on a wide desktop window');
      await page.screenshot({ path: path.join(out, 'web-desktop.png') });
      // An installed app's window (Chromium cannot emulate display-mode here; Safari's flag says it too).
      await page.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'standalone', { get: () => true }));
      await page.reload({ waitUntil: 'load' });
      expect(!(await shown('#fullscreen')), 'a full-screen control in the installed app');
      await page.browserContext().close();
    });

    await check('serving on a port in use says so and names --port', async () => {
      let message = '';
      try {
        execFileSync('node', [path.join(here, 'serve.mjs'), www, String(server.address().port)], { stdio: 'pipe' });
      } catch (e) {
        message = String(e.stderr);
      }
      expect(/in use/.test(message) && /--port/.test(message) && !/at .*\.mjs:\d+/.test(message), `it said: ${message}`);
    });
  }
  await check('no request left 127.0.0.1', async () => {
    expect(outside.length === 0, outside.join(', '));
  });
} finally {
  await browser.close();
  server.close();
  if (!keptProfile) fs.rmSync(profile, { recursive: true, force: true });
}
finish();
