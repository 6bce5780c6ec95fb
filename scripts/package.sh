#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# package.sh [BUILD_DIR]   (default build-package)
#
# Builds the Debian package: a Release build of the two programs with the
# hardening flags Debian gives every package (dpkg-buildflags), installed
# under /usr by CPack's DEB generator (cmake/Packaging.cmake). Prints the
# path of the .deb as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

# Stack protector, _FORTIFY_SOURCE, read-only relocations and immediate
# binding, as in Debian's own builds. Read at the first configuration of the
# build folder only.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

# TARVINEL_WERROR=ON (as CI sets it) makes the Release build's warnings
# errors too: -O3 sees what the tests' build does not.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DTARVINEL_TESTS=OFF \
  -DTARVINEL_WERROR="${TARVINEL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j2
rm -f "$build"/tarvinel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/tarvinel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
  echo "package.sh: expected one tarvinel_*.deb in $build" >&2
  exit 1
}
echo "${debs[0]}"
