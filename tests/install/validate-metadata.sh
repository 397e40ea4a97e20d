#!/usr/bin/env bash
# The desktop entry and the AppStream file, checked by their validators when
# they are installed (desktop-file-utils, appstream); skipped otherwise.
set -euo pipefail
desktop=$1
metainfo=$2
skip=77
missing=()
command -v desktop-file-validate >/dev/null || missing+=(desktop-file-validate)
command -v appstreamcli >/dev/null || missing+=(appstreamcli)
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "skipped: ${missing[*]} not installed (scripts/setup --test installs them)"
    exit $skip
fi
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
