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
  libboost-math-dev libeigen3-dev libtbb-dev libgsl-dev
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
# build time, and the program needs nothing of Boost at run time; its
# Brent minimiser searches the Kostiakov-Lewis fit's exponent.
# libeigen3-dev holds Eigen, header-only too: the LU decomposition that
# solves the fits' Gauss-Newton steps.
# libtbb-dev is oneTBB, whose parallel_for computes the operations map's
# events on every core; the program needs its libtbb12 at run time
# (dpkg-shlibdeps finds it for the package).
# libgsl-dev holds GSL's nonlinear least squares (multifit_nlinear), with
# which the infiltration is fitted to an observed advance; the program needs
# its shared library (libgsl27) at run time.
# libclang-rt-14-dev brings LLVM's FuzzedDataProvider.h, with which the
# tests replay the fuzz corpora. nlohmann-json3-dev reads and writes the
# lesson files.
# With --extra, also what CI needs beyond the build: Clang 14 for the
# fuzzers (its runtime libraries, libFuzzer and the sanitizers, are above)
# and its clang-format for the format check.
extra_packages=(clang-14 clang-format-14)
# With --package, what building the Debian package needs: dpkg-shlibdeps
# (dpkg-dev) and file for CPack.
package_packages=(dpkg-dev file)
# With --package-check, also what checking and trying it needs: lintian,
# and a virtual display to open the installed window.
package_check_packages=(lintian xvfb xauth)
for group in "$@"; do
  case "$group" in
    --extra) packages+=("${extra_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --package-check) packages+=("${package_packages[@]}" "${package_check_packages[@]}") ;;
    *)
      echo "install-deps.sh: unknown group '$group' (--extra, --package, --package-check)" >&2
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

# sudo drops the caller's environment, so DEBIAN_FRONTEND goes through sudo
# itself (env works the same for root, without sudo). apt-get's own output
# goes to a log that is shown only when a step fails.
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o Dpkg::Use-Pty=0)
log=$(mktemp "${TMPDIR:-/tmp}/tarvinel-install-deps.XXXXXX")
trap 'rm -f "$log"' EXIT
run() {
  if ! "$@" >>"$log" 2>&1; then
    echo "install-deps.sh: failed: $*" >&2
    cat "$log" >&2
    exit 1
  fi
}
echo "Installing from Debian: ${missing[*]}"
run "${apt[@]}" update
run "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
echo "Installed."
