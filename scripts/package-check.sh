#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# package-check.sh [BUILD_DIR]   (default build-package)
#
# What a distribution does with the package before shipping it: builds it
# (scripts/package.sh), checks it with lintian (no error and no warning),
# installs it with dpkg -i (apt-get -f install for what it depends on), runs
# the installed programs -- tarvinel-batch --version, the lesson of docs/batch.md,
# tarvinel --version without a display, the window under a virtual display
# -- validates the installed desktop entry and metainfo, and removes the
# package again, also when a step fails. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

step() { printf '\n== %s\n' "$*"; }
fail() {
  echo "package-check: $*" >&2
  exit 1
}

step "Building the package"
deb=$(scripts/package.sh "$build" | tail -n 1)
version=$(dpkg-deb --field "$deb" Version)
printf '%s: %s bytes (%s KiB installed), %s\n' "$deb" "$(stat -c %s "$deb")" \
  "$(dpkg-deb --field "$deb" Installed-Size)" "$(dpkg-deb --field "$deb" Architecture)"
echo "Depends: $(dpkg-deb --field "$deb" Depends)"

step "lintian"
# Every tag down to the pedantic ones is shown; errors and warnings fail.
# lintian warns when run as root, as CI does; that is not about the package.
lintian --info --pedantic --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2) ||
  fail "lintian reports errors or warnings"
echo "lintian: no errors, no warnings"

step "Installing with dpkg -i"
remove() {
  if dpkg-query -W -f='${Status}' tarvinel 2>/dev/null | grep -q "install ok installed"; then
    step "Removing the package"
    $sudo dpkg --remove tarvinel
  fi
}
trap remove EXIT
if ! $sudo dpkg -i "$deb"; then
  # dpkg leaves the package unconfigured when something it depends on is
  # missing; apt-get installs that and finishes the configuration.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -f install -y -qq -o DPkg::Lock::Timeout=300
fi
dpkg-query -W -f='${Status}\n' tarvinel | grep -q "install ok installed" || fail "the package did not install"
$sudo dpkg --verify tarvinel || fail "installed files differ from the package's checksums"

step "tarvinel-batch --version"
[ "$(command -v tarvinel-batch)" = /usr/bin/tarvinel-batch ] || fail "tarvinel-batch is not /usr/bin/tarvinel-batch"
out=$(tarvinel-batch --version)
echo "$out"
[ "$out" = "tarvinel-batch $version" ] || fail "expected 'tarvinel-batch $version'"

step "The lesson of docs/batch.md from the installed program"
lesson=/usr/share/doc/tarvinel/lesson-furrow-vs-border.txt
out=$(tarvinel-batch --decimal-separator , "$lesson")
boxes=$(grep -o '"mode":"[A-Za-z]*"\|"boxes":{[^}]*}' <<<"$out" | paste -d ' ' - -)
echo "$boxes"
expected='"boxes":{"tempo":"1","Ti":"47,5035223695729","Td":"51,2535223695729","Tr":"53,667245831087"} "mode":"Sulco"
"boxes":{"tempo":"54","Ti":"47,5035223695729","Td":"51,2535223695729","Tr":"53,667245831087"} "mode":"Sulco"
"boxes":{"tempo":"1","Ti":"28,9999999999999","Td":"38,9999999999999","Tr":"55,8889065064189"} "mode":"Faixa"
"boxes":{"tempo":"56","Ti":"28,9999999999999","Td":"38,9999999999999","Tr":"55,8889065064189"} "mode":"Faixa"'
[ "$boxes" = "$expected" ] || fail "the lesson's phase times differ from docs/batch.md's"

step "The field lesson of docs/batch.md from the installed examples"
out=$(cd /usr/share/doc/tarvinel/examples && tarvinel-batch --decimal-separator , aula-de-campo.txt)
first=$(head -n 1 <<<"$out")
echo "$first"
expected='{"fit":{"kind":"kostiakov","k":5.198051417475094,"a":0.3857514380185086,"r2":0.9886580485671667,"points":13,"VIB":null}}'
[ "$first" = "$expected" ] || fail "the field lesson's first fit differs from docs/batch.md's"
[ "$(grep -c '"fit"' <<<"$out")" = 4 ] || fail "the field lesson did not print its four fits"

step "The installed example lessons open and run to their end"
for lesson in /usr/share/tarvinel/lessons/*.tarvinel; do
  out=$(printf 'click INICIAR\nwait 1000000\nshow\n' | tarvinel-batch --lesson "$lesson")
  grep -q '"running":false' <<<"$out" || fail "$lesson did not run to its end"
  grep -q '"error"' <<<"$out" && fail "$lesson reported an error"
  echo "$lesson: ran to its end"
done
[ -f /usr/share/mime/packages/io.github.tarvinel.Tarvinel.xml ] || fail "the lesson files' MIME type is not installed"

step "tarvinel --version, with no display"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM tarvinel --version)
echo "$out"
[ "$out" = "tarvinel $version" ] || fail "expected 'tarvinel $version'"

step "The installed window opens"
# Under a virtual X display, with the platform plugins the package depends
# on: still running after five seconds means it opened and kept going.
status=0
xvfb-run -a -s "-screen 0 1400x900x24" timeout 5 tarvinel /usr/share/tarvinel/lessons/02-faixa-mesmo-solo.tarvinel ||
  status=$?
[ $status -eq 124 ] || fail "the window ended with status $status within five seconds"
echo "tarvinel ran for five seconds under Xvfb"

step "Installed manual pages, desktop entry and metainfo"
man -w tarvinel tarvinel-batch
desktop-file-validate /usr/share/applications/io.github.tarvinel.Tarvinel.desktop
appstreamcli validate --no-net --no-color /usr/share/metainfo/io.github.tarvinel.Tarvinel.metainfo.xml

remove
trap - EXIT
[ ! -e /usr/bin/tarvinel ] && [ ! -e /usr/bin/tarvinel-batch ] || fail "the programs are still there after removal"
echo
echo "package-check: $deb passed"
