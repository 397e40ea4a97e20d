#!/usr/bin/env bash
# Runs a cross-built Qt test program under Wine:
#
#   tests/support/wine-test.sh PROGRAM.exe [ARGS...]
#
# Wine loses what QtTest writes to a pipe, so the program writes its log to
# a file, which is printed once it has ended; its exit status is kept.
#
# Wine 8 at times leaves a program that has run all its tests and returned
# from main unended: its last thread waits in Wine's process exit, after
# every DLL has been unloaded. Once the log says the run has finished, the
# program gets a while to end; then it is ended and its status is the
# number of failed tests the log counts, as QtTest's own would be. The
# wrapper says so, so a hang in the program's own code is not hidden: that
# would leave the log unfinished, and CTest's timeout fails the test.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
log=$(mktemp --suffix=.txt)
trap 'rm -f "$log"' EXIT
grace=${CROSS_WINE_EXIT_GRACE:-20}

"$root/scripts/wine" "$@" -o "$log,txt" &
program=$!
finishedAt=
while kill -0 "$program" 2>/dev/null; do
    if [[ -z $finishedAt ]] && grep -q '^\*\*\*\*\*\*\*\*\* Finished testing of ' "$log" 2>/dev/null; then
        finishedAt=$SECONDS
    fi
    if [[ -n $finishedAt ]] && ((SECONDS - finishedAt >= grace)); then
        kill "$program" 2>/dev/null
        wait "$program" 2>/dev/null
        cat "$log"
        failed=$(sed -n 's/^Totals: [0-9]* passed, \([0-9]*\) failed.*/\1/p' "$log" | tail -n 1)
        echo "wine-test: the program had finished its tests but had not ended ${grace} s later; ended it"
        exit $((failed > 127 ? 127 : ${failed:-1}))
    fi
    sleep 0.5
done
wait "$program"
status=$?
cat "$log"
exit $status
