#!/usr/bin/env bash
# Installs, builds and runs every test: the normal build (gcc), then the same suite built by
# clang with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/), then a few seconds
# of every fuzz target; the level check races every level a few times in between. Last, the
# browser build and its tests in headless Chromium (scripts/test-web.sh), and the desktop and
# browser reports of every level compared seed by seed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600
# Every level keeps its rules, is finished by the bots and rewards steering over holding,
# over thirty races of each built-in player style (about 40 CPU-seconds).
build/bin/velmora --check-levels --races 30

source tests/sanitizers/env.sh
velmora_sanitizer_build
ctest --test-dir "$VELMORA_SANITIZE_BUILD" --output-on-failure -j "$(nproc)" --timeout 1200
bash scripts/fuzz.sh "${VELMORA_FUZZ_SMOKE_SECONDS:-5}"
bash scripts/test-web.sh
# The desktop and the browser build give the same report for a seed, level by level.
bash scripts/compare-builds.sh --seeds 10
