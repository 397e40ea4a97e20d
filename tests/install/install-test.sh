#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a package would, and starts
# the installed programs from there: crossctl answers, the editor starts on
# the offscreen platform, seeds the user's data folder from the prefix's
# shipped data (the guide with it) and ends on SIGTERM; the man pages are
# readable.
set -euo pipefail
build=$1
root=$(mktemp -d)
editor=
trap '[[ -n $editor ]] && kill "$editor" 2>/dev/null; rm -rf "$root"' EXIT
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

export HOME=$root/home XDG_DATA_HOME=$root/home/.local/share XDG_RUNTIME_DIR=$root/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for program in crossedit crossctl virtualsign; do
    [[ -x $prefix/bin/$program ]] || fail "$program is not installed in $prefix/bin"
done
for file in share/crosssign/vivizudu.ini share/applications/org.pharmacross.crossedit.desktop \
    share/metainfo/org.pharmacross.crossedit.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.pharmacross.crossedit.svg \
    share/icons/hicolor/48x48/apps/org.pharmacross.crossedit.png \
    share/man/man1/crossedit.1 share/man/man1/crossctl.1 share/man/man1/virtualsign.1 \
    share/bash-completion/completions/crossctl share/crosssign/FAQ/FAQ_fr.pdf share/crosssign/FAQ/FAQ_en.pdf \
    share/crosssign/FAQ/FAQ_hol.pdf share/crosssign/FAQ/FAQ_it.pdf; do
    [[ -s $prefix/$file ]] || fail "$file is missing or empty"
done

"$prefix/bin/crossctl" --help | grep -q '^Usage: crossctl' || fail "crossctl --help"
"$prefix/bin/crossctl" add-sign XA010-0006 || fail "crossctl add-sign"
home=$XDG_DATA_HOME/PharmaCross/crossedit
[[ -d $home/Regedit ]] || fail "crossctl did not write into the user's data folder $home"

"$prefix/bin/crossedit" >"$root/editor.log" 2>&1 &
editor=$!
for _ in $(seq 1 300); do
    [[ -f $home/language/ENGLISH.ini ]] && break
    kill -0 "$editor" 2>/dev/null || fail "the editor ended early: $(cat "$root/editor.log")"
    sleep 0.1
done
[[ -f $home/language/ENGLISH.ini ]] || fail "the editor did not seed $home"
# The FAQ entry opens the guide from the home: it arrives there with the rest.
[[ -s $home/FAQ/FAQ_en.pdf ]] || fail "the guide is not in $home/FAQ"
sleep 1
kill -TERM "$editor"
status=0
wait "$editor" || status=$?
editor=
[[ $status -eq 0 ]] || fail "the editor ended with status $status: $(cat "$root/editor.log")"
"$prefix/bin/crossctl" signs | grep -q XA010-0006 || fail "the sign crossctl added is lost"

# The completion offers crossctl's commands, read from its own help.
if [[ -f /usr/share/bash-completion/bash_completion ]]; then
    offered=$(PATH=$prefix/bin:$PATH bash -c "source /usr/share/bash-completion/bash_completion
        source '$prefix/share/bash-completion/completions/crossctl'
        COMP_WORDS=(crossctl sig); COMP_CWORD=1; COMP_LINE='crossctl sig'; COMP_POINT=\${#COMP_LINE}
        _crossctl crossctl sig crossctl; echo \"\${COMPREPLY[*]}\"")
    [[ $offered == signs ]] || fail "the completion of 'crossctl sig' offers '$offered'"
fi

for page in crossedit crossctl virtualsign; do
    if command -v man >/dev/null; then
        MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1" 2>&1 | grep -q . || fail "man $page"
    fi
done
echo "installed into $prefix: programs, data, desktop entry, metainfo, icons and man pages work"
