#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates the locales the tests run under when this machine lacks them:
# pt_BR.UTF-8, the users' own (a decimal comma that reaches the C library),
# and en_US.UTF-8 (a decimal point). Debian's package `locales` holds
# locale-gen; scripts/install-deps.sh installs it. Uses sudo when not root.
set -euo pipefail
wanted=(pt_BR.UTF-8 en_US.UTF-8)
have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
missing=()
for l in "${wanted[@]}"; do
  key=$(echo "$l" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  grep -qx "$key" <<<"$have" || missing+=("$l")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Generating the locales ${missing[*]}"
for l in "${missing[@]}"; do
  $sudo sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
  grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
done
$sudo locale-gen >/dev/null
