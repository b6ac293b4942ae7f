# shellcheck shell=bash
# Shared by the set-up, build and test scripts (sourced, not run): one line per
# phase with its time, the chatter of each phase in a log file, and the log's
# last lines when a phase fails.

taldoru_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
taldoru_build="${TALDORU_BUILD_DIR:-$taldoru_root/build}"

# The log that phases write to; callers may point it elsewhere.
taldoru_log="$taldoru_build/setup.log"

# Lines of the log shown when a phase fails.
taldoru_tail_lines=25

# Seconds as "42 s" or "3 min 07 s".
taldoru_duration() {
    local s=$1
    if [ "$s" -lt 60 ]; then
        printf '%d s' "$s"
    else
        printf '%d min %02d s' $((s / 60)) $((s % 60))
    fi
}

# A path as the user knows it: relative to the repository when inside it.
taldoru_shown_path() {
    case "$1" in
    "$taldoru_root"/*) printf '%s' "${1#"$taldoru_root"/}" ;;
    *) printf '%s' "$1" ;;
    esac
}

taldoru_show_log_tail() {
    local log=${1:-$taldoru_log}
    echo "---- last lines of $(taldoru_shown_path "$log") ----" >&2
    tail -n "$taldoru_tail_lines" "$log" >&2
    echo "----" >&2
}

# taldoru_phase LABEL COMMAND...: prints "LABEL... ", runs COMMAND with its
# output appended to the log, then "done (time)"; on failure "failed (time)",
# the log's last lines, and COMMAND's exit status.
taldoru_phase() {
    local label=$1
    shift
    mkdir -p "$(dirname "$taldoru_log")"
    printf '== %s\n' "$label" >>"$taldoru_log"
    printf '%s... ' "$label"
    local start=$SECONDS rc=0
    "$@" >>"$taldoru_log" 2>&1 </dev/null || rc=$?
    local took
    took=$(taldoru_duration $((SECONDS - start)))
    if [ "$rc" -eq 0 ]; then
        printf 'done (%s)\n' "$took"
    else
        printf 'failed (%s)\n' "$took"
        taldoru_show_log_tail "$taldoru_log"
    fi
    return "$rc"
}

# Runs a command as root: directly when we are root, else through sudo.
taldoru_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# taldoru_build_tree DIR LABEL [--target T]... [-- CMAKE_OPTION...]: configures
# DIR with Ninja (ccache when installed) and builds the targets (all when none
# is given) at two jobs, as one phase logged to DIR/build.log.
taldoru_build_tree() {
    local dir=$1 label=$2
    shift 2
    local targets=() options=()
    while [ $# -gt 0 ]; do
        case "$1" in
        --target)
            targets+=(--target "$2")
            shift 2
            ;;
        --)
            shift
            options=("$@")
            break
            ;;
        *)
            echo "taldoru_build_tree: unexpected argument $1" >&2
            return 2
            ;;
        esac
    done
    if command -v ccache >/dev/null 2>&1; then
        options=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache "${options[@]}")
        # One cache for every clone, wherever it is: paths under the
        # repository are hashed as relative ones (the objects hold none, see
        # -ffile-prefix-map in CMakeLists.txt), and the precompiled headers'
        # users can be cached. The inode cache keeps each file's hash: without
        # it every hit hashes its precompiled header again (up to 260 MB, about
        # 1.5 s a hit).
        export CCACHE_BASEDIR="$taldoru_root"
        export CCACHE_SLOPPINESS=pch_defines,time_macros
        export CCACHE_INODECACHE=true
    fi
    mkdir -p "$dir"
    local previous_log=$taldoru_log rc=0
    taldoru_log="$dir/build.log"
    : >"$taldoru_log"
    taldoru_phase "$label" taldoru_configure_and_build "$dir" "${targets[@]}" -- "${options[@]}" ||
        rc=$?
    if [ "$rc" -eq 0 ]; then
        local warnings
        warnings=$(grep -c 'warning:' "$taldoru_log" || true)
        if [ "$warnings" -gt 0 ]; then
            echo "  $warnings compiler warnings, see $(taldoru_shown_path "$taldoru_log")"
        fi
    fi
    taldoru_log=$previous_log
    return "$rc"
}

taldoru_configure_and_build() {
    local dir=$1
    shift
    local targets=()
    while [ "$1" != -- ]; do
        targets+=("$1")
        shift
    done
    shift
    cmake -S "$taldoru_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j2 "${targets[@]}"
}

# The fonts of src/common/fonts.def, one line each: the name and mkhbf's
# encoding, as in "dxib5p big5".
taldoru_fonts() {
    sed -n 's/^TALDORU_FONT(\(.*\))$/\1/p' "$taldoru_root/src/common/fonts.def" | tr -d '"' |
        awk -F ', *' '{ print $1, $2 }'
}

# The Debian packages of the outline fonts in src/common/fonts.def that the
# package has as RELATION ("depends" or "suggests"), once each, joined by ", ".
taldoru_outline_packages() {
    sed -n 's/^TALDORU_OUTLINE(\(.*\))$/\1/p' "$taldoru_root/src/common/fonts.def" | tr -d '"' |
        awk -F ', *' -v relation="$1" '$3 == relation && !seen[$2]++ { print $2 }' | paste -sd, - |
        sed 's/,/, /g'
}
