#!/usr/bin/env bash
# Remakes the pictures in docs/images/ from the build (scripts/build.sh first):
# the program's own `--screenshot` for program-*.png, fontsheet for the font
# sheets glyphs-*.png, and the GUI tests that check what their pictures show
# for the rest (each saves its pictures where TALDORU_SNAPSHOT_DIR points).
# glyphs-old-*.png, the fonts as they were, stay as they are. Settings and runtime folder are temporary: the
# user's own are neither read nor written. A test that fails stops it, and
# nothing is copied. Prints the pictures that changed.
#
# usage: scripts/pictures.sh        (TALDORU_BUILD_DIR: another build tree)
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
bin="$taldoru_build/bin"
images="$taldoru_root/docs/images"
lesson="$taldoru_root/cards/beginner.b5"

for program in taldoru fontsheet test_dialogs test_velmora test_combojpn test_comboedit test_realcards \
    test_animatestrokes test_strokefeedback test_studyplan; do
    [ -x "$bin/$program" ] || {
        echo "pictures.sh: $bin/$program is missing; run scripts/build.sh first" >&2
        exit 2
    }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime" "$work/shots"
chmod 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
export TALDORU_SNAPSHOT_DIR="$work/shots"

# The program with default settings; a seed each, so the same cards come
# again: 車 (tall) and 一 (wide).
for arrangement in tall:380x550:10000 wide:720x450:1; do
    IFS=: read -r name size seed <<<"$arrangement"
    for state in question:0 answer:1 complete:80; do
        "$bin/taldoru" --screenshot "$work/shots/program-$name-${state%%:*}.png" \
            --size "$size" --press "${state#*:}" --seed "$seed" "$lesson"
    done
done

# The answer (學生) tall at a device pixel ratio of 2, and wide at the
# ratios 1, 1.25, 1.5 and 2, its large characters in Kai (the default) and in
# Ming (the setting "Large characters", stored in the temporary settings).
QT_SCALE_FACTOR=2 "$bin/taldoru" --screenshot "$work/shots/program-tall-answer-ratio2.png" \
    --size 380x550 --press 1 --seed 6900 "$lesson"
for style in kai:Kai ming:Ming; do
    printf '[General]\nlargeChars=%s\n' "${style#*:}" >"$work/config/TaldoruCHT.conf"
    for ratio in 1 1.25 1.5 2; do
        QT_SCALE_FACTOR=$ratio "$bin/taldoru" --screenshot \
            "$work/shots/program-wide-answer-ratio$ratio-${style%%:*}.png" \
            --size 720x450 --press 1 --seed 6900 "$lesson"
    done
done
rm -f "$work/config/TaldoruCHT.conf"

# A sheet per font and the ratios sheet, through the program's font classes.
"$bin/fontsheet" --data-dir "$taldoru_build/share/taldoru-cht" "$work/shots" \
    >"$work/fontsheet.log" 2>&1 || {
    echo "pictures.sh: fontsheet failed; nothing copied. Its output:" >&2
    tail -n 30 "$work/fontsheet.log" >&2
    exit 1
}

# The tests, with the filters that make the pictures.
tests=(
    "test_dialogs PreferencesDialog.*:TipsDialog.*:AboutDialog.*"
    "test_velmora *EachStateShows*:*ThreeRedStrokes*:*TheStrokeOrderSetting*"
    "test_combojpn *Picture*"
    "test_comboedit *Picture*"
    "test_realcards *"
    "test_animatestrokes *"
    "test_strokefeedback *"
    "test_studyplan *Statistics*:*KeysOneToFour*"
)
for entry in "${tests[@]}"; do
    read -r program filter <<<"$entry"
    if ! "$bin/$program" --gtest_filter="$filter" >"$work/$program.log" 2>&1; then
        echo "pictures.sh: $program failed; nothing copied. Its output:" >&2
        tail -n 30 "$work/$program.log" >&2
        exit 1
    fi
done

# Each picture of docs/images and the one it is made from.
glyphs=()
while read -r name _; do
    glyphs+=("glyphs-$name")
done < <(taldoru_fonts)
pictures=(
    program-tall-question program-tall-answer program-tall-complete
    program-wide-question program-wide-answer program-wide-complete
    program-tall-answer-ratio2
    program-wide-answer-ratio1-kai program-wide-answer-ratio1.25-kai
    program-wide-answer-ratio1.5-kai program-wide-answer-ratio2-kai
    program-wide-answer-ratio1-ming program-wide-answer-ratio1.25-ming
    program-wide-answer-ratio1.5-ming program-wide-answer-ratio2-ming
    "${glyphs[@]}" glyphs-ratios
    dialog-preferences:preferences dialog-tips:tips dialog-about:about
    drill-tall-welcome drill-tall-question drill-tall-answer drill-tall-complete
    drill-wide-question drill-wide-answer drill-wide-complete
    hanzi-row meaning-row fulltext-hanzi fulltext-meaning
    rows-beginner-b5 rows-simplified-gb
    animation-popup-1 animation-popup-2 animation-popup-3
    animation-in-place-1 animation-in-place-2 animation-in-place-3 animation-orders
    canvas-drawing canvas-graded canvas-hint:drill-stroke-hint canvas-orders
    statistics drill-schedule-preview
)
missing=0
for picture in "${pictures[@]}"; do
    source_name=${picture#*:}
    [ -f "$work/shots/$source_name.png" ] || {
        echo "pictures.sh: no $source_name.png was made (skipped test?)" >&2
        missing=1
    }
done
[ "$missing" -eq 0 ] || exit 1
changed=0
for picture in "${pictures[@]}"; do
    target=${picture%%:*}
    source_name=${picture#*:}
    if ! cmp -s "$work/shots/$source_name.png" "$images/$target.png"; then
        cp "$work/shots/$source_name.png" "$images/$target.png"
        echo "changed: docs/images/$target.png"
        changed=$((changed + 1))
    fi
done
echo "${#pictures[@]} pictures, $changed changed"
