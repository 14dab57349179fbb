#!/usr/bin/env bash
# Configures and builds into build/ (or $CORVANE_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BUILD_DIR:-$root/build}
# Line tables only unless asked (CORVANE_LINE_TABLES=OFF for a build to step through in a
# debugger): stack traces and profiles keep their files and lines, and the build is quicker.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${CORVANE_BUILD_TYPE:-RelWithDebInfo} \
  -DCORVANE_LINE_TABLES=${CORVANE_LINE_TABLES:-ON} >/dev/null
cmake --build "$build" -j "$(nproc)"
