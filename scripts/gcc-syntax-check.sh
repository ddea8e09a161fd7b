#!/usr/bin/env bash
# Parses every source file of src/ with GCC (syntax only), so the code stays valid C++ for both
# compilers while clang builds the game. Usage: gcc-syntax-check.sh [SOURCE_DIR]
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
gxx=${GXX:-g++}
command -v "$gxx" >/dev/null || { echo "gcc-syntax-check: $gxx not found" >&2; exit 1; }
flags="-std=c++20 -fsyntax-only -Wall -Wextra -I$root/src -DZQ_RESOURCE_DIR=\"\" -DZQ_APP_VERSION=\"0\" $(pkg-config --cflags sdl2 SDL2_ttf SDL2_image SDL2_mixer)"
export gxx flags
find "$root/src" -name '*.cpp' -print0 | sort -z |
  xargs -0 -P "$(nproc)" -n 4 sh -c '$gxx $flags "$@" 2>&1 || exit 1' sh >"${TMPDIR:-/tmp}/gcc-syntax.$$" || {
    cat "${TMPDIR:-/tmp}/gcc-syntax.$$"; rm -f "${TMPDIR:-/tmp}/gcc-syntax.$$"; echo "gcc-syntax-check: failed"; exit 1; }
cat "${TMPDIR:-/tmp}/gcc-syntax.$$"; rm -f "${TMPDIR:-/tmp}/gcc-syntax.$$"
echo "gcc-syntax-check: every source file parses with $($gxx -dumpfullversion)"
