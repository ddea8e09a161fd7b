#!/usr/bin/env bash
# Builds the picture tool and redraws every backdrop and UI sprite under resources/.
# Usage: tools/art/make_art.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/art}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zq_make_art >/dev/null
"$build/tools/art/zq_make_art" "$root/resources"
echo "Pictures written to $root/resources"
