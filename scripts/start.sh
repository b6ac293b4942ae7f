#!/usr/bin/env bash
# Installs what is missing, builds what it starts (the program, the tool and the
# data; not the tests), and starts Taldoru CHT on a sample lesson or LESSON.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
root=$taldoru_root
"$root/scripts/setup.sh"
taldoru_build_tree "$taldoru_build" "building the program, the tool and the data" \
    --target taldoru_runtime
lesson="${1:-$root/cards/beginner.b5}"
bin="$taldoru_build/bin"
if [ -x "$bin/taldoru" ]; then
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
        # Without a display Qt would abort; a picture shows the build works.
        picture="$taldoru_build/start-screenshot.png"
        echo "no display: start it in a desktop session, in a virtual one with" \
            "\`xvfb-run scripts/start.sh\`, or take a picture of it with" \
            "\`$(taldoru_shown_path "$bin/taldoru") --screenshot FILE.png LESSON\`" >&2
        if "$bin/taldoru" --screenshot "$picture" "$lesson"; then
            echo "a picture of taldoru on $(taldoru_shown_path "$lesson"):" \
                "$(taldoru_shown_path "$picture")" >&2
        fi
        exit 1
    fi
    echo "starting taldoru on $(taldoru_shown_path "$lesson")"
    exec "$bin/taldoru" "$lesson"
fi
"$bin/taldoru-tool" check "$lesson"
"$bin/taldoru-tool" cards "$lesson"
