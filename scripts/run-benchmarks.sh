#!/usr/bin/env bash
# Runs every benchmark program of a build folder, five repetitions each, medians only.
set -euo pipefail
dir="${1:-build/bench}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
run() {
  "$@" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true 2>/dev/null | grep -E 'median|^Benchmark|^-' || true
}
for program in "$dir"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  run "$program"
done
# The game's frames cost about the same at every screen size.
for size in 540x960 1440x2560; do
  echo "== bench_frame at $size"
  run "$dir"/bench/bench_frame --size=$size --benchmark_filter='-Dim'
done
