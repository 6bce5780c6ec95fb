#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ source of the repository is formatted as the
# .clang-format says, with Clang 14's clang-format, and that every source
# file carries its SPDX licence line; lists the files that do not and fails. `clang-format -i FILE` mends one.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format-14}
command -v "$tool" >/dev/null || tool=clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
bad=()
for f in "${files[@]}"; do
  if ! "$tool" --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format says (clang-format -i FILE mends one):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"

# Every source file names its licence in its first lines.
mapfile -t sources < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.sh' 'CMakeLists.txt' '*.cmake' .ci/run Makefile)
unlicensed=()
for f in "${sources[@]}"; do
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$f")
done
if [ ${#unlicensed[@]} -gt 0 ]; then
  echo "No SPDX-License-Identifier line in the first three lines:"
  printf '  %s\n' "${unlicensed[@]}"
  exit 1
fi
echo "${#sources[@]} source files name their licence"
