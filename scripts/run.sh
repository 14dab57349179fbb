#!/usr/bin/env bash
# Sets up, builds and starts Corvane.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${CORVANE_BUILD_DIR:-$root/build}
exec "$build/app/corvane" "$@"
