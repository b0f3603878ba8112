#!/usr/bin/env bash
# Fetches the Debian source packages the browser build compiles with emscripten (SDL 2,
# Bullet, Dear ImGui) through apt's own source command and the system's configured
# archive, into the cache folder given as $1. Each is fetched once per version.
# Prints "name version dir" for each.
set -euo pipefail
cache="$1"
mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial" "$cache/apt/sources.list.d" "$cache/src"

# A private apt state whose source list is the system's own list turned to sources, so no
# archive address is written here and the system's apt state is left alone.
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*$/Types: deb-src/' "$f" >"$cache/apt/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$cache/apt/sources.list.d/system.list" || true
fi
for f in /etc/apt/sources.list.d/*.list; do
  grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' >"$cache/apt/sources.list.d/$(basename "$f")" || true
done
APT=(-o "Dir::State=$cache/apt" -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$cache/apt/sources.list.d"
  -o "Dir::Cache=$cache/apt/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")

need_update=1
if [ -n "$(ls "$cache/apt/lists" 2>/dev/null | grep -v partial)" ] && [ -z "$(find "$cache/apt/lists" -maxdepth 1 -mtime +7 -name '*Sources*' -print -quit)" ]; then
  need_update=0
fi
if [ "$need_update" = 1 ]; then
  apt-get "${APT[@]}" update -qq >&2
fi

for pkg in libsdl2 bullet imgui; do
  version=$(apt-cache "${APT[@]}" showsrc "$pkg" | awk '/^Version:/ {print $2; exit}')
  if [ -z "$version" ]; then
    echo "web-sources: no source package $pkg in the configured archive" >&2
    exit 1
  fi
  dir="$cache/src/$pkg-$version"
  if [ ! -f "$dir/.fetched" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${APT[@]}" source -qq "$pkg=$version" >&2)
    touch "$dir/.fetched"
  fi
  tree=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
  echo "$pkg $version $tree"
done
