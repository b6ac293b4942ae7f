#!/usr/bin/env bash
# Makes the library of theme lessons in cards/ from the word lists here, each
# card's reading and meaning from the dictionary (taldoru-tool make), and the
# Zhuyin editions of the first two. Run after editing a list or after a new
# dictionary version; a test checks that the committed lessons are what this
# makes.
#   make-library.sh [TOOL [OUTDIR]]   (default: build/bin/taldoru-tool, cards/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
tool=${1:-$root/build/bin/taldoru-tool}
out=${2:-$root/cards}

# The library, in order: the names of the word lists.
lessons=(
    numbers-time
    family-people
    food-drink
    places-directions
    body-health
    school
    work
    travel
    weather-nature
    daily-verbs
    describing
    questions-particles
)
zhuyin=(numbers-time family-people)

status=0
for name in "${lessons[@]}"; do
    "$tool" make --force --from "$here/$name.words" "$out/$name.b5" >/dev/null || status=1
done
for name in "${zhuyin[@]}"; do
    "$tool" make --force --reading zhuyin --from "$here/$name.words" "$out/$name-zhuyin.b5" \
        >/dev/null || status=1
done
exit "$status"
