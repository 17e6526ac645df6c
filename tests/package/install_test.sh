#!/usr/bin/env bash
# install_test.sh <build-dir> <application-id> <icon_check>
# Installs the client into a temporary DESTDIR under each usual prefix and reads the result as
# a desktop does: the entry and the AppStream file pass their validators without a remark, the
# program the entry starts is there, and the icon the entry names exists at every hicolor size,
# at that size, and as a scalable image, transparent around its tile at every size.
set -euo pipefail
build=$1
app_id=$2
icon_check=$3
source "$(dirname "$0")/check.sh"

# "<width>x<height>" from a PNG's header.
png_size() {
  od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{ printf "%dx%d", $1, $2 }'
}

root=$scratch

for prefix in /usr /usr/local; do
  dest=$root/${prefix//\//_}
  DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
  share=$dest$prefix/share
  entry=$share/applications/$app_id.desktop
  metainfo=$share/metainfo/$app_id.metainfo.xml

  [[ -f $entry ]] || fail "no desktop entry under $prefix"
  # A hint too (two main categories list the client twice in a menu) is a fault.
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [[ -z $report ]] || fail "desktop-file-validate: $report"
  [[ -f $metainfo ]] || fail "no AppStream file under $prefix"
  report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
    fail "appstreamcli: $report"
  [[ $report == "✔ Validation was successful." ]] || fail "appstreamcli: $report"

  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  [[ -x $dest$prefix/bin/$exec_line ]] || fail "the entry starts '$exec_line', not installed"

  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 22 24 32 48 64 128 256; do
    file=$share/icons/hicolor/${size}x$size/apps/$icon.png
    [[ -f $file ]] || fail "no $size px icon '$icon' under $prefix"
    [[ $(png_size "$file") == "${size}x$size" ]] ||
      fail "the $size px icon is $(png_size "$file") pixels"
    "$icon_check" "$file" || fail "the $size px icon is not transparent around its tile"
  done
  scalable=$share/icons/hicolor/scalable/apps/$icon.svg
  [[ -f $scalable ]] || fail "no scalable icon '$icon' under $prefix"
  rsvg-convert --width=512 --height=512 --output="$root/scalable.png" "$scalable"
  "$icon_check" "$root/scalable.png" || fail "the scalable icon is not transparent around its tile"
done
echo "installed under /usr and /usr/local: entry, AppStream file, program and icons check out"
