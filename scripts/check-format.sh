#!/usr/bin/env bash
# Fails when a C++ file git knows differs from what clang-format (the repo's .clang-format)
# makes of it; `clang-format -i FILE` mends one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "Formatting: every C++ file as clang-format lays it out"
