#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and GUI tests,
# all of them once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of each fuzz target. One line per phase and per test program;
# the full output only of what failed. Logs: build*/build.log, build*/ctest.log,
# build-fuzz/fuzz_*.log. TALDORU_FUZZ_SECONDS sets every fuzz target's run time.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
root=$taldoru_root
build=$taldoru_build
san="$root/build-sanitize"
fz="$root/build-fuzz"
start=$SECONDS

"$root/scripts/setup.sh"

total_passed=0
total_failed=0
total_skipped=0
failed_parts=()

finish() {
    local took
    took=$(taldoru_duration $((SECONDS - start)))
    if [ "$total_failed" -eq 0 ] && [ ${#failed_parts[@]} -eq 0 ]; then
        echo "all tests passed ($took)"
    else
        echo "FAILED: ${failed_parts[*]} ($took)"
    fi
    local skipped_note=""
    [ "$total_skipped" -eq 0 ] || skipped_note=", $total_skipped skipped"
    echo "total: $total_passed passed, $total_failed failed$skipped_note"
    [ "$total_failed" -eq 0 ] && [ ${#failed_parts[@]} -eq 0 ]
}

# A build that fails ends the run: nothing after it could be tested.
build_or_stop() {
    if ! taldoru_build_tree "$@"; then
        failed_parts+=("the build of $(taldoru_shown_path "$1")")
        finish || exit 1
    fi
}

# run_ctest DIR LABEL [VAR=VALUE...]: the tests of build tree DIR, two at a time.
run_ctest() {
    local dir=$1 label=$2
    shift 2
    local listing="$dir/ctest-listing.txt" log="$dir/ctest.log" totals="$dir/ctest-totals.txt"
    (cd "$dir" && ctest -N -V) >"$listing" 2>&1 || true
    local tests programs
    tests=$(grep -c '^[0-9]*: Test command: ' "$listing" || true)
    programs=$(awk -v totals=/dev/null -f "$root/scripts/ctestsummary.awk" "$listing" /dev/null | grep -c '^  ' || true)
    echo "$label ($tests tests in $programs programs):"
    local t0=$SECONDS
    (cd "$dir" && env "$@" ctest -j2 --output-on-failure --timeout 600) >"$log" 2>&1 || true
    awk -v totals="$totals" -f "$root/scripts/ctestsummary.awk" "$listing" "$log"
    local passed failed skipped
    read -r passed failed skipped <"$totals"
    if [ "$tests" -eq 0 ]; then
        failed=1 # ran nothing: something is broken
        taldoru_show_log_tail "$log"
    fi
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failed))
    [ "$failed" -eq 0 ] || failed_parts+=("$label")
    local skipped_note=""
    [ "$skipped" -eq 0 ] || skipped_note=", $skipped skipped"
    total_skipped=$((total_skipped + skipped))
    echo "  $passed passed, $failed failed$skipped_note ($(taldoru_duration $((SECONDS - t0))), log: $(taldoru_shown_path "$log"))"
}

# run_fuzzer TARGET SECONDS: a libFuzzer run on a corpus kept in the build tree,
# seeded from fuzz/corpus/; writes its log and, as its last line, the summary.
run_fuzzer() {
    local target=$1 seconds=$2 name
    name=$(basename "$target")
    local corpus="$fz/corpus/$name" log="$fz/$name.log" seeds=()
    mkdir -p "$corpus" "$fz/artifacts"
    [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
    local rc=0
    (cd "$fz" && "$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$fz/artifacts/$name-" \
        "$corpus" "${seeds[@]}") >"$log" 2>&1 || rc=$?
    local runs rate result
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    if [ "$rc" -eq 0 ]; then
        result=ok
    else
        result="FAILED (exit $rc)"
        local artifact
        artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
        [ -n "$artifact" ] && result="$result, input: $(taldoru_shown_path "$artifact")"
    fi
    printf '  %-24s %4s s %12s runs %9s/s   %s\n' "$name" "$seconds" "${runs:-?}" "${rate:-?}" "$result" \
        >"$log.summary"
    return "$rc"
}

build_or_stop "$build" "building the program, the tests and the benchmarks"
run_ctest "$build" "unit and GUI tests" QT_QPA_PLATFORM=offscreen

# The sanitizer build takes the fonts and stroke data the main build made; its
# programs carry their sanitizer options (tests/sanitize/options.cpp).
build_or_stop "$san" "building the program and the tests with ASan and UBSan" -- \
    -DCMAKE_BUILD_TYPE=Debug -DTALDORU_SANITIZE=ON -DTALDORU_GUI=ON -DTALDORU_BENCH=OFF \
    -DTALDORU_DATA=OFF -DTALDORU_DATA_FROM="$build/share/taldoru-cht"
run_ctest "$san" "unit and GUI tests under ASan and UBSan" QT_QPA_PLATFORM=offscreen

build_or_stop "$fz" "building the fuzz targets" --target taldoru_fuzzers -- \
    -DCMAKE_CXX_COMPILER=clang++-14 -DTALDORU_FUZZ=ON -DTALDORU_TESTS=OFF -DTALDORU_GUI=OFF \
    -DTALDORU_BENCH=OFF -DTALDORU_DATA=OFF

# The card reader gets a minute, the other readers 20 s.
fuzz_seconds() {
    if [ -n "${TALDORU_FUZZ_SECONDS:-}" ]; then
        echo "$TALDORU_FUZZ_SECONDS"
    elif [ "$(basename "$1")" = fuzz_cards ]; then
        echo 60
    else
        echo 20
    fi
}

# Two targets at a time, one per core.
fuzzers=()
for target in "$fz"/bin/fuzz_*; do
    [ -x "$target" ] && fuzzers+=("$target")
done
fuzz_time=0
for target in "${fuzzers[@]}"; do
    fuzz_time=$((fuzz_time + $(fuzz_seconds "$target")))
done
echo "fuzz targets (${#fuzzers[@]}, about $(taldoru_duration $(((fuzz_time + 1) / 2)))):"
t0=$SECONDS
pids=()
for target in "${fuzzers[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n || true; done
    run_fuzzer "$target" "$(fuzz_seconds "$target")" &
    pids+=($!)
done
fuzz_passed=0
fuzz_failed=0
for i in "${!fuzzers[@]}"; do
    name=$(basename "${fuzzers[$i]}")
    if wait "${pids[$i]}"; then
        fuzz_passed=$((fuzz_passed + 1))
        cat "$fz/$name.log.summary"
    else
        fuzz_failed=$((fuzz_failed + 1))
        cat "$fz/$name.log.summary" 2>/dev/null || echo "  $name: no result"
        taldoru_show_log_tail "$fz/$name.log" 2>&1
    fi
done
total_passed=$((total_passed + fuzz_passed))
total_failed=$((total_failed + fuzz_failed))
[ "$fuzz_failed" -eq 0 ] || failed_parts+=("fuzz targets")
echo "  $fuzz_passed passed, $fuzz_failed failed ($(taldoru_duration $((SECONDS - t0))), logs: $(taldoru_shown_path "$fz")/fuzz_*.log)"

finish
