# Sourced by scripts/test-web.sh and scripts/bench-web.sh from the repository root: builds
# the web site when it is missing or older than its sources, and installs the browser
# driver from tests/web/package-lock.json when node_modules is missing or was installed
# from another lock.

web_need() {
  command -v "$1" >/dev/null 2>&1 || { echo "$2" >&2; exit 2; }
}

web_prepare() {
  web_need node "node is missing (Debian: apt-get install nodejs npm)"
  web_need npm "npm is missing (Debian: apt-get install npm)"
  local chromium="${VELMORA_CHROMIUM:-/usr/bin/chromium}"
  [ -x "$chromium" ] || { echo "no Chromium at $chromium (Debian: apt-get install chromium; or set VELMORA_CHROMIUM)" >&2; exit 2; }

  # build-web.sh writes the site's sw.js last, so it dates the last whole build.
  local stamp_file=build-web/site/sw.js
  local why="" f
  for f in build-web/site/velmora.js build-web/site/index.html build-web/velmora-node.js "$stamp_file"; do
    [ -f "$f" ] || why="not built yet"
  done
  if [ -z "$why" ] && [ -n "$(find web engine velmora corvane apps assets cmake CMakeLists.txt \
        scripts/build-web.sh -newer "$stamp_file" -type f -print -quit 2>/dev/null)" ]; then
    why="sources changed since the last build"
  fi
  if [ -n "$why" ]; then
    echo "web build: $why; running scripts/build-web.sh" >&2
    bash scripts/build-web.sh || { echo "web build failed (scripts/build-web.sh)" >&2; exit 1; }
  fi

  local lock=tests/web/package-lock.json stamp=tests/web/node_modules/.velmora-lock-sha256
  local want
  want="$(sha256sum "$lock" | cut -d' ' -f1)"
  if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ] || [ ! -d tests/web/node_modules/puppeteer-core ]; then
    echo "web tests: installing the browser driver from $lock (npm ci)" >&2
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) || { echo "npm ci failed in tests/web" >&2; exit 1; }
    echo "$want" >"$stamp"
  fi
}
