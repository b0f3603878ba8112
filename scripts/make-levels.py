#!/usr/bin/env python3
"""Writes the shipped level files (assets/levels/level1.json ... level10.json).

Each course is drawn here as a list of roofs, each given by its middle's x, its width and
length, the gap and the height step before it, and what stands on it; the script lays the
roofs out along +z, puts the respawn point where a racer brought back has a clear run onto
the next roof, and writes the file. Edit a course here, run the script, then check the
levels with `build/bin/velmora --check-levels --races 30`. A level file's "theme" is kept
as it stands in the file.

    python3 scripts/make-levels.py [--out DIR]
"""

import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "assets", "levels")

SPAWNS = [[0, 0, -3], [-3, 0, -3], [3, 0, -3], [-6, 0, -3], [6, 0, -3], [-1.5, 0, -6.5]]
JUMPED_OVER = ("Vent Single", "Vent Double", "Box Stack")
HOOPS = {1: 3.0, 2: 3.0, 3: 3.5, 4: 4.0, 5: 4.0, 6: 4.5, 8: 4.5, 10: 5.0}


def bill(x, z):
    return {"prefab": "Billboard", "position": [x, 0, z]}


def boxes(x, z, n=2, h=1):
    return {"prefab": "Box Stack", "position": [x, 0, z], "xLength": n, "yLength": h}


def vent(x, z, turn=1.6):
    return {"prefab": "Vent Single", "position": [x, 0, z], "duration1": turn}


def vents(x, z, a=1.8, b=2.2):
    return {"prefab": "Vent Double", "position": [x, 0, z], "duration1": a, "duration2": b}


def boost(x, z):
    return {"prefab": "Speed Boost", "position": [x, 1.0, z]}


def tramp(x, z, force=2.0, uplift=1.0):
    return {"prefab": "Trampoline", "position": [x, 0, z], "jumpForceMultiply": force,
            "upliftModifier": uplift}


def roof(x, w, l, gap=4.0, dy=0.0, pieces=(), respawn=None, beside=False):
    """One building roof. Pieces are placed by world x and by z from the roof's middle.
    `respawn` is the respawn point's world x (the roof's middle if not given); `beside` puts
    this roof beside the one before it (a fork's other branch) instead of after it."""
    placed = []
    for p in pieces:
        p = json.loads(json.dumps(p))
        p["position"][0] = round(p["position"][0] - x, 2)
        # Racers leap what they jump over; a leap that starts too near the roof's end
        # comes down in the gap (the level check's rule).
        if p["prefab"] in JUMPED_OVER:
            p["position"][2] = min(p["position"][2], l * 0.5 - 12.0)
        placed.append(p)
    return {"x": x, "w": w, "l": l, "gap": gap, "dy": dy, "pieces": placed,
            "respawn": respawn, "beside": beside}


def course(name, fade, roofs, pads, top, finish_x=0.0, bots=None, gap=5.0, city=None,
           respawn_z=None):
    """`pads`: the finish trampolines' multipliers from left to right; `top` must be the
    best of them."""
    assert max(pads) == top
    platforms = [{
        "prefab": "Start Platform", "position": [0, 0, 0], "size": [16, 20],
        "respawnPoint": [0, 1, 2], "spawnPoints": SPAWNS, "backdropAlpha": 0.85}]
    end = 10.0  # the start roof's far edge
    y = 0.0
    fork_begin = None
    for r in roofs:
        if r["beside"]:
            begin = fork_begin
        else:
            begin = end + r["gap"]
            fork_begin = begin
            y = y + r["dy"]
        l = r["l"]
        z = begin + l * 0.5
        rx = 0.0 if r["respawn"] is None else r["respawn"] - r["x"]
        rz = -l * 0.5 + (respawn_z if respawn_z else 2.0 if l < 16 else 3.0)
        platforms.append({
            "prefab": "Building Platform", "position": [r["x"], round(y, 2), round(z, 2)],
            "size": [r["w"], l], "respawnPoint": [round(rx, 2), 1, round(rz, 2)],
            "pieces": r["pieces"]})
        end = max(end, begin + l) if r["beside"] else begin + l
    n = len(pads)
    fl = 36
    fz = end + gap + fl * 0.5
    platforms.append({
        "prefab": "Finish Platform", "position": [finish_x, round(y + 0.5, 2), round(fz, 2)],
        "size": [max(28, 3.2 * n + 2), fl], "respawnPoint": [0, 1, -15], "minDistance": 0.8,
        "trampolineSpacing": 3.2, "trampolineZ": 14, "landingDistance": 12,
        "trampolines": [{"winMultiplier": m, "hoopHeight": HOOPS.get(m, 4.0)} for m in pads],
        "finishSpawnPoints": [[-7.5 + 3 * i, 0, 15.0] for i in range(6)]})
    level = {
        "name": name, "startGameState": "Menu", "fadePrefab": fade, "amountEnemies": 5,
        "camera": {"offset": [0, 7, -10], "pitch": 24, "fieldOfView": 60, "xFollowSpeed": 5,
                   "yFollowSpeed": 3, "zFollowSpeed": 8},
        "city": city or {"rows": 2, "spacing": 9, "baseHeight": 18},
        "platforms": platforms}
    if bots:
        level["bots"] = bots
    return level


def levels():
    out = []
    # Gentle: the roofs step a little aside; holding gets through, but the boosts and the
    # x10 pad are off to the side.
    out.append(course("Chimney Alley", "AlphaFade", [
        roof(1.5, 14, 28, gap=2, pieces=[boost(-3.5, -4), bill(3.5, 6)]),
        roof(3.0, 14, 30, gap=3, dy=0.5, pieces=[boost(6.5, 2), boxes(-1.5, 9, 2)]),
        roof(1.0, 14, 30, gap=4, dy=-0.5, pieces=[boost(-3.5, -2), vent(4.5, 6), tramp(1.5, 11)]),
        roof(2.0, 14, 28, gap=4, pieces=[bill(-2.5, -2), boost(6.0, 6)]),
    ], pads=[2, 3, 5, 4, 3, 2, 10], top=10, finish_x=0.0, bots={"speed": [0.8, 1.12]}))
    # Gentle, the first level (the shortest): the line starts to swing and the best pad is
    # on the left.
    out.append(course("First Roofs", "CircleFade", [
        roof(-2.0, 13, 26, gap=2, pieces=[boost(2.5, -3), vent(2.0, 5)]),
        roof(-4.0, 12, 28, gap=4, dy=1.0, pieces=[bill(-1.5, -2), boost(-8, 7)]),
        roof(-1.0, 12, 30, gap=5, dy=-1.0, pieces=[boxes(1.5, 0, 2), boost(-4.5, 7),
                                                  tramp(-1.5, 11)]),
        roof(-2.5, 12, 26, gap=4, dy=0.5, pieces=[vent(1.5, 2), boost(-6, 9)]),
    ], pads=[3, 8, 3, 4, 3, 2, 1], top=8, finish_x=0.0, bots={"speed": [0.8, 1.13]}))
    # The straight line from the start runs into a billboard and off the first shift.
    out.append(course("High Wire", "DiagonalFade", [
        roof(0.0, 12, 26, gap=2, pieces=[bill(0.0, 2), boost(4.0, 8)], respawn=3.5),
        roof(5.0, 11, 28, gap=4, dy=1.0, pieces=[boxes(8.0, -2, 2), boost(2.0, 9)],
             respawn=2.5),
        roof(-1.0, 12, 28, gap=5, dy=-1.0, pieces=[vent(2.5, -4), boost(-4.0, 6)],
             respawn=-3.0),
        roof(-6.0, 11, 28, gap=4, dy=0.5, pieces=[bill(-6.0, 3), boost(-9.5, 6), tramp(-4.0, 10)],
             respawn=-3.5),
        roof(-1.0, 12, 26, gap=5, pieces=[boxes(-4.5, 2, 2), vent(2.5, -6)], respawn=-1.0),
    ], pads=[1, 2, 3, 5, 4, 10, 2], top=10, finish_x=-1.0,
        bots={"speed": [0.78, 1.1], "mistakeChance": 0.1, "mistakeSwerve": 3.0}))
    # A wide swing to the right and back; the boosts sit on the outside of the bends.
    out.append(course("Skyline Sprint", "AlphaFade", [
        roof(2.0, 12, 26, gap=2, pieces=[vents(0.0, 4), boost(6.0, 6)], respawn=4.5),
        roof(7.0, 11, 28, gap=4, dy=1.5, pieces=[bill(4.5, 0), boost(10.5, 8)], respawn=8.0),
        roof(12.0, 11, 28, gap=5, dy=-1.0, pieces=[boxes(9.0, 4, 2), boost(15.0, 9)],
             respawn=12.0),
        roof(7.0, 12, 28, gap=5, pieces=[vent(10.5, -3), boost(3.0, 2), tramp(5.0, 9)],
             respawn=6.0),
        roof(2.0, 11, 26, gap=4, dy=0.5, pieces=[bill(3.0, 2), boost(-1.5, 9)], respawn=1.0),
        roof(-2.0, 11, 26, gap=5, dy=-1.0, pieces=[boxes(1.5, 0, 2)], respawn=-2.5),
    ], pads=[1, 2, 4, 3, 6, 10, 2, 1], top=10, finish_x=0.0,
        bots={"speed": [0.8, 1.15], "mistakeChance": 0.15, "mistakeSwerve": 3.0,
              "mistakeSeconds": 0.6}))
    # Narrow bridges and the first fork: a narrow roof with a boost straight on, or a
    # wide one out to the left.
    out.append(course("Narrow Bridges", "DiagonalFade", [
        roof(0.0, 10, 26, gap=3, pieces=[vent(0.0, -2), boost(-3.0, 4), tramp(-2.0, 9)],
             respawn=-2.5),
        roof(-4.0, 8, 30, gap=4, dy=0.5, pieces=[boxes(-2.0, 2, 2), boost(-6.0, 10)],
             respawn=-5.0),
        roof(-7.5, 5, 30, gap=4, dy=-0.5, pieces=[boost(-7.5, 0)], respawn=-7.5),
        roof(1.0, 9, 32, beside=True, pieces=[bill(3.0, -2), vent(-1.0, 9)], respawn=-1.5),
        roof(-3.0, 10, 28, gap=4, dy=0.5, pieces=[bill(1.5, -3), boost(-6.5, 8)], respawn=-3.5),
        roof(-6.0, 9, 28, gap=4, dy=-0.5, pieces=[boxes(-3.0, 4, 2)], respawn=-7.0),
    ], pads=[10, 3, 4, 2, 5, 3, 2], top=10, finish_x=-1.0,
        bots={"speed": [0.8, 1.12], "mistakeChance": 0.15, "mistakeSwerve": 3.0,
              "mistakeSeconds": 0.6}))
    # Vents stand on the straight line and along the roofs' sides; the way through
    # weaves between them.
    out.append(course("Vent Gauntlet", "AlphaFade", [
        roof(-3.0, 12, 28, gap=3, pieces=[vent(0.0, -2), vents(-7.0, 6), boost(-1.0, 10)],
             respawn=-4.0),
        roof(-7.0, 11, 30, gap=4, dy=1.0, pieces=[vent(-3.0, -4), vent(-10.5, 4), boost(-4.0, 11)],
             respawn=-6.5),
        roof(-2.0, 12, 30, gap=5, dy=-1.0, pieces=[vents(1.5, 0), vent(-5.5, 8), boost(-1.5, 12)],
             respawn=-2.0),
        roof(3.0, 11, 30, gap=4, dy=0.5, pieces=[vent(-0.5, -3), vent(6.5, 4), boost(0.5, 4),
                                                 tramp(2.0, 11)],
             respawn=3.5),
        roof(-1.0, 12, 28, gap=5, dy=-0.5, pieces=[vents(-4.5, 2), vent(2.5, -7)], respawn=-0.5),
    ], pads=[2, 3, 5, 4, 3, 2, 10], top=10, finish_x=-3.5,
        bots={"speed": [0.78, 1.1], "mistakeChance": 0.15, "mistakeSwerve": 3.0,
              "mistakeSeconds": 0.6}))
    # Trampolines throw racers over long gaps, each one set for the roof it aims at;
    # running past one means a long jump short of the next roof.
    out.append(course("Trampoline Chain", "CircleFade", [
        roof(2.0, 12, 26, gap=3, pieces=[boost(-1.5, -4), tramp(4.0, 10)], respawn=4.0),
        roof(4.0, 11, 26, gap=7, dy=1.0, pieces=[bill(0.5, -4), tramp(4.0, 10, 2.2, 1.1)],
             respawn=4.5),
        roof(8.0, 11, 26, gap=7, dy=-1.0, pieces=[vent(4.0, -2), boost(11.0, 3),
                                                  tramp(8.0, 10)], respawn=8.5),
        roof(3.0, 11, 26, gap=7, dy=1.0, pieces=[boxes(6.0, -4, 2), tramp(2.0, 10, 2.2, 1.1)],
             respawn=2.5),
        roof(-2.0, 11, 26, gap=7, dy=-0.5, pieces=[vent(1.5, -2), boost(-5.5, 4),
                                                   tramp(-2.0, 10)], respawn=-2.0),
        roof(-4.0, 11, 30, gap=7, dy=0.5, pieces=[bill(-1.0, 0), boxes(-7.5, 8, 2)],
             respawn=-4.5),
    ], pads=[1, 10, 2, 4, 6, 5, 3, 2, 1], top=10, finish_x=0.0,
        bots={"speed": [0.78, 1.1], "mistakeChance": 0.2, "mistakeSwerve": 3.0,
              "mistakeSeconds": 0.7}))
    # Long gaps between roofs that step far aside; a boost before a gap carries you
    # over it, a wrong line leaves you short.
    out.append(course("Long Gaps", "DiagonalFade", [
        roof(-2.0, 11, 28, gap=4, pieces=[vent(1.0, 0), boost(-5.0, 9)], respawn=-3.5),
        roof(-6.0, 10, 30, gap=6, dy=1.0, pieces=[boxes(-3.0, -2, 2), boost(-9.0, 10)],
             respawn=-6.0),
        roof(-1.0, 10, 28, gap=6, dy=-1.0, pieces=[vent(-4.0, 4), boost(2.5, 9)], respawn=0.0),
        roof(5.0, 10, 30, gap=6, dy=1.0, pieces=[bill(1.5, -2), boost(8.5, 4), tramp(3.5, 11)],
             respawn=5.0),
        roof(1.0, 10, 28, gap=6, dy=-1.0, pieces=[vent(4.5, 2), boost(-2.5, 9)], respawn=0.0),
        roof(-4.0, 10, 30, gap=6, dy=0.5, pieces=[boxes(-1.0, 0, 2), boost(-7.5, 10)],
             respawn=-4.5),
        roof(0.0, 10, 26, gap=6, dy=-0.5, pieces=[vent(-3.5, 2)], respawn=1.0),
    ], pads=[2, 3, 5, 4, 3, 10, 2], top=10, finish_x=-2.0,
        bots={"speed": [0.78, 1.1], "mistakeChance": 0.2, "mistakeSwerve": 3.0,
              "mistakeSeconds": 0.7}))
    # Alleys of boxes, and a fork: a narrow roof on the right with two boosts, or the
    # wide one round to the left.
    out.append(course("Box Alleys", "AlphaFade", [
        roof(0.0, 12, 30, gap=3, pieces=[boxes(-4.0, -4, 2), vent(0.0, 0), boxes(4.0, 4, 2),
                                        boost(-4.0, 10)], respawn=-3.5),
        roof(-5.0, 11, 30, gap=4, dy=1.0, pieces=[boxes(-1.5, -2, 2), boxes(-8.5, 6, 2),
                                                 boost(-5.0, 11)], respawn=-5.5),
        roof(1.5, 5, 32, gap=4, dy=-1.0, pieces=[boost(1.5, -6), boost(1.5, 8)], respawn=1.5),
        roof(-7.0, 9, 32, beside=True, pieces=[boxes(-7.0, 2, 2)], respawn=-4.5),
        roof(-2.0, 12, 30, gap=4, dy=1.0, pieces=[boxes(1.5, -4, 2), boxes(-5.5, 5, 2),
                                                 vent(2.5, 3), tramp(0.5, 11)], respawn=-2.0),
        roof(3.0, 11, 30, gap=4, dy=-1.0, pieces=[vent(-0.5, 0), boost(6.0, 9)],
             respawn=3.5),
        roof(0.0, 11, 28, gap=4, dy=0.5, pieces=[boxes(3.5, 2, 2), vent(-3.5, 8)], respawn=0.5),
    ], pads=[2, 3, 10, 1, 4, 6, 5, 3, 2], top=10, finish_x=1.0,
        bots={"speed": [0.8, 1.12], "mistakeChance": 0.2, "mistakeSwerve": 3.0,
              "mistakeSeconds": 0.7}))
    # The long one, two forks and every kind of piece; the bots run fast.
    out.append(course("Rooftop Marathon", "CircleFade", [
        roof(2.0, 11, 28, gap=3, pieces=[vent(-1.0, 0), boost(5.5, 9)], respawn=3.0),
        roof(6.0, 10, 30, gap=5, dy=1.5, pieces=[bill(3.0, -3), boost(9.0, 10)], respawn=6.0),
        roof(0.5, 5, 30, gap=5, dy=-1.5, pieces=[boost(0.5, 2)], respawn=0.5),
        roof(9.5, 9, 30, beside=True, pieces=[boxes(9.5, 0, 2)], respawn=7.5),
        roof(4.0, 11, 26, gap=5, dy=1.0, pieces=[vent(7.5, -2), tramp(4.0, 9)], respawn=3.0),
        roof(0.0, 10, 32, gap=7, dy=-1.0, pieces=[boxes(3.0, -4, 2), boost(-3.5, 6),
                                                 vent(-3.5, 12)], respawn=0.0),
        roof(-6.5, 5, 30, gap=5, dy=1.0, pieces=[boost(-6.5, -4), boost(-6.5, 8)],
             respawn=-6.5),
        roof(2.5, 9, 30, beside=True, pieces=[bill(2.5, 2)], respawn=0.5),
        roof(-2.0, 11, 28, gap=5, dy=-0.5, pieces=[vent(1.5, 0), boost(-5.5, 9)], respawn=-2.5),
        roof(-5.0, 10, 28, gap=5, dy=0.5, pieces=[boxes(-2.0, 2, 2), vent(-8.0, -6)],
             respawn=-5.0),
    ], pads=[1, 10, 4, 6, 2, 5, 3, 2, 1], top=10, finish_x=-2.0,
        bots={"speed": [0.78, 1.1], "mistakeChance": 0.2, "mistakeSwerve": 3.0,
              "mistakeSeconds": 0.7}))
    # Each level runs longer than the one before it.
    out.sort(key=lambda level: level["platforms"][-1]["position"][2])
    return out


FOOT = {"Billboard": 2.1, "Vent Double": 1.5, "Vent Single": 0.8}


def half_width(piece):
    if piece["prefab"] == "Box Stack":
        return piece.get("xLength", 3) * 0.5
    return FOOT.get(piece["prefab"])


def survey(level):
    """What a player who only holds meets, and where the bots' line meets obstacles: a
    design aid printed as the files are written."""
    notes = []
    x = 0.0
    falls = 0
    plats = level["platforms"]
    prev = plats[0]
    for i, p in enumerate(plats[1:-1], start=1):
        px, w = p["position"][0], p["size"][0]
        if abs(x - px) > w * 0.5 - 0.3:
            # A roof beside this one may catch it.
            other = [q for q in plats[1:-1] if q is not p and abs(q["position"][2] - p["position"][2]) < 1
                     and abs(x - q["position"][0]) <= q["size"][0] * 0.5 - 0.3]
            if other:
                continue
            falls += 1
            x = prev["position"][0] + prev["respawnPoint"][0]
        for piece in p["pieces"]:
            hw = half_width(piece)
            if hw is None:
                continue
            ox = px + piece["position"][0]
            if abs(ox - x) < hw + 0.4:
                falls += 1
                x = px + p["respawnPoint"][0]
                notes.append("hold hits %s on roof %d" % (piece["prefab"], i))
            if abs(ox - px) < hw + 1.8:
                notes.append("bots' line near %s on roof %d" % (piece["prefab"], i))
        prev = p
    f = plats[-1]
    n = len(f["trampolines"])
    pads = [f["position"][0] + (k - (n - 1) * 0.5) * 3.2 for k in range(n)]
    k = min(range(n), key=lambda k: abs(pads[k] - x))
    m = f["trampolines"][k]["winMultiplier"]
    top = max(t["winMultiplier"] for t in f["trampolines"])
    notes.append("hold falls %d times, scores x%d%s" % (falls, m, " (THE TOP)" if m == top else ""))
    return notes


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=LEVELS)
    args = ap.parse_args()
    for i, level in enumerate(levels(), start=1):
        name = "level%d.json" % i
        path = os.path.join(args.out, name)
        if os.path.exists(path):
            with open(path) as f:
                old = json.load(f)
            if "theme" in old:
                level["theme"] = old["theme"]
        with open(path, "w") as f:
            json.dump(level, f, indent=2)
            f.write("\n")
        print("wrote", name, "; ".join(survey(level)))


if __name__ == "__main__":
    main()
