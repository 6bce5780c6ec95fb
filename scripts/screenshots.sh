#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots of the README and the user's guide: the window
# under Xvfb, one picture five minutes into a furrow irrigation, and one at
# 53 minutes, during the recession, beside a border strip on the same soil
# kept for comparison.
# Needs xvfb, xdotool and imagemagick (apt-get install xvfb xdotool imagemagick).
set -euo pipefail
build=${1:-build}
out=${2:-docs}
display=:97
Xvfb $display -screen 0 1280x860x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
# The server takes a moment to accept clients.
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.2
done
LC_NUMERIC=pt_BR.UTF-8 "$build/src/app/tarvinel" &
app=$!
trap 'kill $app 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  win=$(xdotool search --name '^Tarvinel$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.2
done
xdotool windowmove "$win" 0 0
sleep 0.5
# A click at (x, y) in the window.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.2; }
iniciar() { click 57 77; }            # INICIAR, at (8, 65), 98 x 25
parar() { click 159 77; }             # PARAR, at (117, 65), 84 x 25
nova() { click 264 76; }              # NOVA SIMULAÇÃO, at (208, 64), 113 x 25
faixa() { click 75 120; }             # Faixa, at (65, 108)
sulco() { click 73 151; }             # Sulco, at (63, 139)
fixar() { click 104 467; }            # FIXAR PARA COMPARAR, at (8, 455), 193 x 25
speed() { click 128 429; xdotool key ctrl+a type "$1"; sleep 0.2; }  # the box of v, at (72, 419)

# Twenty ticks a second, each five seconds of irrigation at v = 100.
iniciar
sleep 3     # about 5 minutes in: the front advancing down the run
import -window "$win" "$out/window-inflow.png"

# The border strip on the same soil, run to its end ten times as fast and
# kept; then the furrow again, at the normal speed.
parar
faixa
speed 1000
nova
iniciar
sleep 5
fixar
speed 100
sulco
nova
iniciar
sleep 31.2  # about 53 minutes in: the recession running down the run
import -window "$win" "$out/window-recession.png"
