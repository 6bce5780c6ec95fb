#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the window, in the number format of the user's regional settings:
# the default texts are written with its decimal mark.
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/src/app/tarvinel" ]; then
  echo "The window is not built yet: $build/src/app/tarvinel is missing." >&2
  exit 1
fi
exec "$build/src/app/tarvinel" "${@:2}"
