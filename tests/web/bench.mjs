// The web build's bench: what the site costs to download, how long to its first frame, and
// how a race's frame time compares with one textured quad on the same WebGL2 (SwiftShader
// here), game and quad run in turns so both see the same machine.
//   node tests/web/bench.mjs [--site DIR] [--json FILE] [--pairs N] [--first-frame-runs N]
//                            [--viewport WxH@DPR] [--race-seconds S] [--quad-sync readpixels|finish]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { CHROMIUM, launchBrowser, openProfile, probe, sleep, waitFor, waitForStep } from './browser.mjs';
import { startServer } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const BENCH_MOUNT = '/velmora-bench/';

function usage(message) {
  if (message) console.error(`bench.mjs: ${message}`);
  console.error('usage: node tests/web/bench.mjs [--site DIR] [--json FILE] [--pairs N>=3] [--first-frame-runs N] [--viewport WxH@DPR] [--race-seconds S] [--quad-sync readpixels|finish]');
  process.exit(2);
}
const opts = {
  site: path.join(repo, 'build-web/site'),
  json: path.join(repo, 'build-web/bench-web.json'),
  pairs: 3,
  firstFrameRuns: 3,
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  raceSeconds: 10,
  // finish() alone does not wait for the GPU in Chromium's WebGL; a one-pixel read does.
  quadSync: 'readpixels',
};
const argv = process.argv.slice(2);
const positive = (a, v, min = 1) => {
  const n = Number(v);
  if (!Number.isFinite(n) || n < min) usage(`${a} wants a number >= ${min}, got "${v}"`);
  return n;
};
for (let i = 0; i < argv.length; i++) {
  const a = argv[i];
  const value = () => (i + 1 < argv.length ? argv[++i] : usage(`${a} needs a value`));
  if (a === '--site') opts.site = path.resolve(value());
  else if (a === '--json') opts.json = path.resolve(value());
  else if (a === '--pairs') opts.pairs = Math.round(positive(a, value(), 3));
  else if (a === '--first-frame-runs') opts.firstFrameRuns = Math.round(positive(a, value()));
  else if (a === '--race-seconds') opts.raceSeconds = positive(a, value());
  else if (a === '--quad-sync') {
    opts.quadSync = value();
    if (!['finish', 'readpixels'].includes(opts.quadSync)) usage(`--quad-sync is finish or readpixels, got "${opts.quadSync}"`);
  }
  else if (a === '--viewport') {
    const v = value();
    const m = /^(\d+)x(\d+)(?:@(\d+(?:\.\d+)?))?$/.exec(v);
    if (!m) usage(`--viewport wants WxH or WxH@DPR, got "${v}"`);
    const [w, h, dpr] = [Number(m[1]), Number(m[2]), Number(m[3] ?? 1)];
    if (w < 1 || h < 1 || dpr <= 0) usage(`--viewport ${v}: sizes must be positive`);
    opts.viewport = { width: w, height: h, deviceScaleFactor: dpr, isMobile: h > w, hasTouch: h > w };
  } else if (a === '-h' || a === '--help') usage();
  else usage(`unknown argument ${a}`);
}
if (!fs.existsSync(path.join(opts.site, 'velmora.js')) || !fs.existsSync(path.join(opts.site, 'index.html'))) {
  console.error(`bench.mjs: no built site in ${opts.site}; build it with: bash scripts/build-web.sh`);
  process.exit(2);
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const loads = () => os.loadavg().map((l) => Number(l.toFixed(2)));
const log = (m) => console.error(m);

// What a visitor downloads, compressed as a server would: every file of the site, gzip -9.
function siteTransfer(dir) {
  const files = [];
  const walk = (d) => {
    for (const e of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.isFile()) {
        const raw = fs.readFileSync(p);
        files.push({ file: path.relative(dir, p), bytes: raw.length, gzip_bytes: zlib.gzipSync(raw, { level: 9 }).length });
      }
    }
  };
  walk(dir);
  files.sort((a, b) => b.gzip_bytes - a.gzip_bytes);
  const gz = files.reduce((s, f) => s + f.gzip_bytes, 0);
  return { mb: gz / 1e6, gzip_bytes: gz, raw_bytes: files.reduce((s, f) => s + f.bytes, 0), files };
}

async function firstFrame(browser, origin) {
  const prof = await openProfile(browser, opts.viewport);
  try {
    await prof.page.goto(`${origin}/`, { waitUntil: 'load' });
    const ms = await waitFor('window.velmoraFirstFrameMs',
      () => prof.page.evaluate(() => window.velmoraFirstFrameMs ?? 0), { timeout: 90_000, interval: 50 });
    if (prof.errors.length) log(`  console errors: ${prof.errors.join(' | ')}`);
    return ms;
  } finally {
    await prof.close();
  }
}

// The game's own mean frame work over its last 60 frames, a while into an autoplayed race.
async function gameFrame(browser, origin) {
  const prof = await openProfile(browser, opts.viewport);
  const { page } = prof;
  try {
    await page.goto(`${origin}/?autoplay&bench`, { waitUntil: 'load' });
    await waitFor('the first frame', () => page.evaluate(() => window.velmoraFirstFrameMs ?? 0), { timeout: 90_000 });
    const t0 = Date.now();
    await waitForStep(page, (p) => p.step === 'countdown_done', 'the race', 90_000);
    await sleep(Math.max(0, opts.raceSeconds * 1000 - (Date.now() - t0)));
    const p = await probe(page);
    if (!p || !(p.frame_ms > 0)) throw new Error(`probe frame_ms missing: ${JSON.stringify(p)}`);
    if (p.step !== 'countdown_done') log(`  note: the step at sampling was ${p.step}, not the race`);
    const canvas = await page.evaluate(() => {
      const c = window.Module.canvas;
      const gl = c.getContext('webgl2');
      return { width: c.width, height: c.height, dpr: devicePixelRatio, attrs: gl ? gl.getContextAttributes() : null };
    });
    return { frame_ms: p.frame_ms, step: p.step, canvas };
  } finally {
    await prof.close();
  }
}

async function quadFrame(browser, origin, canvas) {
  const prof = await openProfile(browser, opts.viewport);
  try {
    const q = new URLSearchParams({
      w: canvas.width, h: canvas.height, frames: 60, warmup: 30, modes: 'finish,readpixels', attrs: JSON.stringify(canvas.attrs ?? {}),
    });
    await prof.page.goto(`${origin}${BENCH_MOUNT}quad.html?${q}`, { waitUntil: 'load' });
    const r = await waitFor('the quad bench', () => prof.page.evaluate(() => window.benchResult ?? null), { timeout: 60_000 });
    if (r.error) throw new Error(r.error);
    return r;
  } finally {
    await prof.close();
  }
}

const machine = { cores: os.cpus().length, load_before: loads(), chromium: '?' };
try {
  machine.chromium = execFileSync(CHROMIUM, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
} catch { /* the launch says why */ }
log(`web bench on ${machine.cores} cores, load ${machine.load_before.join(' ')}; ${machine.chromium}`);
const transfer = siteTransfer(opts.site);

const server = await startServer({ '/': opts.site, [BENCH_MOUNT]: path.join(here, 'bench') });
const { browser, close } = await launchBrowser();
const firstFrames = [];
const pairs = [];
try {
  log(`first frame, ${opts.firstFrameRuns} cold loads ...`);
  for (let i = 0; i < opts.firstFrameRuns; i++) firstFrames.push(await firstFrame(browser, server.origin));
  log(`frame time: game race then quad, ${opts.pairs} pairs ...`);
  for (let i = 0; i < opts.pairs; i++) {
    const game = await gameFrame(browser, server.origin);
    const quad = await quadFrame(browser, server.origin, game.canvas);
    const other = opts.quadSync === 'finish' ? 'readpixels' : 'finish';
    const pair = {
      game_ms: game.frame_ms, quad_ms: quad.modes[opts.quadSync], ratio: game.frame_ms / quad.modes[opts.quadSync],
      [`quad_${other}_ms`]: quad.modes[other], [`ratio_${other}`]: game.frame_ms / quad.modes[other],
      canvas: `${quad.width}x${quad.height}`, dpr: quad.dpr,
    };
    pairs.push(pair);
    log(`  pair ${i + 1}: game ${pair.game_ms.toFixed(2)} ms, quad ${pair.quad_ms.toFixed(3)} ms (${opts.quadSync}), ratio ${pair.ratio.toFixed(2)}; ` +
      `quad ${pair[`quad_${other}_ms`].toFixed(3)} ms with ${other}, ratio ${pair[`ratio_${other}`].toFixed(2)} (${pair.canvas} @${pair.dpr})`);
  }
} catch (e) {
  console.error(`bench.mjs: could not measure: ${e.message}`);
  process.exitCode = 1;
} finally {
  await close();
  await server.close();
}
if (process.exitCode) process.exit();
machine.load_after = loads();

const ffMedian = median(firstFrames);
const ratioMedian = median(pairs.map((p) => p.ratio));
const other = opts.quadSync === 'finish' ? 'readpixels' : 'finish';
const rows = [
  { measure: 'web site transfer (gzip -9, all files)', value: transfer.mb, unit: 'MB', target: '<= 8 (aim 4)', met: transfer.mb <= 8 },
  { measure: `web first frame (navigation to drawn, median of ${firstFrames.length})`, value: ffMedian, unit: 'ms', target: '<= 3000', met: ffMedian <= 3000 },
  { measure: `web race frame / one textured quad, draw+finish+${opts.quadSync === 'readpixels' ? '1px read' : 'nothing'} (median of ${pairs.length} pairs)`, value: ratioMedian, unit: 'ratio', target: '<= 8', met: ratioMedian <= 8 },
  { measure: `  the same against the quad timed with ${other === 'finish' ? 'finish() alone (returns at once here)' : 'a 1px read'}`, value: median(pairs.map((p) => p[`ratio_${other}`])), unit: 'ratio', target: 'context', met: null },
];
const width = Math.max(...rows.map((r) => r.measure.length));
console.log(`${'measure'.padEnd(width)}  ${'value'.padStart(10)}  ${'unit'.padEnd(6)} ${'target'.padEnd(14)} met`);
for (const r of rows)
  console.log(`${r.measure.padEnd(width)}  ${r.value.toFixed(2).padStart(10)}  ${r.unit.padEnd(6)} ${r.target.padEnd(14)} ${r.met === null ? '-' : r.met ? 'yes' : 'NO'}`);
console.log(`  largest files (gzip): ${transfer.files.slice(0, 4).map((f) => `${f.file} ${(f.gzip_bytes / 1e6).toFixed(2)} MB`).join(', ')}`);
console.log(`  first frame runs: ${firstFrames.map((m) => m.toFixed(0)).join(', ')} ms`);
console.log(`  pairs (game ms / quad ms): ${pairs.map((p) => `${p.game_ms.toFixed(2)}/${p.quad_ms.toFixed(3)}=${p.ratio.toFixed(2)}`).join(', ')} at ${pairs[0]?.canvas} @${pairs[0]?.dpr}`);
console.log(`  ${machine.cores} cores; load ${machine.load_before.join(' ')} before, ${machine.load_after.join(' ')} after`);

fs.mkdirSync(path.dirname(opts.json), { recursive: true });
fs.writeFileSync(opts.json, JSON.stringify({
  rows,
  machine,
  viewport: opts.viewport,
  transfer,
  first_frame: { median_ms: ffMedian, runs_ms: firstFrames },
  frame_ratio: { median: ratioMedian, quad_sync: opts.quadSync, pairs, race_seconds: opts.raceSeconds },
  load_average: machine.load_after[0],
}, null, 2) + '\n');
console.log(`  written: ${path.relative(process.cwd(), opts.json)}`);
