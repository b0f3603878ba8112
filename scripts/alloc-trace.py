#!/usr/bin/env python3
"""Resolves the stacks a VELMORA_ALLOC_TRACE bench run prints (module+offset lines) to
function names and source lines, busiest first: python3 scripts/alloc-trace.py < trace.txt"""
import re, subprocess, sys

stacks, cur = [], None
for line in sys.stdin:
    m = re.match(r"(\d+) allocations from", line)
    if m:
        cur = [int(m.group(1)), []]
        stacks.append(cur)
        continue
    m = re.match(r"  (\S+) (0x[0-9a-f]+)", line)
    if m and cur:
        cur[1].append((m.group(1), m.group(2)))
limit = int(sys.argv[1]) if len(sys.argv) > 1 else 25
cache = {}
def where(module, offset):
    key = (module, offset)
    if key not in cache:
        out = subprocess.run(["addr2line", "-f", "-C", "-i", "-e", module, offset],
                             capture_output=True, text=True).stdout.splitlines()
        pairs = [f"{out[i][:90]}  {out[i + 1].split('/')[-1]}" for i in range(0, len(out) - 1, 2)]
        cache[key] = pairs or [f"{module} {offset}"]
    return cache[key]
for count, frames in stacks[:limit]:
    print(f"{count} allocations")
    for module, offset in frames:
        if "libbenchmark" in module:
            break
        for w in where(module, offset):
            print("   ", w)
