#!/usr/bin/env bash
# scripts/setup.sh fetching the npm packages of package-lock.json with curl:
# each case runs the set-up in a scratch copy of the scripts against a tarball
# made here, addressed by file:// URL, and checks what it left behind.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The package: one file in the usual "package/" folder of an npm tarball.
mkdir -p "$scratch/pkg/package" "$scratch/registry/demo-data/-"
echo '{"name":"demo-data","version":"1.2.3"}' >"$scratch/pkg/package/package.json"
tarball="$scratch/registry/demo-data/-/demo-data-1.2.3.tgz"
tar -czf "$tarball" -C "$scratch/pkg" package
# An npm integrity string: "sha512-" and the base64 of the binary digest.
integrity_of() {
    printf '%b' "$(sha512sum | cut -d' ' -f1 | sed 's/../\\x&/g')" | base64 -w0 | sed 's/^/sha512-/'
}
good=$(integrity_of <"$tarball")
bad=$(printf 'something else' | integrity_of)

failures=0
# run_case NAME RESOLVED INTEGRITY EXPECTED_STATUS EXPECTED_TEXT [EXTRA]
# EXTRA: more packages of the lock, after demo-data's entry.
run_case() {
    local name=$1 resolved=$2 integrity=$3 want_status=$4 want_text=$5 extra=${6:-}
    local repo="$scratch/$name"
    mkdir -p "$repo/scripts"
    cp "$source_root"/scripts/{setup.sh,common.sh,npmlock.cmake} "$repo/scripts/"
    echo bash >"$repo/scripts/apt-packages.txt" # installed everywhere: nothing to install
    local resolved_line=""
    [ -n "$resolved" ] && resolved_line="\"resolved\": \"$resolved\","
    cat >"$repo/package-lock.json" <<LOCK
{ "name": "demo", "lockfileVersion": 3, "packages": {
    "": { "name": "demo", "dependencies": { "demo-data": "1.2.3" } },
    "node_modules/demo-data": { "version": "1.2.3", $resolved_line "integrity": "$integrity" }$extra } }
LOCK
    local status=0 output
    output=$(cd "$repo" && HOME="$repo" NPM_CONFIG_GLOBALCONFIG=/dev/null TALDORU_FETCH=curl \
        TALDORU_BUILD_DIR="$repo/build" npm_config_registry="file://$scratch/registry/" \
        bash scripts/setup.sh 2>&1) || status=$?
    local ok=1
    [ "$status" -eq "$want_status" ] || ok=0
    grep -qF -- "$want_text" <<<"$output" || ok=0
    if [ "$want_status" -eq 0 ]; then
        [ -f "$repo/node_modules/demo-data/package.json" ] || ok=0
        # A second run finds everything in place and says nothing.
        local again
        again=$(cd "$repo" && HOME="$repo" TALDORU_FETCH=curl TALDORU_BUILD_DIR="$repo/build" \
            bash scripts/setup.sh 2>&1) || ok=0
        [ -z "$again" ] || ok=0
    else
        [ ! -e "$repo/node_modules/demo-data" ] || ok=0
        ls "$repo"/node_modules/.fetch.* >/dev/null 2>&1 && ok=0
    fi
    if [ "$ok" -eq 1 ]; then
        echo "ok   $name"
    else
        echo "FAIL $name (status $status, expected $want_status and \"$want_text\"):"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

run_case from-resolved "file://$tarball" "$good" 0 "fetching data sources (demo-data 1.2.3)... done"
run_case from-registry "" "$good" 0 "fetching data sources (demo-data 1.2.3)... done"
# A package's own dependency is code nothing runs: it is not fetched (its
# address would fail).
run_case dependency-left-out "file://$tarball" "$good" 0 "fetching data sources (demo-data 1.2.3)... done" \
    ', "node_modules/demo-code": { "version": "9.9.9", "resolved": "file:///nowhere/demo-code.tgz", "integrity": "sha512-AAAA" }'
run_case hash-mismatch "file://$tarball" "$bad" 1 "does not match the integrity hash in package-lock.json"
run_case no-sha512 "file://$tarball" "sha1-AAAA" 1 "no sha512 integrity hash"
run_case not-found "file://$scratch/registry/missing.tgz" "$good" 1 \
    "The set-up needs network access to the package registries"
[ "$failures" -eq 0 ]
