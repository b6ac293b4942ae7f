#!/usr/bin/env bash
# Installs everything, builds, and starts Taldoru CHT on a sample lesson.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
lesson="${1:-$root/cards/beginner.b5}"
bin="$root/build/bin"
if [ -x "$bin/taldoru" ]; then
    exec "$bin/taldoru" "$lesson"
fi
"$bin/taldoru-tool" check "$lesson"
"$bin/taldoru-tool" cards "$lesson"
