#!/usr/bin/env bash
# Runs every fuzz target of a build for a while, a few at a time, from the seed corpora in
# fuzz/corpus/<name>/ (new finds go to <build>/corpus/<name>/, the seeds stay as they are).
# Usage: run-fuzz.sh BUILD_DIR SECONDS JOBS [NAME...]
set -euo pipefail
build=$1 seconds=$2 jobs=$3
shift 3
root="$(cd "$(dirname "$0")/.." && pwd)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do names+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
mkdir -p "$build/fuzz-logs"

run_one() {
  local name=$1 build=$2 seconds=$3 root=$4
  local corpus="$build/corpus/$name" seeds="$root/fuzz/corpus/$name" dict="$root/fuzz/${name}_fuzz.dict"
  mkdir -p "$corpus" "$build/fuzz-crashes/$name"
  local args=(-max_total_time="$seconds" -max_len=262144 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1
              -artifact_prefix="$build/fuzz-crashes/$name/")
  [ -f "$dict" ] && args+=(-dict="$dict")
  local status=0
  "$build/fuzz/fuzz_$name" "${args[@]}" "$corpus" $([ -d "$seeds" ] && echo "$seeds") \
    >"$build/fuzz-logs/$name.log" 2>&1 || status=$?
  local last
  last=$(grep -E '^#[0-9]+' "$build/fuzz-logs/$name.log" | tail -1 || true)
  local execs
  execs=$(grep -E '^stat::number_of_executed_units' "$build/fuzz-logs/$name.log" | awk '{print $2}' || true)
  printf '%-14s exit %d  execs %s  last: %s\n' "$name" "$status" "${execs:-?}" "${last:-none}"
  return "$status"
}
export -f run_one

printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$root"
