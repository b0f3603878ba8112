// Runs the browser tests against the built site in one headless Chromium.
//   node tests/web/run.mjs [--only name,name] [--list] [--site DIR] [--node-game FILE] [--shots DIR]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CHROMIUM, TestFailure, launchBrowser } from './browser.mjs';
import { startServer } from './server.mjs';
import { tests } from './tests.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const TEST_TIMEOUT_MS = 300_000;

function usage(message) {
  if (message) console.error(`run.mjs: ${message}`);
  console.error('usage: node tests/web/run.mjs [--only NAME,...] [--list] [--site DIR] [--node-game FILE] [--shots DIR]');
  process.exit(2);
}

const opts = {
  site: path.join(repo, 'build-web/site'),
  nodeGame: path.join(repo, 'build-web/velmora-node.js'),
  shots: path.join(repo, 'build-web/test-shots'),
  only: null,
};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i++) {
  const a = argv[i];
  const value = () => (i + 1 < argv.length ? argv[++i] : usage(`${a} needs a value`));
  if (a === '--only') opts.only = value().split(',').filter(Boolean);
  else if (a === '--site') opts.site = path.resolve(value());
  else if (a === '--node-game') opts.nodeGame = path.resolve(value());
  else if (a === '--shots') opts.shots = path.resolve(value());
  else if (a === '--list') {
    for (const t of tests) console.log(`${t.name.padEnd(24)} ${t.about}`);
    process.exit(0);
  } else if (a === '-h' || a === '--help') usage();
  else usage(`unknown argument ${a}`);
}
const names = tests.map((t) => t.name);
const unknown = (opts.only ?? []).filter((n) => !names.includes(n));
if (unknown.length) usage(`no test named ${unknown.join(', ')} (tests: ${names.join(', ')})`);
for (const [what, file] of [['site', path.join(opts.site, 'velmora.js')], ['site', path.join(opts.site, 'index.html')], ['Node build', opts.nodeGame]]) {
  if (!fs.existsSync(file)) {
    console.error(`run.mjs: ${what} file ${file} is missing; build it with: bash scripts/build-web.sh`);
    process.exit(2);
  }
}

const chosen = tests.filter((t) => !opts.only || opts.only.includes(t.name));
let chromiumVersion = '?';
try {
  chromiumVersion = execFileSync(CHROMIUM, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
} catch { /* reported by the launch */ }
console.log(`web tests: ${chosen.length} of ${tests.length}; ${os.cpus().length} cores, load ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}; ${chromiumVersion}`);

const server = await startServer({ '/': opts.site });
const { browser, close } = await launchBrowser();
const results = [];
const runStart = Date.now();
try {
  for (const test of chosen) {
    const notes = [];
    const ctx = {
      browser, server, origin: server.origin, repo, site: opts.site, nodeGame: opts.nodeGame,
      shotsDir: opts.shots, note: (m) => notes.push(m),
    };
    server.state.misses.length = 0;
    const t0 = Date.now();
    let error = null;
    let timer;
    try {
      await Promise.race([
        test.run(ctx),
        new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`no result after ${TEST_TIMEOUT_MS / 1000} s`)), TEST_TIMEOUT_MS); }),
      ]);
    } catch (e) {
      error = e;
    } finally {
      clearTimeout(timer);
      server.setOffline(false);
    }
    const secs = (Date.now() - t0) / 1000;
    results.push({ name: test.name, ok: !error, secs });
    console.log(`${error ? 'FAIL' : 'ok  '} ${test.name} (${secs.toFixed(1)} s) - ${test.about}`);
    for (const n of notes) console.log(`       ${n.replaceAll('\n', '\n       ')}`);
    if (error) console.log(`       ${String(error instanceof TestFailure ? error.message : error.stack ?? error).replaceAll('\n', '\n       ')}`);
  }
} finally {
  await close();
  await server.close();
}

const failed = results.filter((r) => !r.ok);
console.log(`\n${results.length - failed.length} passed, ${failed.length} failed in ${((Date.now() - runStart) / 1000).toFixed(1)} s` +
  (failed.length ? `: ${failed.map((r) => r.name).join(', ')}` : ''));
process.exit(failed.length ? 1 : 0);
