#!/usr/bin/env bash
# Renders the browser build's icons from packaging/velmora.svg into web/icons/. The PNGs are
# committed, so the web build itself needs no SVG renderer; run this again after changing
# the SVG. Needs rsvg-convert (Debian package librsvg2-bin) and python3.
#
#   icon-192.png, icon-512.png   the tile as drawn, transparent outside its rounded corners
#   maskable-512.png             full-bleed tile, artwork shrunk into the central safe circle
#                                (launchers cut maskable icons to a circle or squircle)
#   apple-touch-icon.png         180 px, full-bleed (iOS rounds the corners itself and would
#                                otherwise fill transparent corners with black)
#   favicon-32.png               the browser tab's icon
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src="$root/packaging/velmora.svg"
out="$root/web/icons"

if ! command -v rsvg-convert >/dev/null; then
  echo "make-web-icons: rsvg-convert not found; install the Debian package librsvg2-bin" >&2
  exit 1
fi
if [ ! -f "$src" ]; then
  echo "make-web-icons: $src not found" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# A full-bleed variant of the SVG: its first rect (the rounded tile) grows to the whole
# canvas with square corners, and everything drawn after it is scaled by $1 about the centre.
full_bleed() {
  python3 - "$src" "$1" <<'EOF'
import sys
import xml.etree.ElementTree as ET

NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", NS)
path, scale = sys.argv[1], float(sys.argv[2])
svg = ET.parse(path).getroot()
w, h = svg.get("width"), svg.get("height")
vb = svg.get("viewBox") or f"0 0 {w} {h}"
x0, y0, vw, vh = (float(v) for v in vb.replace(",", " ").split())

children = list(svg)
tiles = [i for i, el in enumerate(children) if el.tag == f"{{{NS}}}rect"]
if not tiles:
    sys.exit(f"make-web-icons: {path} has no background rect to make full-bleed")
tile_at = tiles[0]
tile = children[tile_at]
for key, value in (("x", x0), ("y", y0), ("width", vw), ("height", vh)):
    tile.set(key, f"{value:g}")
for key in ("rx", "ry"):
    tile.attrib.pop(key, None)

cx, cy = x0 + vw / 2, y0 + vh / 2
group = ET.Element(f"{{{NS}}}g", {
    "transform": f"translate({cx:g} {cy:g}) scale({scale:g}) translate({-cx:g} {-cy:g})"})
for el in children[tile_at + 1:]:
    svg.remove(el)
    group.append(el)
svg.append(group)
sys.stdout.write(ET.tostring(svg, encoding="unicode"))
EOF
}

render() { # svg size png
  rsvg-convert --width "$2" --height "$2" --keep-aspect-ratio --format png --output "$3" "$1"
}

# The artwork reaches ~140 units from the centre of the 256-unit tile; a maskable icon's
# safe circle has a radius of 40% of the side (102 units), hence 0.72.
full_bleed 0.72 >"$tmp/maskable.svg"
full_bleed 0.9 >"$tmp/apple.svg"

render "$src" 192 "$out/icon-192.png"
render "$src" 512 "$out/icon-512.png"
render "$src" 32 "$out/favicon-32.png"
render "$tmp/maskable.svg" 512 "$out/maskable-512.png"
render "$tmp/apple.svg" 180 "$out/apple-touch-icon.png"

echo "make-web-icons: wrote the PNGs in web/icons/"
