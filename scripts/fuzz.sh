#!/usr/bin/env bash
# Runs fuzz targets one after another, each for a chosen time, under
# AddressSanitizer and UndefinedBehaviorSanitizer (leaks included).
#
#   scripts/fuzz.sh [--coverage] [TARGET...] SECONDS
#
# TARGET is cards, dictionary, hbf, jis, strokes, weights, csv, html or pinyin
# (fuzz_ prefix optional); none means all of them. The targets are built in
# build-fuzz/ with clang first.
# Each keeps a growing corpus in build-fuzz/corpus/<target>/, seeded from
# fuzz/corpus/<target>/ and, for the font target, from the fonts the build
# generates. Every run ends with libFuzzer's final statistics; its whole log is
# build-fuzz/logs/<target>.log. An input that crashes, leaks, runs longer than
# 10 s or takes more than 2 GB is written to build-fuzz/findings/<target>/ and
# makes the script fail.
#
# --coverage: afterwards, runs each target's corpus once more in a build with
# source-based coverage (build-fuzz-coverage/) and prints the line and branch
# coverage of the sources it reaches.
#
# The machine is shared: run long sessions with `nice -n 15`, one at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"

coverage=0
if [ "${1:-}" = --coverage ]; then
    coverage=1
    shift
fi
if [ $# -lt 1 ] || ! [[ "${!#}" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh [--coverage] [TARGET...] SECONDS" >&2
    exit 2
fi
seconds=${!#}
names=("${@:1:$#-1}")

# build_fuzzers DIR LABEL [CMAKE_OPTION...]: the fuzz targets alone, configured
# as scripts/test.sh configures them.
build_fuzzers() {
    local dir=$1 label=$2
    shift 2
    taldoru_build_tree "$dir" "$label" --target taldoru_fuzzers -- \
        -DCMAKE_CXX_COMPILER=clang++-14 -DTALDORU_FUZZ=ON -DTALDORU_TESTS=OFF -DTALDORU_GUI=OFF \
        -DTALDORU_BENCH=OFF -DTALDORU_DATA=OFF "$@" || exit 1
}

fz="$root/build-fuzz"
build_fuzzers "$fz" "building the fuzz targets"
if [ ${#names[@]} -eq 0 ]; then
    for target in "$fz"/bin/fuzz_*; do
        names+=("$(basename "$target")")
    done
fi

targets=()
for name in "${names[@]}"; do
    name=fuzz_${name#fuzz_}
    if [ ! -x "$fz/bin/$name" ]; then
        echo "fuzz.sh: no target $name" >&2
        exit 2
    fi
    targets+=("$name")
done

# The seed directories of a target.
seeds() {
    local name=$1
    [ -d "$root/fuzz/corpus/$name" ] && echo "$root/fuzz/corpus/$name"
    if [ "$name" = fuzz_hbf ]; then
        local fonts="$fz/seeds/fuzz_hbf"
        mkdir -p "$fonts"
        for built in "$root"/build/share/taldoru-cht/*.hbf; do
            [ -f "$built" ] && cp "$built" "$fonts/"
        done
        echo "$fonts"
    fi
}

failed=0
for name in "${targets[@]}"; do
    corpus="$fz/corpus/$name"
    findings="$fz/findings/$name"
    log="$fz/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    mapfile -t seeded < <(seeds "$name")
    echo "== $name ($seconds s)"
    status=0
    (cd "$fz" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$fz/bin/$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "${seeded[@]}" >"$log" 2>&1) || status=$?
    grep -E '^#[0-9]+.*(DONE|INITED)|^stat::' "$log" | sed 's/^/   /' || true
    if [ $status -ne 0 ]; then
        echo "   FAILED (exit $status): see $log and $findings/"
        failed=1
    fi
done

if [ $coverage -eq 1 ]; then
    cov="$root/build-fuzz-coverage"
    build_fuzzers "$cov" "building them with source coverage" \
        "-DCMAKE_CXX_FLAGS=-fprofile-instr-generate -fcoverage-mapping"
    for name in "${targets[@]}"; do
        profile="$cov/profiles/$name"
        rm -rf "$profile"
        mkdir -p "$profile"
        mapfile -t seeded < <(seeds "$name")
        (cd "$cov" && LLVM_PROFILE_FILE="$profile/%p.profraw" ASAN_OPTIONS=detect_leaks=0 \
            "$cov/bin/$name" -runs=0 "$fz/corpus/$name" "${seeded[@]}" >/dev/null 2>&1)
        llvm-profdata-14 merge -sparse "$profile"/*.profraw -o "$profile/merged.profdata"
        echo "== coverage of $name (lines, branches; files the target reaches)"
        # Files under src/ that the target reaches (paths may be relative: ccache).
        llvm-cov-14 report "$cov/bin/$name" -instr-profile="$profile/merged.profdata" |
            awk '$1 ~ /(^|\/)src\// && $8 - $9 > 0 {
                sub(/.*src\//, "", $1)
                printf "   %-42s lines %6s  branches %6s\n", $1, $10, $13 }'
    done
fi
exit $failed
