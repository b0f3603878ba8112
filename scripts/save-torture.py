#!/usr/bin/env python3
"""Crash-safety torture for the save file (not part of CI).

Each worker owns one save folder and plays the whole level loop there again and again
(`--headless --autoplay`), killing the game with SIGKILL after a random wall delay, or the
moment a save is being written. After every kill:

* save.json must parse as a whole save file (never empty, never cut off);
* its level index, stage, level count and balance must be one of the states the game passes
  through on disk: the game is deterministic for a seed and a save folder, so the same run,
  replayed unkilled from a copy of the folder as it was before the kill, tells exactly which
  values it writes, level by level, and in which order (LC at the start of a level; balance,
  stage and level index together, in one write, when its continue is pressed, so a state
  between them now means a torn continue). Any state other than a prefix
  of that sequence (a torn write, a lost or doubled increment, a value from nowhere) fails;
* no save.corrupt-* file may appear, and the next start of the game on that state (the
  unkilled replay, which starts from exactly the state the kill before left) logs no error.
  A save the game set aside is evidence: it is moved, with the save folder as that start
  found it and the start's log, to evidence/ in the work folder, which is then kept.

SIGKILL tests the write protocol (temporary file, rename); it does not simulate power loss.

    python3 scripts/save-torture.py [--kills 320] [--jobs 6] [--binary build/bin/velmora]
"""

import argparse
import glob
import json
import math
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

KEYS = ("CurrentLevelIndex", "CurrentStage", "LC", "CV_CA")
# The balance is saved in whole coins as a double; saves from before hold a float.
TYPES = {"CurrentLevelIndex": ("int",), "CurrentStage": ("int",), "LC": ("int",),
         "CV_CA": ("double", "float")}
# Lines that say a start was not clean.
BAD_LOG_WORDS = ("[error]", "[critical]", "corrupt", "cannot be read", "kept it as")


def coins(x):
    """The balance is whole coins in the game; a price or payout is rounded to the nearest."""
    return math.floor(x + 0.5)


class TortureError(Exception):
    pass


def entry_ok(entry):
    if not isinstance(entry, dict) or set(entry) != {"type", "value"}:
        return False
    t, v = entry["type"], entry["value"]
    if t == "bool":
        return isinstance(v, bool)
    if t == "int":
        return isinstance(v, int) and not isinstance(v, bool) and -(2**31) <= v < 2**31
    if t in ("float", "double"):
        return (isinstance(v, (int, float)) and not isinstance(v, bool)) or v in (
            "nan", "inf", "-inf")
    if t == "text":
        return isinstance(v, str)
    return False


def read_save(folder):
    """The tracked values of folder/save.json (None for an absent key); {} for no file.
    Raises TortureError for anything that is not a whole save file."""
    path = os.path.join(folder, "save.json")
    if not os.path.lexists(path):
        return None
    with open(path, "rb") as f:
        raw = f.read()
    if not raw:
        raise TortureError("save.json is empty")
    try:
        doc = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        raise TortureError("save.json does not parse (%s); %d bytes" % (e, len(raw)))
    if (not isinstance(doc, dict) or doc.get("format") != "velmora-save" or
            not isinstance(doc.get("version"), int) or not isinstance(doc.get("entries"), dict)):
        raise TortureError("save.json parses but is not a save file")
    entries = doc["entries"]
    for key, entry in entries.items():
        if not entry_ok(entry):
            raise TortureError("save.json entry %r is malformed: %r" % (key, entry))
    state = {}
    for key in KEYS:
        if key in entries:
            if entries[key]["type"] not in TYPES[key]:
                raise TortureError("save.json entry %r has type %r" % (key, entries[key]["type"]))
            state[key] = entries[key]["value"]
        else:
            state[key] = None
    return state


def bad_log_lines(text):
    return [l for l in text.splitlines() if any(w in l for w in BAD_LOG_WORDS)]


def corrupt_files(folder):
    return glob.glob(os.path.join(folder, "save.corrupt-*"))


def keep_evidence(root, name, aside, found=None, log=None):
    """Moves the files the game set aside to root/evidence/name, with a copy of the folder
    the start found (found) and its log; returns that folder."""
    where = os.path.join(root, "evidence", name)
    os.makedirs(where, exist_ok=True)
    for f in aside:
        shutil.move(f, os.path.join(where, os.path.basename(f)))
    if found and os.path.isdir(found):
        shutil.copytree(found, os.path.join(where, "found"), symlinks=True, dirs_exist_ok=True)
    if log and os.path.exists(log):
        shutil.copy(log, os.path.join(where, os.path.basename(log)))
    return where


def unclean(bad, aside, kept):
    """What an unclean start did, in words."""
    parts = []
    if aside:
        parts.append("the game set the save aside as %s (kept in %s)" %
                     (", ".join(os.path.basename(f) for f in aside), kept))
    if bad:
        parts.append("it logged %s" % bad[:3])
    return "; ".join(parts)


def show(state):
    if state is None:
        return "(no file)"
    return " ".join("%s=%s" % (k, state[k]) for k in KEYS)


def expected_states(start, report, final):
    """Every on-disk state, in order, that the replayed run passes through: a prefix of
    its writes to the tracked keys. Also checks the model against the replay's own end."""
    cur = dict(start) if start else {k: None for k in KEYS}
    lc0 = cur["LC"] or 0
    stage0 = cur["CurrentStage"] if cur["CurrentStage"] is not None else 1
    balance = coins(cur["CV_CA"] or 0)
    levels = report["levels"]
    states = [(dict(cur), "start")]

    def put(key, value, label):
        if cur[key] != value:
            cur[key] = value
            states.append((dict(cur), label))

    for i, level in enumerate(levels):
        if level["stage"] != stage0 + i:
            raise TortureError("replay played stage %s as its level %d from stage %d" %
                               (level["stage"], i + 1, stage0))
        # Skins bought on the level's menu, before its start.
        for purchase in report.get("purchases", []):
            if purchase["stage"] == level["stage"]:
                balance = balance - coins(purchase["price"])
                put("CV_CA", balance, "skin bought")
        put("LC", lc0 + i + 1, "level started")
        balance = balance + coins(level["coins"])
        put("CV_CA", balance, "coins paid")
        put("CurrentStage", stage0 + i + 1, "stage saved")
        next_index = levels[i + 1]["level"] if i + 1 < len(levels) else final["CurrentLevelIndex"]
        put("CurrentLevelIndex", next_index, "level picked")
    if cur != final:
        raise TortureError("replay ended on %s, the model on %s" % (show(final), show(cur)))
    return states


class Stats:
    def __init__(self):
        self.lock = threading.Lock()
        self.kills = 0              # runs ended by SIGKILL
        self.exited = 0             # runs that ended on their own before the kill
        self.torn = 0               # save.json empty, cut off or not a save file
        self.values_checked = 0     # tracked values compared with the replay
        self.bad_values = 0         # states that are no prefix of the replay's writes
        self.old = 0                # state as before the run
        self.new = 0                # state after at least one write of the run
        self.between = 0            # state between the writes of one level's continue
        self.tmp_left = 0           # killed between opening the temporary file and the rename
        self.aimed = 0              # kills aimed at a save in progress
        self.unclean_starts = 0     # a start that logged an error or set a file aside
        self.corrupt = 0            # save.corrupt-* files seen
        self.levels_completed = 0   # continues whose stage reached the disk
        self.failures = []

    def fail(self, msg):
        with self.lock:
            self.failures.append(msg)
            print("FAIL " + msg, flush=True)


def run_logged(cmd, log_path, timeout):
    with open(log_path, "wb") as log:
        return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=log, timeout=timeout).returncode


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", "replace")


def worker(wid, kills, args, stats, env):
    rng = random.Random(args.seed * 1000 + wid)
    root = os.path.join(args.work, "w%d" % wid)
    folder = os.path.join(root, "save")
    before = os.path.join(root, "before")
    os.makedirs(folder, exist_ok=True)
    state = read_save(folder)
    for n in range(kills):
        tag = "worker %d kill %d" % (wid, n + 1)
        # The replay starts with whatever the kill left, a stale temporary file included; the
        # killed run starts without it so that a new one shows a save in progress.
        shutil.rmtree(before, ignore_errors=True)
        shutil.copytree(folder, before, symlinks=True)
        temp = os.path.join(folder, "save.json.tmp")
        if os.path.exists(temp):
            os.remove(temp)
        seed = rng.randrange(1, 2**31)
        run_log = os.path.join(root, "run.log")
        log = open(run_log, "wb")
        proc = subprocess.Popen(
            [args.binary, "--headless", "--autoplay", "--levels", str(args.levels), "--seed",
             str(seed), "--save-dir", folder], stdout=subprocess.DEVNULL, stderr=log, env=env)
        aim = rng.random() < args.aim
        delay = rng.uniform(args.min_delay, args.max_delay)
        if aim:
            # Kill while a save is being written: wait for a temporary file to appear.
            deadline = time.monotonic() + delay
            time.sleep(rng.uniform(0.0, delay * 0.5))
            while time.monotonic() < deadline and not os.path.exists(temp):
                pass
        else:
            time.sleep(delay)
        was_running = proc.poll() is None
        if was_running:
            proc.send_signal(signal.SIGKILL)
        rc = proc.wait()
        log.close()
        if rc == -signal.SIGKILL:
            with stats.lock:
                stats.kills += 1
                stats.aimed += aim
        elif rc == 0:
            with stats.lock:
                stats.exited += 1
        else:
            stats.fail("%s: the game exited with %d; log %s" % (tag, rc, read_text(run_log)[-2000:]))
        tmp_left = os.path.exists(temp)
        with stats.lock:
            stats.tmp_left += tmp_left

        # The start of this run was the next start after the kill before.
        bad = bad_log_lines(read_text(run_log))
        aside = corrupt_files(folder)
        if bad or aside:
            with stats.lock:
                stats.unclean_starts += 1
                stats.corrupt += len(aside)
            kept = keep_evidence(root, "kill-%d" % (n + 1), aside, before, run_log)
            stats.fail("%s (seed %d): unclean start: %s" % (tag, seed, unclean(bad, aside, kept)))
            # That start did not begin from the state the kill before left, so the run is no
            # prefix of a replay from it: go on from whatever it left.
            try:
                state = read_save(folder)
            except TortureError as e:
                stats.fail("%s: after the unclean start: %s" % (tag, e))
                shutil.rmtree(folder)
                os.makedirs(folder)
                state = None
            continue

        start = state
        try:
            state = read_save(folder)
        except TortureError as e:
            with stats.lock:
                stats.torn += 1
            stats.fail("%s (seed %d, %.3f s): torn save: %s" % (tag, seed, delay, e))
            shutil.copy(os.path.join(folder, "save.json"),
                        os.path.join(root, "torn-%d.json" % (n + 1)))
            # Go on from the state before, so one failure does not end the worker.
            shutil.rmtree(folder)
            shutil.copytree(before, folder, symlinks=True)
            state = start
            continue
        if start is not None and state is None:
            # No file set aside and nothing logged: the save is gone.
            stats.fail("%s (seed %d): save.json disappeared" % (tag, seed))
            continue

        # Replay the same run unkilled from the state before, one level beyond what reached
        # the disk, to learn every state the killed run could have left.
        stage0 = (start or {}).get("CurrentStage") or 1
        stage = (state or {}).get("CurrentStage") or 1
        levels = max(stage - stage0, 0) + 1
        report_path = os.path.join(root, "replay.json")
        replay_log = os.path.join(root, "replay.log")
        rrc = run_logged([args.binary, "--headless", "--autoplay", "--levels", str(levels),
                          "--seed", str(seed), "--save-dir", before, "--report", report_path],
                         replay_log, timeout=120)
        replay_text = read_text(replay_log)
        bad = bad_log_lines(replay_text)
        aside = corrupt_files(before)
        if rrc != 0 or bad or aside:
            with stats.lock:
                stats.unclean_starts += 1
                stats.corrupt += len(aside)
            kept = keep_evidence(root, "kill-%d-replay" % (n + 1), aside, None, replay_log)
            stats.fail("%s (seed %d): replay from the state before exited %d: %s" %
                       (tag, seed, rrc, unclean(bad, aside, kept) or replay_text[-500:]))
            continue
        try:
            with open(report_path) as f:
                report = json.load(f)
            states = expected_states(start, report, read_save(before))
        except (TortureError, ValueError, KeyError) as e:
            stats.fail("%s: replay unusable: %s" % (tag, e))
            continue
        with stats.lock:
            stats.values_checked += len(KEYS)
        if state is None:
            state = {k: None for k in KEYS}
        known = [s for s, _ in states]
        if state not in known:
            with stats.lock:
                stats.bad_values += 1
            stats.fail("%s (seed %d, %.3f s): save holds %s, which the run never wrote; "
                       "it went %s" % (tag, seed, delay, show(state),
                                       " -> ".join(show(s) for s in known)))
            continue
        at = known.index(state)
        with stats.lock:
            stats.levels_completed += max(stage - stage0, 0)
            if at == 0:
                stats.old += 1
            else:
                stats.new += 1
            # Killed after a continue's first write and before its last.
            if states[at][1] in ("coins paid", "stage saved"):
                stats.between += 1

    # The start after the last kill.
    last_log = os.path.join(root, "last.log")
    rc = run_logged([args.binary, "--headless", "--autoplay", "--levels", "1", "--seed", "1",
                     "--save-dir", folder], last_log, timeout=120)
    bad = bad_log_lines(read_text(last_log))
    aside = corrupt_files(folder)
    if rc != 0 or bad or aside:
        with stats.lock:
            stats.unclean_starts += 1
            stats.corrupt += len(aside)
        kept = keep_evidence(root, "last-start", aside, None, last_log)
        stats.fail("worker %d: last start exited %d: %s" % (wid, rc, unclean(bad, aside, kept)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--binary", default=os.path.join(here, "..", "build", "bin", "velmora"))
    p.add_argument("--kills", type=int, default=320, help="runs to kill, over all workers")
    p.add_argument("--jobs", type=int, default=6, help="save folders played in parallel")
    p.add_argument("--levels", type=int, default=20, help="--levels of a killed run")
    p.add_argument("--min-delay", type=float, default=0.01)
    p.add_argument("--max-delay", type=float, default=1.5)
    p.add_argument("--aim", type=float, default=0.3,
                   help="share of kills aimed at a save being written")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--work", help="folder for the save folders (default: a new temporary one)")
    p.add_argument("--keep", action="store_true", help="keep the work folder")
    args = p.parse_args()
    args.binary = os.path.abspath(args.binary)
    if not os.access(args.binary, os.X_OK):
        sys.exit("no game at %s; build first" % args.binary)
    made = args.work is None
    args.work = args.work or tempfile.mkdtemp(prefix="velmora-torture-")
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")

    stats = Stats()
    began = time.monotonic()
    jobs = max(1, min(args.jobs, args.kills))
    share = [args.kills // jobs + (1 if i < args.kills % jobs else 0) for i in range(jobs)]
    threads = []
    for wid in range(jobs):
        def body(wid=wid):
            try:
                worker(wid, share[wid], args, stats, env)
            except Exception as e:  # a fault of the harness, not of the game
                stats.fail("worker %d stopped: %r" % (wid, e))
        t = threading.Thread(target=body)
        t.start()
        threads.append(t)
    for t in threads:
        t.join()
    s = stats
    print("save torture: %d runs in %.0f s on %d folders (%s)" %
          (args.kills, time.monotonic() - began, jobs, args.work))
    print("  killed with SIGKILL        %d (%d aimed at a save being written)" % (s.kills, s.aimed))
    print("  ended on their own         %d" % s.exited)
    print("  killed mid-write (tmp left) %d" % s.tmp_left)
    print("  torn or empty save files   %d" % s.torn)
    print("  values checked             %d (%d states old, %d new, %d between the writes of "
          "one continue)" % (s.values_checked, s.old, s.new, s.between))
    print("  values no run could write  %d" % s.bad_values)
    print("  levels whose progress reached the disk %d" % s.levels_completed)
    print("  unclean starts             %d (save.corrupt-* files: %d)" %
          (s.unclean_starts, s.corrupt))
    if made and not args.keep and not s.failures:
        shutil.rmtree(args.work, ignore_errors=True)
    if s.failures:
        print("FAILED: %d problems (first: %s); the work folder %s is kept" %
              (len(s.failures), s.failures[0], args.work))
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
