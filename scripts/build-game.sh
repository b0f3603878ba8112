#!/usr/bin/env bash
# Installs what is missing, configures build/ once and builds the given targets (default:
# the game alone), showing one progress line instead of the compiler's output. The full
# output goes to build/build-game.log, and its errors are shown when the build fails.
# Honours CMAKE_BUILD_PARALLEL_LEVEL (default: every core).
#   bash scripts/build-game.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(velmora_app)
bash scripts/install-deps.sh
mkdir -p build
log=build/build-game.log
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
fi
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# Ninja's "[done/total]" lines become one percentage; a terminal sees it rewritten in place.
tty=0
[ -t 2 ] && tty=1
set +e
cmake --build build -j "$jobs" --target "${targets[@]}" 2>&1 | tee "$log" | awk -v tty="$tty" '
  match($0, /^\[[0-9]+\/[0-9]+\]/) {
    split(substr($0, 2, RLENGTH - 2), n, "/")
    pct = int(100 * n[1] / n[2])
    if (pct != last) {
      last = pct
      if (tty) printf "\rBuilding Velmora: %3d%%", pct > "/dev/stderr"
      else if (pct % 25 == 0 || pct == 100) printf "Building Velmora: %d%%\n", pct > "/dev/stderr"
    }
  }
  END { if (tty && last != "") printf "\n" > "/dev/stderr" }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "The build failed (full output in $log):" >&2
  grep -E -A4 "error|Error|FAILED" "$log" | head -60 >&2
  exit "$status"
fi
