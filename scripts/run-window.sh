#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the window. The layout's default texts are written with a decimal
# comma, so unless the user has chosen a numeric locale of their own the
# window starts with the Brazilian number format. The variable is handed to
# the window through env rather than exported here: bash would try the
# locale itself and warn when pt_BR is not generated, while Qt reads the
# variable on its own and needs no generated locale.
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/src/app/tarvinel" ]; then
  echo "The window is not built yet: $build/src/app/tarvinel is missing." >&2
  exit 1
fi
if [ -z "${LC_ALL:-}" ] && [ -z "${LC_NUMERIC:-}" ]; then
  exec env LC_NUMERIC=pt_BR.UTF-8 "$build/src/app/tarvinel"
fi
exec "$build/src/app/tarvinel"
