#!/usr/bin/env bash
# Installs, builds and starts the game. Extra arguments go to velmora; with none, the race
# starts at once, since the start menu is not part of the game yet.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ $# -eq 0 ]; then set -- --race; fi
exec ./build/bin/velmora "$@"
