# Sourced by scripts/test.sh and scripts/fuzz.sh: the sanitizer build and how its programs run.
#
# build-asan/ holds the whole tree built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (no recovery: the first finding stops the program), at -O1 and
# with line tables only, to keep it quick to build on a small machine. It holds the tests,
# the app the scenario tests run, and the fuzz targets; no benchmarks.

VELMORA_SANITIZE_BUILD="${VELMORA_SANITIZE_BUILD:-build-asan}"
_velmora_sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi
# Leaks inside system libraries (GL drivers, SDL, D-Bus); never our own. The programs of the
# build carry the same list (LsanSuppressions.cpp.in), for runs without this environment;
# the fuzz targets have it only from here.
export LSAN_OPTIONS="suppressions=${_velmora_sanitizers_dir}/lsan.supp:print_suppressions=0"

# Configures and builds build-asan; arguments are ninja targets (default: all).
velmora_sanitizer_build() {
  (
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$VELMORA_SANITIZE_BUILD" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
      -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_FUZZ=ON -DVELMORA_WERROR=ON \
      > "$VELMORA_SANITIZE_BUILD.configure.log" 2>&1 ||
      { cat "$VELMORA_SANITIZE_BUILD.configure.log"; return 1; }
    rm -f "$VELMORA_SANITIZE_BUILD.configure.log"
  ) || return 1
  cmake --build "$VELMORA_SANITIZE_BUILD" -j "${VELMORA_JOBS:-$(nproc)}" -- "$@"
}
