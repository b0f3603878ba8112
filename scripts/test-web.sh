#!/usr/bin/env bash
# Browser tests of the web build in headless Chromium: builds the site when needed, installs
# the test driver from its lock, then runs tests/web/run.mjs (arguments go to it, e.g.
# --only touch,offline or --list). Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/web/prepare.sh
web_prepare
node tests/web/run.mjs "$@"
