// Makes the browser build's output folder a static site (./scripts/web runs it):
//   node tools/web/package.mjs BUILD_DIR WWW_DIR
// - The game's files get content-hashed names (skyhook.3f2a9c0d11e4.wasm): a host may cache them
//   for ever (serve.mjs sends them immutable). index.html, sw.js and favicon.ico keep their names
//   and are revalidated on every visit.
// - index.html learns the hashed names (window.skyhookFiles), links the web app manifest and
//   registers the service worker, which caches the hashed files for offline play.
// - Every text and binary file that shrinks gets .gz (gzip -9) and .br (brotli -q 11) siblings, for
//   serve.mjs's Content-Encoding negotiation or any static host that serves precompressed files.
// The compressed copies are kept by content hash in BUILD_DIR/compressed (brotli takes a while).
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [build, www] = process.argv.slice(2);
const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);

fs.rmSync(www, { recursive: true, force: true });
fs.mkdirSync(www, { recursive: true });

const files = {};  // plain name -> hashed name
function hashed(from, name = path.basename(from)) {
  const bytes = fs.readFileSync(from);
  const ext = path.extname(name);
  const out = `${name.slice(0, -ext.length)}.${hashOf(bytes)}${ext}`;
  fs.writeFileSync(path.join(www, out), bytes);
  files[name] = out;
  return out;
}
for (const f of ['skyhook.js', 'skyhook.wasm', 'skyhook.data']) hashed(path.join(build, f));
hashed(path.join(here, 'storage.js'));
for (const size of [192, 512]) hashed(path.join(here, 'icons', `icon-${size}.png`));
fs.copyFileSync(path.join(here, 'icons', 'favicon.ico'), path.join(www, 'favicon.ico'));

const manifest = {
  name: 'Skyhook', short_name: 'Skyhook', description: 'Draw one path and carry the ragdoll to the goal.',
  start_url: './', scope: './', display: 'standalone', orientation: 'portrait',
  background_color: '#10141c', theme_color: '#10141c',
  icons: [192, 512].map((s) => ({ src: files[`icon-${s}.png`], sizes: `${s}x${s}`, type: 'image/png', purpose: 'any' })),
};
const manifestName = `manifest.${hashOf(JSON.stringify(manifest))}.webmanifest`;
fs.writeFileSync(path.join(www, manifestName), JSON.stringify(manifest, null, 1) + '\n');

// The service worker: its cache is named after the build, so a new build replaces the old cache.
const precache = [...Object.values(files), manifestName];
const buildId = hashOf(precache.join(','));
const sw = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace("'__BUILD__'", JSON.stringify(buildId))
  .replace('[/* __FILES__ */]', JSON.stringify(precache));
fs.writeFileSync(path.join(www, 'sw.js'), sw);

let html = fs.readFileSync(path.join(here, 'index.html'), 'utf8');
const replace = (from, to) => {
  if (!html.includes(from)) throw new Error(`index.html has no ${from}`);
  html = html.replace(from, to);
};
replace('src="storage.js"', `src="${files['storage.js']}"`);
replace('src="skyhook.js"', `src="${files['skyhook.js']}"`);
replace('</head>', `<link rel="manifest" href="${manifestName}">\n` +
        `<script>window.skyhookFiles = ${JSON.stringify(files)};</script>\n</head>`);
fs.writeFileSync(path.join(www, 'index.html'), html);

// Precompressed copies of everything that is worth it.
const cache = path.join(build, 'compressed');
fs.mkdirSync(cache, { recursive: true });
for (const name of fs.readdirSync(www)) {
  if (/\.png$/.test(name)) continue;  // already compressed
  const file = path.join(www, name);
  const bytes = fs.readFileSync(file);
  const key = path.join(cache, hashOf(bytes));
  if (!fs.existsSync(key + '.br')) {
    fs.writeFileSync(key + '.gz', execFileSync('gzip', ['-9', '-n', '-c'], { input: bytes, maxBuffer: 1 << 28 }));
    fs.writeFileSync(key + '.br', execFileSync('brotli', ['-q', '11', '-c'], { input: bytes, maxBuffer: 1 << 28 }));
  }
  for (const ext of ['.gz', '.br'])
    if (fs.statSync(key + ext).size < bytes.length) fs.copyFileSync(key + ext, file + ext);
}

let raw = 0, br = 0, gz = 0;
for (const name of Object.values(files).concat(['index.html', manifestName])) {
  const file = path.join(www, name);
  const size = fs.statSync(file).size;
  const sizeOf = (ext) => (fs.existsSync(file + ext) ? fs.statSync(file + ext).size : size);
  raw += size; gz += sizeOf('.gz'); br += sizeOf('.br');
  console.log(`  ${name.padEnd(34)} ${String(size).padStart(9)} bytes, ${String(sizeOf('.gz')).padStart(8)} gzip, ${String(sizeOf('.br')).padStart(8)} brotli`);
}
console.log(`  ${'total'.padEnd(34)} ${String(raw).padStart(9)} bytes, ${String(gz).padStart(8)} gzip, ${String(br).padStart(8)} brotli (${(br / 1e6).toFixed(2)} MB)`);
