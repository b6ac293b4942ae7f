#!/usr/bin/env bash
# The Debian package as a new user gets it: installed with apt into a fresh
# Debian 12 (debootstrap --variant=minbase bookworm) where nothing of the build
# is, used there by a user of its own, then purged.
#
#   tests/install/package_in_fresh_debian.sh [PACKAGE.deb]     (as root)
#
# PACKAGE defaults to the newest build/taldoru-cht_*.deb (scripts/package.sh
# makes it). Checks, as the user: `taldoru --screenshot` on an installed sample
# lesson saves a picture of the drill and prints nothing else, the wide
# window finds the outline fonts of its large characters (the package's
# dependencies), `taldoru-tool check` reads every installed lesson to its end, `man taldoru`
# and `man taldoru-tool` show their pages, the bash completion completes the
# commands, the desktop entry, the lesson types and the icon are in place;
# then `apt-get purge` leaves no file of the package behind. Prints one line
# per phase with its time, what apt fetched and installed for the package, and
# the picture's place (build/fresh-debian/). TALDORU_DEBIAN_MIRROR names
# another Debian mirror; the downloads are kept in build/fresh-debian/cache/,
# so a second run fetches nothing but the package lists.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../../scripts/common.sh"
start=$SECONDS

if [ "$(id -u)" -ne 0 ]; then
    echo "package_in_fresh_debian.sh: run it as root (debootstrap and chroot need it)" >&2
    exit 2
fi
if ! command -v debootstrap >/dev/null 2>&1; then
    echo "package_in_fresh_debian.sh: debootstrap is missing; scripts/package.sh (or scripts/setup.sh --package) installs it" >&2
    exit 2
fi
deb=${1:-}
if [ -z "$deb" ]; then
    deb=$(find "$taldoru_build" -maxdepth 1 -name 'taldoru-cht_*.deb' -printf '%T@ %p\n' |
        sort -n | tail -n 1 | cut -d' ' -f2-)
fi
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    echo "package_in_fresh_debian.sh: no package; make one with scripts/package.sh" >&2
    exit 2
fi
deb=$(realpath "$deb")
mirror=${TALDORU_DEBIAN_MIRROR:-http://deb.debian.org/debian}
out="$taldoru_build/fresh-debian"
cache="$out/cache"
mkdir -p "$cache/debootstrap" "$cache/apt"
taldoru_log="$out/log.txt"
: >"$taldoru_log"
root=$(mktemp -d /var/tmp/taldoru-debian-XXXXXX)
chmod 0755 "$root" # its "/", which every user must enter

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -l "${mounted[$i]}" 2>/dev/null || true
    done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"
}
# As the learner, from their home folder, with a session's variables but no
# XDG_RUNTIME_DIR (as over SSH or for a fresh account).
as_learner() {
    chroot --userspec=learner:learner "$root" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
        HOME=/home/learner USER=learner sh -c 'cd && "$@"' sh "$@"
}
apt_in_root() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Use-Pty=0 "$@"
}

make_root() {
    debootstrap --variant=minbase --cache-dir="$cache/debootstrap" bookworm "$root" "$mirror"
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount --bind /dev "$root/dev" && mounted+=("$root/dev")
    mount --bind "$cache/apt" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
    apt_in_root update
    # What a desktop has and a minimal root lacks: the manual pages' reader.
    apt_in_root install -y man-db
    in_root useradd --create-home learner
}

install_package() {
    cp "$deb" "$root/tmp/"
    # apt's own account of what it will fetch and add, before it does.
    apt_in_root install -y --simulate "/tmp/$(basename "$deb")" >"$out/plan.txt"
    LC_ALL=C chroot "$root" apt-get install --assume-no "/tmp/$(basename "$deb")" 2>/dev/null |
        grep -E '^(Need to get|After this operation)' >"$out/sizes.txt" || true
    apt_in_root install -y "/tmp/$(basename "$deb")"
}

failures=0
check() {
    local what=$1
    shift
    if "$@" >>"$taldoru_log" 2>&1; then
        echo "  ok: $what"
    else
        echo "  FAILED: $what (see $(taldoru_shown_path "$taldoru_log"))"
        failures=$((failures + 1))
    fi
}

screenshot_is_clean() {
    local err
    err=$(as_learner taldoru --screenshot drill.png --no-splash --press 1 \
        /usr/share/taldoru-cht/cards/beginner.b5 2>&1 >/dev/null)
    cp "$root/home/learner/drill.png" "$out/drill.png"
    [ -z "$err" ] || { echo "it printed: $err"; return 1; }
    file "$out/drill.png" | grep -q 'PNG image data, 380 x 550'
}
# The wide window draws its characters large, from the outline fonts the
# package depends on: the diagnostics name no family as missing.
outline_fonts_found() {
    local err
    err=$(as_learner env TALDORU_DEBUG=1 taldoru --screenshot wide.png --no-splash --size 720x450 \
        --press 1 /usr/share/taldoru-cht/cards/beginner.b5 2>&1 >/dev/null)
    cp "$root/home/learner/wide.png" "$out/wide.png"
    if grep -q 'no outline font' <<<"$err"; then
        grep 'no outline font' <<<"$err"
        return 1
    fi
}
every_lesson_reads() {
    local lessons
    lessons=$(in_root find /usr/share/taldoru-cht/cards -type f)
    [ -n "$lessons" ] || return 1
    # shellcheck disable=SC2086 # one argument per lesson
    as_learner taldoru-tool check $lessons
}
man_shows() {
    as_learner env MANPAGER=cat MANWIDTH=80 man "$1" | grep -q "$2"
}
completion_completes() {
    # shellcheck disable=SC2016 # expanded by the inner shell
    as_learner bash -c 'source /usr/share/bash-completion/completions/taldoru-tool
        COMP_WORDS=(taldoru-tool ch); COMP_CWORD=1; _taldoru_tool; [ "${COMPREPLY[*]}" = check ]'
}
desktop_files_in_place() {
    local f
    for f in usr/share/applications/taldoru.desktop usr/share/metainfo/org.taldoru.cht.metainfo.xml \
        usr/share/icons/hicolor/48x48/apps/taldoru.png usr/share/mime/packages/taldoru-cht.xml \
        usr/share/doc/taldoru-cht/copyright; do
        [ -f "$root/$f" ] || { echo "missing: /$f"; return 1; }
    done
    # The desktop's MIME database knows the lesson types (when it is there).
    if [ -x "$root/usr/bin/update-mime-database" ]; then
        [ -f "$root/usr/share/mime/text/x-taldoru-lesson-big5.xml" ] || return 1
    fi
}
purge_leaves_nothing() {
    apt_in_root purge -y taldoru-cht
    if in_root dpkg-query -W taldoru-cht >/dev/null 2>&1; then
        echo "dpkg still knows taldoru-cht"
        return 1
    fi
    # No file of the package, nor any made from it (the lesson types in the
    # MIME database); the folders it shared with others may stay.
    local left
    left=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | while read -r path; do
        [ ! -e "$root/${path#./}" ] || echo "$path"
    done)
    left+=$(cd "$root" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./home \
        -o -path ./var/cache \) -prune -o -iname '*taldoru*' -print)
    [ -z "$left" ] || { echo "left behind: $left"; return 1; }
}

echo "package: $(taldoru_shown_path "$deb") ($(du -h "$deb" | cut -f1))"
taldoru_phase "making a fresh Debian 12 (debootstrap --variant=minbase bookworm, man-db)" make_root ||
    exit 1
taldoru_phase "installing the package with apt-get install ./$(basename "$deb")" install_package ||
    exit 1
sed 's/^/  apt: /' "$out/sizes.txt"
echo "  apt: $(grep -c '^Inst ' "$out/plan.txt") packages installed with it"
echo "as the user learner:"
check "taldoru --screenshot on a sample lesson: a picture, nothing printed" screenshot_is_clean
check "large characters from the outline fonts it depends on" outline_fonts_found
check "taldoru-tool check reads every installed lesson" every_lesson_reads
check "man taldoru shows the page" man_shows taldoru 'flash-card drill for traditional Chinese'
check "man taldoru-tool shows the page" man_shows taldoru-tool 'lessons, progress and data'
check "bash completion of taldoru-tool" completion_completes
check "desktop entry, metainfo, icon, lesson types and copyright in place" desktop_files_in_place
check "apt-get purge leaves no file of the package" purge_leaves_nothing
echo "pictures of the drill: $(taldoru_shown_path "$out/drill.png"), $(taldoru_shown_path "$out/wide.png")"
echo "$( [ "$failures" -eq 0 ] && echo passed || echo "FAILED ($failures)") in $(taldoru_duration $((SECONDS - start)))"
[ "$failures" -eq 0 ]
