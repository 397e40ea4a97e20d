#!/usr/bin/env bash
# Runs the screenshot tool: every window of every language gives a picture,
# no window shows an untranslated key (the tool's exit status says so), and
# the README's pictures are made.
set -euo pipefail
tool=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$tool" "$out/shots" --docs "$out/docs" 2> >(grep -v 'does not support' >&2)
for language in FRANCAIS ENGLISH ITALIANO NEDERLANDS; do
    for window in main-window frmNewBright timeForm newTime frmHistory frmUpgrade setform frmPortErr status-sent status-failed; do
        picture=$out/shots/$language/$window.png
        [[ -s $picture ]] || { echo "FAIL: $picture is missing or empty" >&2; exit 1; }
    done
done
for picture in main-window.png send-outcome.png preview.gif; do
    [[ -s $out/docs/$picture ]] || { echo "FAIL: docs/$picture is missing or empty" >&2; exit 1; }
done
echo "every window pictured in four languages"
