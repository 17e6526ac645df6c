# What the package checks share, sourced by each: `fail` ends the check with its reason, and
# `scratch` is a folder of the check's own, removed when it ends.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
