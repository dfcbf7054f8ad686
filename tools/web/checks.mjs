// What the page's headless Chromium tests share: finding the browser and a small check runner.
import { execFileSync } from 'node:child_process';

// The system's Chromium: $CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

export function expect(cond, what) {
  if (!cond) throw new Error(what);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// check(name, fn) runs one named check and prints ok or FAIL with its time; finish() prints
// "N passed, N failed" and exits non-zero on a failure. SKYHOOK_BROWSER_CHECKS=REGEX runs only the
// checks whose names match (while working on one).
const only = process.env.SKYHOOK_BROWSER_CHECKS ? new RegExp(process.env.SKYHOOK_BROWSER_CHECKS) : null;
let passed = 0, failed = 0;
export async function check(name, fn) {
  if (only && !only.test(name)) return;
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
export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
