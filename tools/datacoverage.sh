#!/usr/bin/env bash
# Measures the generated data of a build through the program's own readers:
# glyphs with ink in each font over the codes its encoding assigns, stroke
# order and feedback data over the Big5 level-1 characters, and the sample
# lessons' characters without data.
#   tools/datacoverage.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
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
"$bin/mkhbf" --measure "$data/dxib5p.hbf" --encoding big5
"$bin/mkhbf" --measure "$data/dxi24.hbf" --encoding gb2312
"$bin/mkhbf" --measure "$data/uwksc-16.hbf" --encoding euc-kr
"$bin/mkhbf" --measure "$data/kanji24.hbf" --encoding jisx0208
"$bin/mkhbf" --measure "$data/jis16.hbf" --encoding jisx0208
echo "== stroke data"
"$bin/mkstrokes" --measure "$data"
echo "== sample lessons"
(cd "$root" && "$bin/taldoru-tool" coverage --data-dir "$data" cards/*.b5) | grep -v '^  [0-9a-f]\{4\} '
