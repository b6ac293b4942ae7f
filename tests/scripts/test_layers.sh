#!/usr/bin/env bash
# The folders of src/ include one another only downwards, in the order of
# docs/architecture.md: a file may include its own folder and the folders
# before it in `layers`. Checked on the real tree, and on a scratch tree with
# one include running up, which must be found.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
layers=(common lesson platform resources window fonts strokes display study app)

declare -A rank
for i in "${!layers[@]}"; do
    rank[${layers[$i]}]=$i
done

# Prints "file: includes folder/header" for each include that runs up, or
# that comes from or goes to a folder missing in `layers`.
upward_includes() {
    local src=$1 file header folder target
    # grep prints "path:#include "folder/header"" for every include of a folder.
    while IFS=: read -r file header; do
        file=${file#"$src"/}
        folder=${file%%/*}
        header=${header#*\"}
        header=${header%%\"*}
        target=${header%%/*}
        if [ -z "${rank[$folder]:-}" ] || [ -z "${rank[$target]:-}" ] ||
            [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
            echo "$file: includes $header"
        fi
    done < <(grep -rH --include='*.h' --include='*.cpp' '^#include "[a-z]*/' "$src" | sort)
}

failures=0
found=$(upward_includes "$source_root/src")
if [ -n "$found" ]; then
    echo "FAIL includes running up the layers:"
    while IFS= read -r line; do echo "    $line"; done <<<"$found"
    failures=$((failures + 1))
else
    echo "ok   src/ includes only downwards"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/fonts" "$scratch/app"
printf '#include "common/file.h"\n#include "app/searchpath.h"\n' >"$scratch/fonts/reader.h"
printf '#include "fonts/reader.h"\n' >"$scratch/app/user.cpp"
found=$(upward_includes "$scratch")
if [ "$found" = "fonts/reader.h: includes app/searchpath.h" ]; then
    echo "ok   an include running up is found"
else
    echo "FAIL the scratch tree's upward include: got \"$found\""
    failures=$((failures + 1))
fi
exit $((failures > 0))
