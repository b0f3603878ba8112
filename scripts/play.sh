#!/usr/bin/env bash
# Installs what is missing, builds only the game (not the tests or benchmarks) and starts it
# at its menu. Extra arguments go to velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ ! -x build/bin/velmora ]; then
  echo "First start: building Velmora, which takes a few minutes; later starts are quick."
fi
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > build-configure.log 2>&1 ||
    { cat build-configure.log; exit 1; }
  rm -f build-configure.log
fi
cmake --build build -j "$(nproc)" --target velmora_app
exec ./build/bin/velmora "$@"
