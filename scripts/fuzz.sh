#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UndefinedBehavior-
# Sanitizer, in build-asan/) and runs every one for SECONDS (default 60) at the same time,
# each from the shipped assets as seeds and its corpus of earlier runs. Prints each
# target's executions and coverage at the end; exits non-zero on any crash, timeout, leak
# or out-of-memory, whose input is kept under build-asan/fuzz-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
source tests/sanitizers/env.sh
build="$VELMORA_SANITIZE_BUILD"
velmora_sanitizer_build fuzzers

targets=(level save settings animator)
seeds_for() {
  case "$1" in
    level) ls assets/levels/level*.json ;;
    save) ls fuzz/seeds/save/*.json ;;
    settings) find assets/Resources -name '*.json' ! -path '*/Animators/*' ;;
    animator) ls assets/Resources/Animators/*.json ;;
  esac
}

mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
pids=()
for t in "${targets[@]}"; do
  seeds="$build/fuzz-seeds/$t"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$build/fuzz-corpus/$t"
  while IFS= read -r f; do cp "$f" "$seeds/"; done < <(seeds_for "$t")
  "$build/bin/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t-" \
    "$build/fuzz-corpus/$t" "$seeds" > "$build/fuzz-logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-10s %12s %10s %8s %8s  %s\n' target executions exec/s cov ft result
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  log="$build/fuzz-logs/$t.log"
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FAILED (exit $status, log $log)"
    failed=1
  fi
  printf '%-10s %12s %10s %8s %8s  %s\n' "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$result"
  grep '^fuzz: library error' "$log" | sed 's/^/           /' || true
done
if [ "$failed" -ne 0 ]; then
  for t in "${targets[@]}"; do
    if grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error|fuzz: save store' "$build/fuzz-logs/$t.log"; then
      echo "---- $t"
      grep -B2 -A30 -E 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error|fuzz: save store' "$build/fuzz-logs/$t.log" | head -60
    fi
  done
fi
exit "$failed"
