#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it, and names
# the files; `clang-format -i <file>` puts one right.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
# One clang-format per file, as many at once as there are cores; each prints its file when it
# differs.
mapfile -t unformatted < <(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -P "$(nproc)" -n 1 sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || printf "%s\n" "$1"' _ |
  sort)
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "Not formatted as .clang-format says (${#unformatted[@]} files):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "Formatting: every C++ file as .clang-format says."
