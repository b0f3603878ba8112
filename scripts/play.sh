#!/usr/bin/env bash
# Installs, builds and starts the game at its menu. Extra arguments go to velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/bin/velmora "$@"
