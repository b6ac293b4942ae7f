#!/usr/bin/env bash
# The real program under a real X server: starts `taldoru --no-splash` on a
# copy of a sample lesson on the xcb platform under xvfb-run, with a private
# HOME, settings and runtime folder, cards in file order. The first run
# answers the first card right and the second wrong and is killed with
# SIGKILL: the two answers must be in the progress file, and in the study plan,
# which must pass its integrity check. Then the plan is moved a day back, as
# if the next day had come. The second run answers the first card right
# again, draws a stroke on the canvas, says the reading with F5 (espeak-ng
# writing it to TALDORU_SPEECH_FILE, when it is installed), opens "Study due
# cards" (Ctrl+D), answers its first card (the one answered wrong the day
# before) and ends through File > Exit; then the progress file must hold all
# four answers, the plan the study drill's answer to that card, and the
# settings file the window's place.
#
# Input goes through the X server as a learner's does (xdotool, XTEST), into
# the unchanged binary. Where to click comes from `taldoru --layout` (the parts
# of the drill window, placed from its top) and from the screen's pixels,
# which Xvfb keeps in a file (-fbdir): the Show button's colour tells where the
# drill window begins below the menu bar, and each step waits, with a
# deadline, until the screen shows its effect.
#
# usage: program_xvfb.sh TALDORU LESSON
# Exits 77 (skipped) when xvfb-run, xdotool or sqlite3 is not installed.
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    [ $# -eq 2 ] || {
        echo "usage: $0 TALDORU LESSON" >&2
        exit 2
    }
    for tool in xvfb-run xauth xdotool sqlite3; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed (Debian packages xvfb, xauth, xdotool, sqlite3)"
            exit 77
        fi
    done
    work=$(mktemp -d /tmp/taldoru-smoke-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config" "$work/data" "$work/runtime" "$work/lessons" "$work/fb"
    chmod 700 "$work/runtime"
    cp "$2" "$work/lessons/"
    # No tips window at the start; the cards in file order.
    printf '[General]\ntips=0\nrandom=0\n' >"$work/config/TaldoruCHT.conf"
    rc=0
    timeout 150 xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $work/fb" \
        bash "$0" --inside "$1" "$work/lessons/$(basename "$2")" "$work" || rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "---- the program's output ----"
        cat "$work/program.log" 2>/dev/null || true
        exit "$rc"
    fi
    exit 0
fi

program=$2
lesson=$3
work=$4
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
settings=$XDG_CONFIG_HOME/TaldoruCHT.conf
plan=$XDG_DATA_HOME/taldoru-cht/study.sqlite
fb=$work/fb/Xvfb_screen0

fail() {
    echo "FAILED: $*"
    exit 1
}

# wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND every 50 ms.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $seconds s"
        sleep 0.05
    done
}

# The screen file is an XWD image: a big-endian header, a colour map of
# 12-byte entries, then rows of 32-bit pixels in the byte order it names.
read -r -a header < <(od -An -tu4 --endian=big -N 100 -v -w100 "$fb")
if [ "${header[11]}" -ne 32 ] || [ "${header[7]}" -ne 0 ]; then
    fail "unexpected screen file: ${header[*]}"
fi
bytes_per_line=${header[12]}
pixels_at=$((header[0] + header[19] * 12))

# pixel X Y: the colour on the screen as rrggbb.
pixel() {
    local b g r
    read -r b g r _ < <(od -An -tx1 -v -j $((pixels_at + $2 * bytes_per_line + $1 * 4)) -N 4 "$fb")
    printf '%s%s%s' "$r" "$g" "$b"
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { [ "$(pixel "$1" "$2")" != "$3" ]; }

# Faces of the drill window's buttons.
show_face=5555cc
right_face=00aa00

# The weights of the first two cards in the progress file, as "w0 w1".
weights() {
    od -An -tf4 -j 16 -N 8 "$lesson.st" | awk '{ printf "%g %g", $1, $2 }'
}

click() {
    xdotool mousemove --sync "$1" "$2" click 1
}

# start_program: starts the program and finds its window (X Y WIDTH HEIGHT),
# where its parts go and the drill window's top.
start_program() {
    "$program" --no-splash "$lesson" >>"$work/program.log" 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1) ||
        fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
    # No window manager: the window takes the keyboard itself.
    xdotool windowfocus --sync "$window"

    # Where the parts go, from the drill window's top left.
    declare -A part
    while read -r name x y w h _; do
        part[$name]="$x $y $w $h"
    done < <("$program" --layout "${WIDTH}x${HEIGHT}" "$lesson")
    read -r show_x show_y show_w show_h <<<"${part[showButton]}"
    read -r right_x right_y right_w right_h <<<"${part[rightButton]}"
    read -r wrong_x wrong_y wrong_w wrong_h <<<"${part[wrongButton]}"
    read -r canvas_x canvas_y _ <<<"${part[canvas]}"

    # The drill window's top: the first row of the Show button's face, down a
    # column left of the button's text, less the button's place in the drill
    # window.
    column=$((X + show_x + 8))
    find_show() {
        local y
        for ((y = Y; y < Y + show_y + 100; y++)); do
            if pixel_is "$column" "$y" "$show_face"; then
                top=$((y - show_y))
                return 0
            fi
        done
        return 1
    }
    wait_for 30 "Show button on the screen" find_show
    show_middle=$((top + show_y + show_h / 2))
    # The status line, at the bottom: laid out again for the drill window's
    # own height (the window's less the menu bar).
    while read -r name _ y _ h _; do
        if [ "$name" = status ]; then
            status_middle=$((top + y + h / 2))
        fi
    done < <("$program" --layout "${WIDTH}x$((Y + HEIGHT - top))" "$lesson")
    right_middle=$((top + right_y + right_h / 2))
    wrong_middle=$((top + wrong_y + wrong_h / 2))
}

# answer right|wrong: Show, the answer's button, then the next card's Show.
answer() {
    click $((X + show_x + show_w / 2)) "$show_middle"
    wait_for 10 "Right button after Show" pixel_is $((X + right_x + 8)) "$right_middle" "$right_face"
    if [ "$1" = right ]; then
        click $((X + right_x + right_w / 2)) "$right_middle"
    else
        click $((X + wrong_x + wrong_w / 2)) "$wrong_middle"
    fi
    wait_for 10 "next question after $1" pixel_is "$column" "$show_middle" "$show_face"
}

# The first run: two answers, then SIGKILL in the middle of the drill.
start_program
answer right
answer wrong
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
[ -s "$lesson.st" ] || fail "no progress file after the answers"
[ "$(weights)" = "5 12" ] || fail "after a kill the first weights are $(weights), not 5 12"
[ "$(sqlite3 "$plan" 'PRAGMA integrity_check')" = ok ] || fail "the study plan is damaged"
[ "$(sqlite3 "$plan" 'SELECT group_concat(rating) FROM (SELECT rating FROM reviews ORDER BY id)')" = "3,1" ] ||
    fail "the study plan has not the two answers: $(sqlite3 "$plan" 'SELECT * FROM reviews')"
# The next day: every study day in the plan one back.
sqlite3 "$plan" "UPDATE cards SET due = due - 1, last_day = last_day - 1 WHERE due IS NOT NULL;
    UPDATE reviews SET day = day - 1, time = time - 86400000;"

# The second run finds them and adds its own; what it says goes to a file.
export TALDORU_SPEECH_FILE=$work/said.wav
start_program
answer right

# A stroke across the canvas's upper left, where it is white; the pointer
# leaves the canvas before the screen is read (Xvfb draws it into the image).
x0=$((X + canvas_x + 40))
y0=$((top + canvas_y + 60))
mid_x=$((x0 + 40))
[ "$(pixel "$mid_x" "$y0")" = ffffff ] || fail "the canvas is not white where the stroke goes"
xdotool mousemove --sync "$x0" "$y0" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((x0 + step * 10)) "$y0"
done
xdotool mouseup 1 mousemove --sync 0 0
wait_for 10 "ink of the stroke" pixel_is_not "$mid_x" "$y0" ffffff

# Options > Say the reading, by its key.
said=""
if command -v espeak-ng >/dev/null 2>&1; then
    xdotool key --clearmodifiers F5
    is_wav() { [ "$(head -c 4 "$TALDORU_SPEECH_FILE" 2>/dev/null)" = RIFF ]; }
    wait_for 10 "speech in $TALDORU_SPEECH_FILE after F5" is_wav
    said="; F5 said the reading"
fi

# Study due cards: the status line changes (the lesson's name becomes
# "Study"); its first card is the one answered wrong the day before.
status_line() { od -An -tx1 -v -j $((pixels_at + status_middle * bytes_per_line + X * 4)) \
    -N $((WIDTH * 4)) "$fb" | md5sum; }
before=$(status_line)
status_changed() { [ "$(status_line)" != "$before" ]; }
xdotool key --clearmodifiers ctrl+d
wait_for 10 "the day's study on the status line" status_changed
answer right

# File > Exit from the keyboard.
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
menu_open() { [ "$(windows)" -gt 1 ]; }
xdotool key --clearmodifiers alt+f
wait_for 10 "File menu" menu_open
xdotool key x
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 30 "end after File > Exit" ended
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"

[ "$(weights)" = "4 11" ] || fail "after the second run the first weights are $(weights), not 4 11"
last=$(sqlite3 "$plan" "SELECT r.mode, c.reading FROM reviews r JOIN cards c ON c.id = r.card
    ORDER BY r.id DESC LIMIT 1")
first_wrong=$(sqlite3 "$plan" "SELECT c.reading FROM reviews r JOIN cards c ON c.id = r.card
    WHERE r.rating = 1 LIMIT 1")
[ "$last" = "study|$first_wrong" ] || fail "the study drill's first answer was $last, not study|$first_wrong"
[ "$(sqlite3 "$plan" 'PRAGMA integrity_check')" = ok ] || fail "the study plan is damaged at the end"
for key in left top right bottom; do
    grep -q "^$key=" "$settings" || fail "the settings file has no $key"
done
echo "passed: answers kept through SIGKILL in the progress and the study plan; Show, Right, a stroke$said, Study due cards the next day and File > Exit; progress, plan and settings written"
