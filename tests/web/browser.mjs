// The headless Chromium the tests and the bench share, and the helpers that read the game
// through the page's hooks.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
// SwiftShader is the only WebGL2 a headless machine without a GPU has; Chromium refuses
// it unless told it is wanted.
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--enable-unsafe-swiftshader',
  '--use-angle=swiftshader',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
  '--autoplay-policy=no-user-gesture-required',
];

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const WIDE = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const PHONE_UA =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/156.0.0.0 Mobile Safari/537.36';

export async function launchBrowser() {
  if (!fs.existsSync(CHROMIUM))
    throw new Error(`no Chromium at ${CHROMIUM} (install Debian's chromium, or set VELMORA_CHROMIUM)`);
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-web-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    userDataDir,
    protocolTimeout: 240_000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

// A fresh profile: its own browser context, so storage, caches and service workers start
// empty and belong to it alone. Console errors, page errors and warnings of its page are
// collected.
export async function openProfile(browser, viewport = WIDE) {
  const context = await browser.createBrowserContext();
  const errors = [];
  const warnings = [];
  const page = await context.newPage();
  page.on('console', (m) => {
    const loc = m.location();
    const where = loc?.url ? ` (${loc.url}:${loc.lineNumber ?? '?'})` : '';
    if (m.type() === 'error') errors.push(m.text() + where);
    else if (m.type() === 'warn' || m.type() === 'warning') warnings.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(`pageerror: ${e.message ?? e}`));
  await emulate(page, viewport);
  return { context, page, errors, warnings, close: () => context.close().catch(() => {}) };
}

export async function emulate(page, vp) {
  await page.emulate({
    viewport: vp,
    userAgent: vp.isMobile ? PHONE_UA : await page.browser().userAgent(),
  });
}

// A check that did not hold: reported by its message alone, without a stack.
export class TestFailure extends Error {}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `fn` until it returns something truthy; on timeout throws with `what` and the last
// value seen, so a failure says how far the page got.
export async function waitFor(what, fn, { timeout = 30_000, interval = 200 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await fn();
    if (last) return last;
    if (Date.now() > end)
      throw new TestFailure(`timed out after ${timeout / 1000} s waiting for ${what}; last seen: ${JSON.stringify(last)}`);
    await sleep(interval);
  }
}

// The game's probe, or null while its runtime is not up (or the page is between loads).
export async function probe(page) {
  try {
    return await page.evaluate(() => {
      const M = window.Module;
      if (!M || !M.calledRun || typeof M.ccall !== 'function') return null;
      try {
        return JSON.parse(M.ccall('velmora_probe', 'string', [], []));
      } catch (e) {
        return { probeError: String(e) };
      }
    });
  } catch {
    return null;
  }
}

function checkProbe(p) {
  if (p && p.probeError) throw new TestFailure(`the probe throws: ${p.probeError}`);
  return p;
}

// Waits until the game draws frames, then checks the count still grows a while later.
export async function expectFramesGrow(page, { timeout = 60_000, gapMs = 1500 } = {}) {
  const first = await waitFor('the game to draw frames (probe frames > 0)',
    async () => { const p = checkProbe(await probe(page)); return p && p.frames > 0 ? p : null; },
    { timeout });
  await sleep(gapMs);
  const later = checkProbe(await probe(page));
  if (!later || !(later.frames > first.frames))
    throw new TestFailure(`probe frames did not grow: ${first.frames} then ${later?.frames} ${gapMs} ms later`);
  return { first, later };
}

export async function waitForStep(page, accept, what, timeout = 60_000) {
  const seen = [];
  return waitFor(what, async () => {
    const p = checkProbe(await probe(page));
    if (p && seen.at(-1) !== p.step) seen.push(p.step);
    return p && accept(p) ? p : null;
  }, { timeout }).catch((e) => {
    throw new TestFailure(`${e.message}; steps seen: ${seen.join(' -> ')}`);
  });
}

// Where a point of the game's 1080x1920 portrait screen lands in the viewport (CSS px): the
// screen is scaled to fit and centred, the rest are bars.
export const REFERENCE = { width: 1080, height: 1920 };
export function letterbox(vw, vh) {
  const scale = Math.min(vw / REFERENCE.width, vh / REFERENCE.height);
  const ox = (vw - REFERENCE.width * scale) / 2;
  const oy = (vh - REFERENCE.height * scale) / 2;
  return { scale, ox, oy, at: (rx, ry) => ({ x: ox + rx * scale, y: oy + ry * scale }) };
}

// Runs a headless query in the page and returns the run's status and report text.
export async function runToEnd(page, origin, query, timeout = 180_000) {
  await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
  const status = await waitFor(`document.body.dataset.status after ${query}`,
    () => page.evaluate(() => document.body?.dataset.status ?? null).catch(() => null),
    { timeout, interval: 250 });
  const reportText = await page.evaluate(() => document.getElementById('report')?.textContent ?? null);
  return { status, reportText };
}
