#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# validate_mime_data.sh MIME_XML DESKTOP_FILE LESSON
#
# The lesson files' MIME type as the desktop reads it: the XML is well
# formed, update-mime-database builds a database from it in a private
# folder, that database knows application/x-tarvinel-lesson with its glob
# *.tarvinel, and the desktop entry names the type and passes the file (%f).
# LESSON is an example lesson, whose name the glob must match. Exits 77
# (skipped) when xmllint or update-mime-database is not installed.
set -uo pipefail
xml=$1 desktop=$2 lesson=$3
type=application/x-tarvinel-lesson
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
command -v xmllint >/dev/null || { echo "xmllint is not installed (libxml2-utils): not run"; exit 77; }
command -v update-mime-database >/dev/null ||
  { echo "update-mime-database is not installed (shared-mime-info): not run"; exit 77; }

xmllint --noout "$xml" || fail "the MIME XML is not well formed"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$xml" "$scratch/mime/packages/tarvinel.xml"
update-mime-database "$scratch/mime" || fail "update-mime-database refused the XML"
grep -q "^$type:\*\.tarvinel$" "$scratch/mime/globs" || fail "the database has no glob *.tarvinel for $type"
[ -f "$scratch/mime/application/x-tarvinel-lesson.xml" ] || fail "the database has no entry for $type"
case "$(basename "$lesson")" in
  *.tarvinel) ;;
  *) fail "the example lesson $lesson is not named *.tarvinel" ;;
esac
grep -q '"format": "tarvinel-lesson"' "$lesson" || fail "the example lesson does not carry the format the magic matches"

grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry's MimeType is not $type"
grep -Eqx "Exec=tarvinel %f" "$desktop" || fail "the desktop entry does not pass the file (%f)"
exit $failed
