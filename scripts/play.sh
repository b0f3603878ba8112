#!/usr/bin/env bash
# Installs what is missing, builds only the game (not the tests or benchmarks) and starts it
# at its menu. Extra arguments go to velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/bin/velmora ]; then
  echo "First start: building Velmora, which takes a few minutes; later starts are quick."
fi
bash scripts/build-game.sh velmora_app
exec ./build/bin/velmora "$@"
