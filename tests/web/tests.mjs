// The browser tests of the web build. Each gets a fresh profile (a browser context of its
// own) unless what it checks is what one profile keeps.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  PHONE, TestFailure, WIDE, expectFramesGrow, letterbox, openProfile, probe, runToEnd, sleep, waitFor, waitForStep,
} from './browser.mjs';
import { decodePng, greenShare, measureBars } from './png.mjs';
import { diffReports, formatDiff } from './report-diff.mjs';

function check(ok, message) {
  if (!ok) throw new TestFailure(typeof message === 'function' ? message() : message);
}
const list = (items) => items.map((s) => `    ${s}`).join('\n');

function parseReport(text, where) {
  check(text != null && text !== '', `${where}: no report text`);
  try {
    return JSON.parse(text);
  } catch (e) {
    throw new TestFailure(`${where}: report is not JSON (${e.message}): ${text.slice(0, 300)}`);
  }
}

// The START button's centre on the game's 1080x1920 screen.
const START = { x: 540, y: 1540, halfW: 320, halfH: 115 };

// Waits until the menu's START button is on screen where the letterbox puts it (it slides
// in after the menu opens), and returns its centre in CSS px.
async function waitForStartButton(page, vp) {
  const box = letterbox(vp.width, vp.height);
  const centre = box.at(START.x, START.y);
  const dpr = vp.deviceScaleFactor;
  // Two spots on the face, either side of its label.
  const side = (sign) => {
    const c = box.at(START.x + sign * START.halfW * 0.7, START.y);
    const r = Math.max(2, 20 * box.scale);
    return [Math.round((c.x - r) * dpr), Math.round((c.y - r) * dpr), Math.round((c.x + r) * dpr), Math.round((c.y + r) * dpr)];
  };
  let shares;
  await waitFor(`the START button at (${centre.x.toFixed(0)}, ${centre.y.toFixed(0)}) CSS px`, async () => {
    const img = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
    shares = [side(-1), side(1)].map((b) => greenShare(img, ...b));
    return shares.every((s) => s > 0.5);
  }, { timeout: 20_000, interval: 400 }).catch((e) => {
    throw new TestFailure(`${e.message}; green share left/right of its label: ${shares?.map((s) => s.toFixed(2))}`);
  });
  return centre;
}

async function currentProbe(page) {
  const p = await probe(page);
  check(p && !p.probeError, `probe unavailable: ${JSON.stringify(p)}`);
  return p;
}

// Probe readings at the start and end of a stretch of wall time, and every step seen.
// `before`, a reading taken before what the stretch follows (a drag, say), joins the
// input readings: on a slow page the game may take the drag in before the first one here.
async function span(page, ms, before = null) {
  const a = await currentProbe(page);
  const t0 = Date.now();
  const steps = new Set([a.step]);
  let paused = a.paused;
  const inputs = before ? [before.input, a.input] : [a.input];
  while (Date.now() - t0 < ms) {
    await sleep(100);
    const p = await currentProbe(page);
    steps.add(p.step);
    paused ||= p.paused;
    inputs.push(p.input);
  }
  const b = await currentProbe(page);
  const secs = (Date.now() - t0) / 1000;
  check(a.player && b.player, `no player in the probe: ${JSON.stringify(a)} / ${JSON.stringify(b)}`);
  return {
    dz: b.player.z - a.player.z, dx: b.player.x - a.player.x, secs,
    zRate: (b.player.z - a.player.z) / secs, frames: b.frames - a.frames,
    steps: [...steps], paused, end: b,
    // The game's own reading of the fingers over the stretch.
    maxTouches: Math.max(...inputs.map((i) => i.touches)),
    alwaysHeld: inputs.every((i) => i.held),
    steerSpread: Math.max(...inputs.map((i) => i.steer)) - Math.min(...inputs.map((i) => i.steer)),
  };
}
const fmt = (s) => `dz ${s.dz.toFixed(3)} dx ${s.dx.toFixed(3)} in ${s.secs.toFixed(2)} s (${s.frames} frames, steps ${s.steps.join('/')}; touches <= ${s.maxTouches}, held ${s.alwaysHeld}, steer spread ${s.steerSpread.toFixed(3)})`;

function gameQuery(args) {
  return '?' + args.join('&');
}

function runNode(t, args) {
  const saveDir = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-node-save-'));
  return new Promise((resolve) => {
    execFile(process.execPath, ['--no-experimental-fetch', t.nodeGame, ...args, '--save-dir', saveDir],
      { cwd: t.repo, maxBuffer: 64 << 20, timeout: 300_000 },
      (error, stdout, stderr) => {
        fs.rmSync(saveDir, { recursive: true, force: true });
        resolve({ code: error ? (error.code ?? error.signal ?? 1) : 0, stdout, stderr });
      });
  });
}

async function saveShot(t, page, name) {
  fs.mkdirSync(t.shotsDir, { recursive: true });
  const file = path.join(t.shotsDir, `${name}.png`);
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  fs.writeFileSync(file, png);
  t.note(`screenshot ${path.relative(t.repo, file)}`);
  return decodePng(png);
}

const REF_ASPECT = 1080 / 1920;

// The game's portrait picture is centred between two black bars of one width: left and
// right in a wide window, top and bottom in a tall one, and is not itself black.
function checkBars(img, vp, what) {
  const wide = vp.width / vp.height > REF_ASPECT;
  const m = measureBars(img, wide);
  const tolerance = 2 * vp.deviceScaleFactor;
  const side = wide ? ['left', 'right'] : ['top', 'bottom'];
  const desc = `${what}: ${side[0]} bar ${m.before} px, ${side[1]} bar ${m.after} px, picture ${m.picture} px, ` +
    `black share of the picture ${(m.pictureBlackShare * 100).toFixed(1)}%`;
  check(m.before > 0 && m.after > 0, `${desc}: expected bars on both sides`);
  check(Math.abs(m.before - m.after) <= tolerance, `${desc}: bars differ by more than ${tolerance} px`);
  check(m.pictureBlackShare < 0.5, `${desc}: the middle is mostly black`);
  // The picture keeps the portrait shape: its long side over its short side is 16:9.
  const across = wide ? img.height : img.width;
  const expected = wide ? across * REF_ASPECT : across / REF_ASPECT;
  check(Math.abs(m.picture - expected) <= tolerance + 2,
    `${desc}: picture is ${m.picture} px across, a 9:16 screen would be ${expected.toFixed(1)} px`);
  return desc;
}
export const tests = [
  {
    name: 'load',
    about: 'the page loads with no console error and the game draws frames',
    async run(t) {
      const prof = await openProfile(t.browser, PHONE);
      try {
        await prof.page.goto(`${t.origin}/`, { waitUntil: 'load' });
        const { first, later } = await expectFramesGrow(prof.page);
        t.note(`frames ${first.frames} -> ${later.frames}, step ${later.step}`);
        const firstFrame = await prof.page.evaluate(() => window.velmoraFirstFrameMs);
        check(typeof firstFrame === 'number' && firstFrame > 0,
          `window.velmoraFirstFrameMs not set after frames were drawn (${firstFrame})`);
        await sleep(1000); // errors that come a little after start-up
        check(prof.errors.length === 0, () => `console errors:\n${list(prof.errors)}`);
        if (t.server.state.misses.length) t.note(`404s: ${[...new Set(t.server.state.misses)].join(' ')}`);
      } finally {
        await prof.close();
      }
    },
  },
  {
    name: 'report',
    about: 'a headless autoplayed level gives the same report in the browser as in Node',
    async run(t) {
      const args = ['--headless', '--autoplay', '--levels', '1', '--seed', '5', '--report', '-'];
      const node = runNode(t, args);
      const prof = await openProfile(t.browser, WIDE);
      try {
        const web = await runToEnd(prof.page, t.origin, gameQuery(['headless', 'autoplay', 'levels=1', 'seed=5', 'report']));
        const n = await node;
        check(n.code === 0, `Node run exited with ${n.code}:\n${n.stderr.slice(-2000)}`);
        check(web.status === '0', `browser run ended with status ${web.status}; console errors:\n${list(prof.errors)}\nwarnings:\n${list(prof.warnings)}`);
        const a = parseReport(web.reportText, 'browser');
        const b = parseReport(n.stdout, 'Node');
        check(!a.error, `browser report: ${web.reportText}`);
        const diff = diffReports(a, b);
        check(diff.length === 0, () => `reports differ (${diff.length}):\n${formatDiff(diff, 'browser', 'node')}`);
        t.note(`identical reports: ${a.frames} frames, currency ${a.currency}, ${a.levels?.length} level(s)`);
        check(prof.errors.length === 0, () => `console errors:\n${list(prof.errors)}`);
      } finally {
        await prof.close();
      }
    },
  },
  {
    name: 'bad-input',
    about: 'a bad query value ends the run with status 2 and one message; an unknown key is warned about and ignored',
    async run(t) {
      const cases = [
        { query: ['headless', 'autoplay', 'levels=0'], status: '2', message: '--levels' },
        { query: ['headless', 'level=abc'], status: '2', message: '--level' },
        { query: ['headless', 'autoplay', 'race', 'max-seconds=1', 'colour=red', 'report'], status: '0', message: 'colour' },
      ];
      const failures = [];
      for (const c of cases) {
        const prof = await openProfile(t.browser, WIDE);
        try {
          const q = gameQuery(c.query);
          const r = await runToEnd(prof.page, t.origin, q, 60_000);
          const said = [...prof.warnings, ...prof.errors].filter((m) => m.includes(c.message));
          if (r.status !== c.status) failures.push(`${q}: status ${r.status}, expected ${c.status}`);
          if (said.length !== 1)
            failures.push(`${q}: ${said.length} messages naming ${c.message}, expected one:\n${list([...prof.warnings, ...prof.errors])}`);
          if (c.status === '0' && (r.reportText == null || parseReport(r.reportText, q).error))
            failures.push(`${q}: no report: ${r.reportText}`);
        } finally {
          await prof.close();
        }
      }
      check(failures.length === 0, () => failures.join('\n'));
    },
  },
  {
    name: 'touch',
    about: 'a touch on START leaves the menu, a held touch runs, a second finger changes nothing',
    async run(t) {
      const vp = PHONE;
      const prof = await openProfile(t.browser, vp);
      const { page } = prof;
      const box = letterbox(vp.width, vp.height);
      try {
        await page.goto(`${t.origin}/`, { waitUntil: 'load' });
        await waitForStep(page, (p) => p.frames > 0 && p.step === 'menu', 'the menu');
        const start = await waitForStartButton(page, vp);
        const tap = await page.touchscreen.touchStart(start.x, start.y);
        await sleep(120);
        await tap.end();
        const left = await waitForStep(page, (p) => p.step !== 'menu', 'START to leave the menu', 10_000);
        t.note(`START at (${start.x.toFixed(0)}, ${start.y.toFixed(0)}) CSS px; step now ${left.step}`);
        await waitForStep(page, (p) => p.step === 'countdown_done' && p.player, 'the countdown to end', 30_000);

        // Nobody touches: the racer stands.
        await sleep(500);
        const idle = await span(page, 800);
        const hold = box.at(540, 1450);
        const first = await page.touchscreen.touchStart(hold.x, hold.y);
        try {
          await sleep(300);
          const one = await span(page, 1500);
          t.note(`idle: ${fmt(idle)}`);
          t.note(`one finger held: ${fmt(one)}`);
          check(one.dz > 0 && one.zRate > 0.2, `z does not grow while a finger is held: ${fmt(one)}`);
          check(Math.abs(idle.zRate) < 0.2 * one.zRate, `the racer moves with no finger down: ${fmt(idle)}`);

          // A second finger, away from the first, held still: the first finger still
          // steers and drives alone.
          const p2 = box.at(860, 1250);
          const second = await page.touchscreen.touchStart(p2.x, p2.y);
          let two;
          try {
            await sleep(100);
            two = await span(page, 1500);
          } finally {
            await second.end();
          }
          const after = await span(page, 1000);
          t.note(`second finger down: ${fmt(two)}`);
          t.note(`second finger lifted: ${fmt(after)}`);

          // What the same offset does when it is the first finger's: a steer.
          const still = await currentProbe(page);
          await first.move(p2.x, p2.y);
          const steer = await span(page, 800, still);
          t.note(`first finger dragged by that offset: ${fmt(steer)}`);

          check(!two.paused && !after.paused, 'the game paused while fingers were down');
          check(two.steps.length === 1 && two.steps[0] === one.end.step,
            `the step changed with the second finger: ${one.end.step} -> ${two.steps.join('/')}`);
          // Read from the game's input rather than from the racer, whom the course may stop
          // (a straight hold runs into obstacles on purpose).
          check(two.maxTouches === 1 && two.alwaysHeld,
            `the second finger counted as a touch or broke the hold: ${fmt(two)}`);
          check(after.maxTouches === 1 && after.alwaysHeld,
            `lifting the second finger stopped the first one's hold: ${fmt(after)}`);
          check(steer.steerSpread > 0.05,
            `dragging the first finger does not steer (${fmt(steer)}), so a second finger's effect cannot be seen`);
          check(two.steerSpread < 0.25 * steer.steerSpread,
            `the second finger steered: ${fmt(two)}; a drag of the first: ${fmt(steer)}`);
        } finally {
          await first.end().catch(() => {});
        }
        check(prof.errors.length === 0, () => `console errors:\n${list(prof.errors)}`);
      } finally {
        await prof.close();
      }
    },
  },
  {
    name: 'reload-keeps-progress',
    about: 'after two autoplayed levels, a reload of the same profile shows their stage and coins',
    async run(t) {
      const prof = await openProfile(t.browser, WIDE);
      try {
        const r = await runToEnd(prof.page, t.origin, gameQuery(['headless', 'autoplay', 'levels=2', 'seed=3', 'report']));
        check(r.status === '0', `headless run ended with status ${r.status}`);
        const report = parseReport(r.reportText, 'browser');
        check(Array.isArray(report.levels) && report.levels.length === 2, `report has ${report.levels?.length} levels, expected 2`);
        const last = report.levels[1];
        check(last.result === 'win', `the second level was not won (${last.result}), so the stage after it is not known`);
        const stage = last.stage + 1;
        // The coin counter shows whole coins, halves rounded up.
        const coins = Math.floor(report.currency + 0.5);
        t.note(`report: currency ${report.currency}, stages ${report.levels.map((l) => l.stage).join(', ')}`);

        await prof.page.goto(`${t.origin}/`, { waitUntil: 'load' });
        const p = await waitFor('the reloaded game to draw frames',
          async () => { const q = await probe(prof.page); return q && q.frames >= 5 ? q : null; }, { timeout: 60_000 });
        t.note(`after reload: stage ${p.stage}, coins ${p.coins}`);
        check(p.stage === stage && stage === 3, `stage after reload ${p.stage}, expected ${stage} (the stage after two levels, 3)`);
        check(p.coins === coins, `coins after reload ${p.coins}, expected ${coins} (report currency ${report.currency})`);
        check(prof.errors.length === 0, () => `console errors:\n${list(prof.errors)}`);
      } finally {
        await prof.close();
      }
    },
  },
  {
    name: 'offline',
    about: 'once the service worker controls the page, the game starts with the network gone',
    async run(t) {
      const prof = await openProfile(t.browser, PHONE);
      const { page } = prof;
      try {
        await page.goto(`${t.origin}/`, { waitUntil: 'load' });
        await expectFramesGrow(page);
        const controlled = () => page.evaluate(() => !!navigator.serviceWorker?.controller).catch(() => false);
        const ready = await waitFor('a service worker to activate',
          () => page.evaluate(() => navigator.serviceWorker?.ready.then(() => true)).catch(() => false),
          { timeout: 30_000 }).catch(() => false);
        check(ready, 'no service worker became ready');
        if (!(await controlled())) {
          await page.reload({ waitUntil: 'load' });
          await waitFor('navigator.serviceWorker.controller after a reload', controlled, { timeout: 15_000 });
        }
        await expectFramesGrow(page);
        t.server.setOffline(true);
        try {
          await page.setOfflineMode(true);
          await page.reload({ waitUntil: 'load' });
          const { later } = await expectFramesGrow(page);
          t.note(`offline: frames ${later.frames}; requests the server dropped: ${t.server.state.offlineAttempts}`);
          const errs = prof.errors.length;
          if (errs) t.note(`console errors (offline run included):\n${list(prof.errors)}`);
        } finally {
          await page.setOfflineMode(false).catch(() => {});
          t.server.setOffline(false);
        }
      } finally {
        await prof.close();
      }
    },
  },
  {
    name: 'screenshots',
    about: 'menu, race and results at 390x844 (x3) and 844x390, centred between equal black bars',
    async run(t) {
      const sizes = [['phone-390x844', PHONE], ['wide-844x390', WIDE]];
      const failures = [];
      // Both sizes at once: the game's clock is the wall clock, so a race takes as long
      // however few frames it gets.
      await Promise.all(sizes.map(async ([label, vp]) => {
        const prof = await openProfile(t.browser, vp);
        const { page } = prof;
        const shot = async (name) => {
          const img = await saveShot(t, page, `${label}-${name}`);
          try {
            t.note(checkBars(img, vp, `${label}-${name}`));
          } catch (e) {
            if (!(e instanceof TestFailure)) throw e;
            failures.push(e.message);
          }
        };
        try {
          await page.goto(`${t.origin}/`, { waitUntil: 'load' });
          await waitForStep(page, (p) => p.frames > 0 && p.step === 'menu', 'the menu');
          // Shot and bars are still worth having when START is not where it belongs.
          await waitForStartButton(page, vp).catch((e) => {
            if (!(e instanceof TestFailure)) throw e;
            failures.push(`${label}-menu: ${e.message}`);
          });
          await shot('menu');

          await page.goto(`${t.origin}/?autoplay&levels=1`, { waitUntil: 'load' });
          await waitFor('the first frame', () => page.evaluate(() => window.velmoraFirstFrameMs ?? 0), { timeout: 60_000 });
          const startedAt = Date.now();
          await waitForStep(page, (p) => p.player && p.step === 'countdown_done', 'the race', 60_000);
          // 10 s into the run, and at least 5 s past the start line even when loading was slow.
          await sleep(Math.max(5_000, 10_000 - (Date.now() - startedAt)));
          const racing = await currentProbe(page);
          check(racing.step === 'countdown_done', `10 s in, the step is ${racing.step}, not the race`);
          await shot('race');

          await waitForStep(page, (p) => p.step === 'leaderboard_opened', 'the results (leaderboard_opened)', 240_000);
          // Autoplay continues 3.5 s of game time after the board opens. The page holds the
          // game's clock 2 s of game time (120 frames) after the opening, once its rows are
          // in, so the picture does not depend on how fast this machine draws.
          await page.evaluate(() => new Promise((resolve) => {
            const read = () => JSON.parse(Module.ccall('velmora_probe', 'string', [], []));
            const opened = read().frames;
            const tick = () => {
              const p = read();
              if (p.step !== 'leaderboard_opened' || p.frames >= opened + 120) {
                Module._engine_web_hold(1);
                return resolve();
              }
              requestAnimationFrame(tick);
            };
            tick();
          }));
          const before = await currentProbe(page);
          if (before.step !== 'leaderboard_opened')
            failures.push(`${label}-results: the board had closed (step ${before.step}) before the shot`);
          await shot('results');
          await page.evaluate(() => Module._engine_web_hold(0));
          if (prof.errors.length) failures.push(`${label}: console errors:\n${list(prof.errors)}`);
        } catch (e) {
          failures.push(`${label}: ${e instanceof TestFailure ? e.message : e.stack}`);
        } finally {
          await prof.close();
        }
      }));
      check(failures.length === 0, () => failures.join('\n'));
    },
  },
];
