#!/usr/bin/env bash
# deb_package_test.sh <build-dir> <version> <application-id>
# Makes the Debian package from the build tree (into a temporary folder, so nothing in the
# build tree changes) and checks its name, its files, its control fields and lintian's verdict.
set -euo pipefail
build=$1
version=$2
app_id=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$out/cpack.log")"
deb=$out/tavix_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$out")"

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

lintian --fail-on error --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$out/lintian.log")"
cat "$out/lintian.log"
echo "$(basename "$deb"): files, control fields and lintian check out"
