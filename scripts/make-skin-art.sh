#!/bin/sh
# Redraws the skins' textures and renders their shop previews from the racer model, into
# assets/Resources/SkinsData. Needs a built tree (build/) and xvfb-run for the renders.
set -e
cd "$(dirname "$0")/.."
python3 scripts/make-skin-textures.py
cmake --build build -j6 --target velmora_skinart
xvfb-run -a build/bin/velmora-skinart --assets assets
