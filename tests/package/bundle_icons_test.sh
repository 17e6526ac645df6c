#!/usr/bin/env bash
# bundle_icons_test.sh <icons-dir> <icon_check>
# The committed bundle icons, icon.ico and icon.icns: each holds the expected sizes, each image
# has transparent corners and an opaque centre, and each is still the vector source drawn at
# its size (after changing icon.svg, run scripts/make-bundle-icons).
set -euo pipefail
icons=$1
icon_check=$2
source "$(dirname "$0")/check.sh"
work=$scratch

check_bundle() {
  local bundle=$1 expected_sizes=$2 dir=$work/$1
  mkdir "$dir"
  case $bundle in
    *.ico) icotool --extract --output="$dir" "$icons/$bundle" ;;
    *.icns) icns2png --extract --output="$dir" "$icons/$bundle" >/dev/null ;;
  esac
  local sizes=()
  for image in "$dir"/*.png; do
    # icotool names them icon_<index>_<w>x<h>x<depth>.png, icns2png icon_<w>x<h>x<depth>.png.
    local size=${image##*_}
    size=${size%%x*}
    sizes+=("$size")
    "$icon_check" "$image" || fail "$bundle: the $size px image is not transparent around the tile"
    rsvg-convert --width="$size" --height="$size" --output="$work/drawn.png" "$icons/icon.svg"
    "$icon_check" --same "$image" "$work/drawn.png" ||
      fail "$bundle: the $size px image is not icon.svg drawn at that size;" \
        "run scripts/make-bundle-icons"
  done
  [[ $(printf '%s\n' "${sizes[@]}" | sort -n | xargs) == "$expected_sizes" ]] ||
    fail "$bundle holds the sizes ${sizes[*]}, not $expected_sizes"
}

check_bundle icon.ico "16 32 48 64 128 256"
check_bundle icon.icns "16 32 48 128 256 512"
echo "icon.ico and icon.icns: every size drawn from icon.svg, transparent around the tile"
