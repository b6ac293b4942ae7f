#!/usr/bin/env bash
# Measures the generated data of a build through the program's own readers:
# glyphs with ink in each font over the codes its encoding assigns, stroke
# order and feedback data over the Big5 level-1 characters, and the sample
# lessons' characters without data.
#   tools/datacoverage.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
source "$root/scripts/common.sh"
build=$(cd "${1:-$root/build}" && pwd)
data="$build/share/taldoru-cht"
bin="$build/bin"
for tool in mkhbf mkstrokes taldoru-tool; do
    if [ ! -x "$bin/$tool" ]; then
        echo "datacoverage: $bin/$tool is missing; build with -DTALDORU_DATA=ON first" >&2
        exit 1
    fi
done

echo "== fonts"
while read -r name encoding; do
    "$bin/mkhbf" --measure "$data/$name.hbf" --encoding "$encoding"
done < <(taldoru_fonts)
echo "== stroke data"
"$bin/mkstrokes" --measure "$data"
echo "== sample lessons"
(cd "$root" && "$bin/taldoru-tool" coverage --data-dir "$data" cards/*.b5) | grep -v '^  [0-9a-f]\{4\} '
