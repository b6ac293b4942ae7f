#!/usr/bin/env bash
# Installs everything, builds, and runs every test: the unit and GUI tests, the
# core tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, and
# a short run of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

echo "== build and test"
"$root/scripts/build.sh"
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)

echo "== core tests under ASan and UBSan"
san="$root/build-sanitize"
cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALDORU_SANITIZE=ON \
    -DTALDORU_GUI=OFF -DTALDORU_BENCH=OFF -DTALDORU_DATA=OFF >/dev/null
cmake --build "$san" -j2
(cd "$san" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j2)

echo "== fuzz targets"
fz="$root/build-fuzz"
cmake -S "$root" -B "$fz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DTALDORU_FUZZ=ON -DTALDORU_TESTS=OFF \
    -DTALDORU_GUI=OFF -DTALDORU_BENCH=OFF -DTALDORU_DATA=OFF >/dev/null
cmake --build "$fz" -j2
fuzz_seconds="${TALDORU_FUZZ_SECONDS:-}"
for target in "$fz"/bin/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    seconds="$fuzz_seconds"
    if [ -z "$seconds" ]; then
        # The card reader gets a minute; the other readers a shorter run.
        if [ "$name" = fuzz_cards ]; then seconds=60; else seconds=20; fi
    fi
    corpus="$fz/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
    echo "-- $name ($seconds s)"
    (cd "$fz" && "$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 \
        -print_final_stats=0 "$corpus" "${seeds[@]}" 2>&1 | tail -n 3)
    # libFuzzer exits non-zero on a crash; pipefail carries it.
done
echo "== all tests passed"
