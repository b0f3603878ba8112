#!/usr/bin/env bash
# Builds the whole tree (tests and benchmarks too) with clang-14 into build-clang/, with
# -Wall -Wextra as errors: the tree must build warning-free with clang as with gcc.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_WERROR=ON > build-clang.configure.log 2>&1 || { cat build-clang.configure.log; exit 1; }
rm -f build-clang.configure.log
cmake --build build-clang -j "${VELMORA_JOBS:-$(nproc)}"
