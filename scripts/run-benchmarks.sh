#!/usr/bin/env bash
# Runs every benchmark program of a build folder, five repetitions each, medians only.
set -euo pipefail
dir="${1:-build/bench}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for program in "$dir"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true 2>/dev/null | grep -E 'median|^Benchmark|^-' || true
done
