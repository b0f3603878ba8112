#!/usr/bin/env bash
# The web build's bench in headless Chromium (site transfer, first frame, race frame time
# against one textured quad); prints a table and writes build-web/bench-web.json, or the
# file given with --json FILE. Other arguments go to tests/web/bench.mjs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/web/prepare.sh
web_prepare
node tests/web/bench.mjs "$@"
