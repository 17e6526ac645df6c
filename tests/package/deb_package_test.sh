#!/usr/bin/env bash
# deb_package_test.sh <build-dir> <version> <application-id>
# Makes the Debian packages from the build tree (into a temporary folder, so nothing in the
# build tree changes) and checks the program's package (its name, files and control fields, the
# program's hardening) and its debug-symbol package (the program's symbols under its build id),
# and lintian's verdict on both.
set -euo pipefail
build=$1
version=$2
app_id=$3
source "$(dirname "$0")/check.sh"
out=$scratch

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$out/cpack.log")"
deb=$out/tavix_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$out")"
ddeb=$out/tavix-dbgsym_${version}_$(dpkg --print-architecture).ddeb
[[ -f $ddeb ]] || fail "no $(basename "$ddeb"); cpack made: $(ls "$out")"

expected_files=(
  ./usr/bin/tavix
  "./usr/share/applications/$app_id.desktop"
  ./usr/share/doc/tavix/changelog.gz
  ./usr/share/doc/tavix/copyright
  ./usr/share/man/man1/tavix.1.gz
  "./usr/share/metainfo/$app_id.metainfo.xml"
)
for size in 16 22 24 32 48 64 128 256; do
  expected_files+=("./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
expected_files+=("./usr/share/icons/hicolor/scalable/apps/$app_id.svg")
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
diff <(printf '%s\n' "${expected_files[@]}" | sort) <(echo "$files") >&2 ||
  fail "the package's files differ from the expected list (< expected, > packaged)"
owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
[[ $owners == root/root ]] || fail "files owned by $owners"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tavix ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version)"
[[ -n $(field Section) ]] || fail "no Section"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Computed from the program: the web engine's and the toolkit's libraries, with versions.
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libbrotli1 libc6; do
  [[ $(field Depends) =~ (^|, )$library\ \(\>=\ [^\)]+\) ]] ||
    fail "Depends lacks $library: $(field Depends)"
done
[[ $(field Description | wc -l) -gt 1 ]] || fail "no extended description"

# The program is built with Debian's hardening flags. Debian 12's C start files carry no
# control-flow-protection mark, so no program linked there can have one: that check is left out.
root=$out/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/tavix
report=$(hardening-check --nocfprotection "$program") || fail "$report"
[[ $(file -b "$program") == *", stripped"* ]] || fail "the program is not stripped"

# Its symbols are in the debug-symbol package, under its build id, where debuggers look.
build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: //p')
[[ -n $build_id ]] || fail "the program has no build id"
debug_file=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
ddeb_files=$(dpkg-deb -c "$ddeb" | awk '$1 ~ /^-/ { print $6 }')
[[ $ddeb_files == "$debug_file" ]] || fail "the debug package holds $ddeb_files, not $debug_file"
dpkg-deb -x "$ddeb" "$root"
readelf -n "$root/$debug_file" 2>/dev/null | grep -q "Build ID: $build_id" ||
  fail "$debug_file: another build id"
readelf -S "$root/$debug_file" 2>/dev/null | grep -q '\.debug_info' ||
  fail "$debug_file holds no debug information"
ddeb_field() { dpkg-deb -f "$ddeb" "$1"; }
[[ $(ddeb_field Package) == tavix-dbgsym ]] || fail "debug package: Package: $(ddeb_field Package)"
[[ $(ddeb_field Depends) == "tavix (= $version)" ]] ||
  fail "debug package: Depends: $(ddeb_field Depends)"

for package in "$deb" "$ddeb"; do
  lintian --fail-on error --tag-display-limit 0 "$package" >"$out/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$out/lintian.log")"
  cat "$out/lintian.log"
done
echo "$(basename "$deb"), $(basename "$ddeb"): files, control fields, hardening, symbols" \
  "and lintian check out"
