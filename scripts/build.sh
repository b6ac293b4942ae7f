#!/usr/bin/env bash
# Configures and builds into build/ (two jobs: the machines are small).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TALDORU_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j2
