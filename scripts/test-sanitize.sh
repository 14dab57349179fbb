#!/usr/bin/env bash
# Builds every test program with AddressSanitizer and UndefinedBehaviorSanitizer (into
# build-sanitize/, or $CORVANE_SANITIZE_DIR) and runs them all, the widget ones on Qt's
# offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_SANITIZE_DIR:-$root/build-sanitize}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF -DCORVANE_LINE_TABLES=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
# The system libraries' own leaks are left out (scripts/lsan.supp).
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
