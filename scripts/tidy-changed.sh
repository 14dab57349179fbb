#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy, every finding an error) on the C++ files changed
# since the branch left origin/main (or a local main), or since $CORVANE_TIDY_BASE when set.
# On main itself, or where neither is known, that is the last commit; in a clone of one commit
# only, whose parent is not there, every file of it. A changed header brings its .cpp. Uses the
# compile commands of build/ (or $CORVANE_BUILD_DIR), configuring it when needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BUILD_DIR:-$root/build}
cd "$root"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${CORVANE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi

base=${CORVANE_TIDY_BASE:-}
for main in origin/main main; do
  if [ -z "$base" ] && git rev-parse -q --verify "$main" >/dev/null; then
    base=$(git merge-base HEAD "$main" || true)
  fi
done
if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
  base=$(git rev-parse -q --verify 'HEAD~1' || true)
fi
if [ -n "$base" ]; then
  changed=$(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
  echo "clang-tidy: the files changed since $(git rev-parse --short "$base")"
else
  changed=$(git ls-files -- '*.cpp' '*.h')
  echo "clang-tidy: no parent commit here, every file"
fi

# The .cpp files to check: those changed, and the one beside each changed header; only those the
# build compiles (compile_commands.json names them by full path).
files=()
declare -A seen=()
for f in $changed; do
  case "$f" in *.h) f=${f%.h}.cpp ;; esac
  [ -f "$f" ] || continue
  [ -n "${seen[$f]:-}" ] && continue
  seen[$f]=1
  grep -qF "\"file\": \"$root/$f\"" "$build/compile_commands.json" && files+=("$f")
done
if [ ${#files[@]} -eq 0 ]; then
  echo "clang-tidy: no compiled C++ file changed"
  exit 0
fi
# Each file's count of the compiler's warnings it did not show is left out.
status=0
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>&1 |
  { grep -v -E '^[0-9]+ warnings? generated\.$' || true; } || status=$?
if [ "$status" -ne 0 ]; then
  echo "clang-tidy: findings above"
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
