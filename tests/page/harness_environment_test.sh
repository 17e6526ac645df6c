#!/usr/bin/env bash
# The page test program starts however it is started: under a Wayland backend chosen in the
# calling shell, and with its standard input and output closed. Whether it runs or fails to
# start, it leaves no folder of its own behind.
#   harness_environment_test.sh <tavix_page_tests>
set -uo pipefail
tests="$1"
one_test='HarnessTest.AlertsAreKeptInOrderAndScriptErrorsReported'
temporary="$(mktemp -d)"
trap 'rm -rf "$temporary"' EXIT
failed=0

left_behind() {
  if [ -n "$(ls -A "$temporary")" ]; then
    echo "$1: left behind: $(ls -A "$temporary")" >&2
    failed=1
  fi
}

if ! TMPDIR="$temporary" GDK_BACKEND=wayland "$tests" --gtest_filter="$one_test" >/dev/null; then
  echo "GDK_BACKEND=wayland: the test did not pass" >&2
  failed=1
fi
left_behind "GDK_BACKEND=wayland"

if ! TMPDIR="$temporary" "$tests" --gtest_filter="$one_test" <&- >&-; then
  echo "standard input and output closed: the test did not pass" >&2
  failed=1
fi
left_behind "standard input and output closed"

# No X server to be had: the start fails, and says so.
if TMPDIR="$temporary" PATH=/nonexistent "$tests" --gtest_filter="$one_test" >/dev/null 2>&1; then
  echo "without Xvfb: the program passed" >&2
  failed=1
fi
left_behind "a failed start"

exit "$failed"
