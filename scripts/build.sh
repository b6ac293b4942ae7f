#!/usr/bin/env bash
# Configures and builds everything into build/ (two jobs: the machines are
# small). Options are passed to CMake; the output goes to build/build.log.
set -euo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
taldoru_build_tree "$taldoru_build" "building everything into $(taldoru_shown_path "$taldoru_build")/" -- "$@"
