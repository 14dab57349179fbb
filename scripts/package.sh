#!/usr/bin/env bash
# Builds the Debian package corvane_<version>_<arch>.deb: a Release build without tests and
# benchmarks in build-package/ (or $CORVANE_PACKAGE_DIR), packaged there by CPack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_PACKAGE_DIR:-$root/build-package}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)
ls "$build"/corvane_*.deb
