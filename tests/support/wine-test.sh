#!/usr/bin/env bash
# Runs a cross-built Qt test program under Wine:
#
#   tests/support/wine-test.sh PROGRAM.exe [ARGS...]
#
# Wine loses what QtTest writes to a pipe, so the program writes its log to
# a file, which is printed once it has ended; its exit status is kept.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
log=$(mktemp --suffix=.txt)
trap 'rm -f "$log"' EXIT
"$root/scripts/wine" "$@" -o "$log,txt"
status=$?
cat "$log"
exit $status
