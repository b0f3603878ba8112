#!/usr/bin/env bash
# Builds the game, packs it into build/velmora_<version>_amd64.deb (stripped, the binary in
# /usr/games) and checks the package with lintian.
#   bash scripts/package.sh    (set the maintainer with VELMORA_PACKAGE_MAINTAINER="Name <mail>")
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --package
bash scripts/build-game.sh velmora_app
if [ -n "${VELMORA_PACKAGE_MAINTAINER:-}" ]; then
  cmake -S . -B build -DVELMORA_PACKAGE_MAINTAINER="$VELMORA_PACKAGE_MAINTAINER" > /dev/null
fi
rm -f build/velmora_*.deb
(cd build && cpack --config CPackConfig.cmake > cpack.log 2>&1) || { cat build/cpack.log >&2; exit 1; }
deb="$(ls build/velmora_*.deb)"
echo "$deb"
# lintian warns that it runs as root; the findings are what matter.
lintian --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2)
echo "lintian: no errors or warnings"
