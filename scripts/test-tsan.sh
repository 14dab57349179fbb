#!/usr/bin/env bash
# Builds the tests of the threaded code with ThreadSanitizer (into build-tsan/, or
# $CORVANE_TSAN_DIR) and runs them with several threads forced: the influence grid
# (test_analysis), the picture's bands and the PNG writer's bands (test_raster, test_map), the
# reports read side by side and the thread pool (test_load, test_base). Only these programs are
# built, so the build stays small and incremental. Nothing of ours is suppressed (scripts/tsan.supp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_TSAN_DIR:-$root/build-tsan}
# -O1 and line tables: ThreadSanitizer's reports need no more, and the build is a third quicker.
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCORVANE_TSAN=ON -DCORVANE_BUILD_BENCH=OFF -DCORVANE_LINE_TABLES=ON >/dev/null
targets=(test_base test_model test_analysis test_load test_raster test_map)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
# Four threads even on a machine of one or two cores, where the work would stay on one thread.
# The other test programs are not built here and show as placeholders.
CORVANE_THREADS=4 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp" QT_QPA_PLATFORM=offscreen \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -E '_NOT_BUILT$'
