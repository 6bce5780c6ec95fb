#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# check_docs_commands.sh VERSION MAKEFILE README [DOC...]
#
# What the README and the documents tell a newcomer to type must still work
# after a release: the Debian package's file name that the README installs
# carries the project's version (project(Tarvinel VERSION ...)), as CPack
# names it, and every `make TARGET` that the README or a document names --
# in a code span or a code block -- is a target of the Makefile.
set -uo pipefail
version=$1 makefile=$2
shift 2
readme=$1
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The package's name, as the README gives it, with the project's version.
expected="tarvinel_${version}_amd64.deb"
grep -q "build-package/$expected" "$readme" || fail "$readme does not install build-package/$expected"
for doc in "$@"; do
  while read -r name; do
    [ "$name" = "$expected" ] || fail "$doc names the package $name, not $expected"
  done < <(grep -oE 'tarvinel_[0-9][^ )`]*\.deb' "$doc")
done

# The Makefile's targets: every rule's name at the start of a line.
targets=$(grep -oE '^[A-Za-z][A-Za-z0-9_-]*:' "$makefile" | tr -d ':' | sort -u)
[ -n "$targets" ] || fail "no targets found in $makefile"
checked=0
for doc in "$@"; do
  # The code of a document: its code spans, its indented lines and the
  # lines inside its fences; in it, a command that is make, after any
  # VAR=value, at the start of a line or after &&, ; or |.
  code=$(awk '
    /^```/ { fenced = !fenced; next }
    fenced || /^    / { print; next }
    { line = $0; while (match(line, /`[^`]+`/)) { print substr(line, RSTART + 1, RLENGTH - 2); line = substr(line, RSTART + RLENGTH) } }
  ' "$doc")
  while read -r target; do
    [ -n "$target" ] || continue
    checked=$((checked + 1))
    grep -qx -- "$target" <<<"$targets" || fail "$doc names 'make $target', which $makefile does not have"
  done < <(sed -E 's/(&&|;|\|)/\n/g' <<<"$code" |
    sed -E 's/^[[:space:]]*([$] +)?([A-Z_][A-Z0-9_]*=[^ ]* +)*//' |
    grep -oE '^make +[a-z][a-z0-9-]*' | sed -E 's/^make +//')
done
[ $checked -gt 0 ] || fail "no 'make TARGET' found in $*"
echo "checked $checked make commands and the package name $expected"
exit $failed
