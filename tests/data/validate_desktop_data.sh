#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# validate_desktop_data.sh APP_ID VERSION DESKTOP_FILE METAINFO_FILE
#
# The desktop entry and the AppStream metainfo as a distribution checks
# them: desktop-file-validate (errors and warnings fail; hints are only
# shown) and appstreamcli validate --no-net. Both name the same application
# id, the entry's icon is that id, and the newest release in the metainfo is
# the project's version. Exits 77 (skipped) when neither tool is installed
# (Debian's desktop-file-utils and appstream).
set -uo pipefail
app_id=$1 version=$2 desktop=$3 metainfo=$4
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

ran=0
if command -v desktop-file-validate >/dev/null; then
  ran=1
  out=$(desktop-file-validate "$desktop" 2>&1)
  status=$?
  [ -n "$out" ] && echo "$out"
  [ $status -eq 0 ] || fail "desktop-file-validate exited with $status"
  grep -Eq ": (error|warning):" <<<"$out" && fail "desktop-file-validate reports errors or warnings"
else
  echo "desktop-file-validate is not installed (desktop-file-utils): not run"
fi
if command -v appstreamcli >/dev/null; then
  ran=1
  appstreamcli validate --no-net --no-color "$metainfo" || fail "appstreamcli validate --no-net failed"
else
  echo "appstreamcli is not installed (appstream): not run"
fi
[ $ran -eq 1 ] || exit 77

[ "$(basename "$desktop")" = "$app_id.desktop" ] || fail "the desktop file is not named $app_id.desktop"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d '"' -f 2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', the project's version $version"
exit $failed
