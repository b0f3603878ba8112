#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (and build-web/velmora-node.js, the same
# headless game for Node). SDL 2, Bullet and Dear ImGui come from Debian's source packages,
# built with emscripten once per version into ${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web,
# so later builds, fresh clones included, reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh --web

cache="${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web"
jobs=$(nproc)
emver=$(emcc --version | awk 'NR==1 {print $NF}' | tr -d '()')
[ -n "$emver" ] || emver=$(emcc -dumpversion)
export NODE_PATH=/usr/share/nodejs  # emcc's own JS tools look for acorn there
# Debian's emscripten ships its system libraries prebuilt in a frozen cache: use it as is.

declare -A src ver
while read -r name version dir; do
  src[$name]=$dir
  ver[$name]=$version
done < <(bash scripts/web-sources.sh "$cache")

# One prefix per library version and emscripten version: a change of either rebuilds it.
prefix_of() { echo "$cache/prefix/$1-$2-em$emver"; }
mkdir -p "$cache/build" "$cache/prefix"

build_sdl() {
  local p; p=$(prefix_of sdl2 "${ver[libsdl2]}")
  [ -f "$p/.built" ] && return 0
  echo "web: building SDL ${ver[libsdl2]} into $p"
  local b="$cache/build/sdl2-${ver[libsdl2]}-em$emver"
  rm -rf "$b" "$p"
  emcmake cmake -S "${src[libsdl2]}" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$p" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF >"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  touch "$p/.built"
}

build_bullet() {
  local p; p=$(prefix_of bullet "${ver[bullet]}")
  [ -f "$p/.built" ] && return 0
  echo "web: building Bullet ${ver[bullet]} into $p"
  local b="$cache/build/bullet-${ver[bullet]}-em$emver"
  rm -rf "$b" "$p"
  # Single precision, as Debian's desktop library is built.
  emcmake cmake -S "${src[bullet]}" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF >"$b.log" 2>&1 ||
    { tail -30 "$b.log"; return 1; }
  cmake --build "$b" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >>"$b.log" 2>&1 || { tail -30 "$b.log"; return 1; }
  mkdir -p "$p/lib" "$p/include/bullet"
  (cd "${src[bullet]}/src" && find . -name '*.h' -exec cp --parents {} "$p/include/bullet/" \;)
  find "$b/src" -name 'lib*.a' -exec cp {} "$p/lib/" \;
  touch "$p/.built"
}

build_imgui() {
  local p; p=$(prefix_of imgui "${ver[imgui]}")
  [ -f "$p/.built" ] && return 0
  echo "web: building Dear ImGui ${ver[imgui]} into $p"
  local s="${src[imgui]}" sdl; sdl=$(prefix_of sdl2 "${ver[libsdl2]}")
  local b="$cache/build/imgui-${ver[imgui]}-em$emver"
  rm -rf "$b" "$p" && mkdir -p "$b" "$p/lib" "$p/include/imgui/backends"
  local objs=() pids=()
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp \
    backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    local o="$b/$(basename "${f%.cpp}").o"
    em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$s" -I"$s/backends" \
      -I"$sdl/include/SDL2" -c "$s/$f" -o "$o" &
    pids+=($!)
    objs+=("$o")
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  emar rcs "$p/lib/libimgui.a" "${objs[@]}"
  cp "$s"/*.h "$p/include/imgui/"
  cp "$s"/backends/imgui_impl_sdl.h "$s"/backends/imgui_impl_opengl3.h \
    "$s"/backends/imgui_impl_opengl3_loader.h "$p/include/imgui/backends/"
  touch "$p/.built"
}

build_sdl
build_bullet &
bullet_pid=$!
build_imgui
wait "$bullet_pid"

mkdir -p build-web
emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF \
  -DVELMORA_WEB_SDL="$(prefix_of sdl2 "${ver[libsdl2]}")" \
  -DVELMORA_WEB_BULLET="$(prefix_of bullet "${ver[bullet]}")" \
  -DVELMORA_WEB_IMGUI="$(prefix_of imgui "${ver[imgui]}")" >build-web/configure.log 2>&1 ||
  { tail -40 build-web/configure.log; exit 1; }
cmake --build build-web/cmake -j "$jobs"

# The page, its service worker, manifest and icons beside the game. The worker's cache is
# named after everything it serves, so a new build replaces the old cache.
site=build-web/site
cp -r web/. "$site/"
version=$(cd "$site" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha256sum |
  sha256sum | cut -c1-16)
for f in "$site"/*.js "$site"/*.html; do
  case "$f" in */velmora.js) continue ;; esac
  sed -i "s/@SITE_VERSION@/$version/g" "$f"
done
echo "web: site ready in $site (version $version); node build in build-web/velmora-node.js"
