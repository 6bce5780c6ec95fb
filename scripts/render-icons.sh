#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Renders the icon's PNG sizes for the hicolor theme from its SVG drawings
# with rsvg-convert (Debian's librsvg2-bin). The PNGs are committed, so that
# neither the build nor the package needs an SVG renderer; run this again
# after changing a drawing, look at the results, and commit them.
#   16 px        from data/icons/src/<id>-16.svg, drawn on the 16-pixel grid
#   22 px and up from the scalable icon
set -euo pipefail
cd "$(dirname "$0")/.."
id=io.github.tarvinel.Tarvinel
icons=data/icons/hicolor
command -v rsvg-convert >/dev/null || {
  echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2
  exit 1
}
for size in 16 22 24 32 48 64 128 256; do
  source=$icons/scalable/apps/$id.svg
  [ "$size" -eq 16 ] && source=data/icons/src/$id-16.svg
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" "$source" --output "$icons/${size}x${size}/apps/$id.png"
done
echo "Rendered $(ls "$icons"/*x*/apps/$id.png | wc -l) PNGs under $icons"
