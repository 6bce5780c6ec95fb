#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs from Debian's packages whatever the build, the tests and the window
# need and this machine lacks. Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libxkbcommon-dev
  qt6-translations-l10n nlohmann-json3-dev
  libgtest-dev googletest libbenchmark-dev
  libboost-math-dev
  libclang-rt-14-dev
  fonts-wine fonts-dejavu-core
  locales
  desktop-file-utils appstream man-db libxml2-utils shared-mime-info
  poppler-utils
)
# libxkbcommon-dev lets Qt's CMake package find XKB, about which every
# configure warns without it; qt6-translations-l10n holds Qt's own texts in
# Brazilian Portuguese (the buttons of its dialogs), which the window loads.
# libboost-math-dev holds Boost.Math's root finders (TOMS 748), header-only:
# the water balance's volume balance and Manning's normal depth use them at
# build time, and the program needs nothing of Boost at run time.
# libclang-rt-14-dev brings LLVM's FuzzedDataProvider.h, with which the
# tests replay the fuzz corpora. nlohmann-json3-dev reads and writes the
# lesson files.
# With --extra, also what CI needs beyond the build: Clang 14 for the
# fuzzers (its runtime libraries, libFuzzer and the sanitizers, are above)
# and its clang-format for the format check.
extra_packages=(clang-14 clang-format-14)
# With --package, what building, checking and trying the Debian package
# needs: dpkg-shlibdeps (dpkg-dev) and file for CPack, lintian, and a
# virtual display to open the installed window.
package_packages=(dpkg-dev file lintian xvfb xauth)
for group in "$@"; do
  case "$group" in
    --extra) packages+=("${extra_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    *)
      echo "install-deps.sh: unknown group '$group' (--extra, --package)" >&2
      exit 2
      ;;
  esac
done
if [ "${TARVINEL_EXTRA_PACKAGES:-}" != "" ]; then
  # shellcheck disable=SC2206
  packages+=(${TARVINEL_EXTRA_PACKAGES})
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing from Debian: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
