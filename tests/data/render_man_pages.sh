#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# render_man_pages.sh PAGE...
#
# Each manual page renders without a warning from groff (-ww, every
# warning) and from man -l, and no line of the 80-column rendering is
# wider than 80 columns. Exits 77 (skipped) when groff or man is missing
# (Debian's groff-base and man-db).
set -uo pipefail
command -v groff >/dev/null && command -v man >/dev/null || {
  echo "groff or man is not installed (groff-base, man-db): not run"
  exit 77
}
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0
for page in "$@"; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "FAIL: groff warns about $page:" >&2
    echo "$warnings" >&2
    failed=1
  fi
  errors=$(man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$errors" ]; then
    echo "FAIL: man -l warns about $page:" >&2
    echo "$errors" >&2
    failed=1
  fi
  rendered=$(man -l "$page" 2>/dev/null)
  if [ -z "$rendered" ]; then
    echo "FAIL: man -l renders $page as nothing" >&2
    failed=1
  fi
  # Characters, not bytes: bash counts them under a UTF-8 locale.
  wide=""
  while IFS= read -r line; do
    [ ${#line} -gt 80 ] && wide+="$line"$'\n'
  done <<<"$rendered"
  if [ -n "$wide" ]; then
    echo "FAIL: lines of $page wider than 80 columns:" >&2
    echo "$wide" >&2
    failed=1
  fi
done
exit $failed
