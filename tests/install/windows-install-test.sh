#!/usr/bin/env bash
# The Windows packages, under Wine in a fresh prefix of their own:
#
#   tests/install/windows-install-test.sh BUILD_DIR
#
# BUILD_DIR is the Windows build after scripts/package --windows. The
# installer installs silently for the user, without administrator rights;
# the installed editor starts with Windows' own platform plugin, seeds
# %APPDATA%\PharmaCross\crossedit from its shipped data and ends cleanly on
# the close message; crossctl answers; the uninstaller removes the programs
# and leaves the user's data. The portable zip, unpacked, keeps its data
# beside its programs.
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
setup=$(ls "$build"/package/crosssign-*-win64-setup.exe 2>/dev/null | head -1 || true)
zip=$(ls "$build"/package/crosssign-*-win64.zip 2>/dev/null | head -1 || true)
if [[ -z $setup || -z $zip ]]; then
    echo "SKIP: no installer in $build/package: make it with scripts/package --windows" >&2
    exit 77
fi
version=$(basename "$setup" | sed 's/^crosssign-\(.*\)-win64-setup.exe$/\1/')

work=$build/install-test
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wineprefix CROSS_WINDOWS_BUILD=$build CROSS_WINE_PACKAGED=1
editor= xserver=
cleanup() {
    [[ -n $editor ]] && kill -KILL "$editor" 2>/dev/null
    "$(command -v wineserver || echo /usr/lib/wine/wineserver)" -k 2>/dev/null || true
    [[ -n $xserver ]] && kill "$xserver" 2>/dev/null
    return 0
}
trap cleanup EXIT
wine() { "$root/scripts/wine" "$@"; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# An X server without a screen, before Wine starts: Wine's desktop takes the
# display it finds at its start. The editor needs a window there: on the
# offscreen platform it has none, and under Wine neither a close message
# nor Ctrl+C reaches a windowed program without one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xserver=$!
for _ in $(seq 1 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

wine "$setup" /S || fail "the installer ended with status $?"
users=$WINEPREFIX/drive_c/users
programs=$(find "$users" -mindepth 4 -maxdepth 4 -type d -path '*/AppData/Local/Programs' | head -1)
[[ -n $programs ]] || fail "no AppData\\Local\\Programs in $users"
userdir=${programs%/AppData/Local/Programs}
installed=$programs/crosssign
home=$userdir/AppData/Roaming/PharmaCross/crossedit

for file in bin/crossedit.exe bin/crossctl.exe bin/Qt6Core.dll bin/Qt6Widgets.dll bin/Qt6SerialPort.dll \
    bin/libzip.dll bin/zlib1.dll bin/libstdc++-6.dll bin/libgcc_s_seh-1.dll bin/libwinpthread-1.dll \
    bin/platforms/qwindows.dll bin/platforms/qoffscreen.dll bin/styles/qwindowsvistastyle.dll \
    bin/sqldrivers/qsqlite.dll bin/imageformats/qgif.dll \
    bin/translations/qtbase_fr.qm bin/translations/qtbase_en.qm bin/translations/qtbase_nl.qm \
    bin/translations/qtbase_it.qm share/crosssign/vivizudu.ini share/crosssign/language/ENGLISH.ini \
    share/crosssign/FAQ/FAQ_fr.pdf share/crosssign/FAQ/FAQ_en.pdf share/crosssign/FAQ/FAQ_hol.pdf \
    share/crosssign/FAQ/FAQ_it.pdf uninstall.exe; do
    [[ -s $installed/$file ]] || fail "$file is not installed in $installed"
done
start_menu=$userdir/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
[[ -f $start_menu/PharmaCross\ Editor.lnk ]] || fail "no Start-menu entry in $start_menu"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\crosssign' /v UninstallString |
    grep -q 'uninstall.exe' || fail "the uninstaller is not registered for the user"

printed=$(wine "$installed/bin/crossctl.exe" --version | tr -d '\r')
[[ $printed == *"$version"* ]] || fail "crossctl --version printed '$printed', not $version"
wine "$installed/bin/crossctl.exe" add-sign XA010-0006 || fail "crossctl add-sign"
[[ -d $home/Regedit ]] || fail "crossctl did not write into the user's data folder $home"

# The editor, as the Start menu starts it, on the X server above.
QT_QPA_PLATFORM=windows QT_LOGGING_RULES=cross.shell.debug=true QT_FORCE_STDERR_LOGGING=1 \
    "$root/scripts/wine" "$installed/bin/crossedit.exe" >"$work/editor.log" 2>&1 &
editor=$!
for _ in $(seq 1 600); do
    grep -q 'main window shown' "$work/editor.log" && break
    kill -0 "$editor" 2>/dev/null || fail "the editor ended early: $(cat "$work/editor.log")"
    sleep 0.1
done
grep -q 'main window shown' "$work/editor.log" || fail "the editor showed no main window: $(cat "$work/editor.log")"
[[ -f $home/language/ENGLISH.ini && -s $home/FAQ/FAQ_en.pdf ]] || fail "the editor did not seed $home"
! grep -q "no translation of Qt's own texts" "$work/editor.log" || fail "Qt's translations are not beside the program"
# What the close button of the window and "Close window" of the taskbar send.
wine taskkill /im crossedit.exe >/dev/null || fail "taskkill found no window of the editor"
for _ in $(seq 1 600); do
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$editor" 2>/dev/null && fail "the editor did not end on the close message: $(cat "$work/editor.log")"
status=0
wait "$editor" || status=$?
editor=
[[ $status -eq 0 ]] && grep -q 'the editor ends with status 0' "$work/editor.log" ||
    fail "the editor did not end cleanly (status $status): $(cat "$work/editor.log")"
wine "$installed/bin/crossctl.exe" signs | grep -q XA010-0006 || fail "the sign crossctl added is lost"

wine "$installed/uninstall.exe" /S || fail "the uninstaller ended with status $?"
# The uninstaller copies itself away and removes the programs from there.
for _ in $(seq 1 300); do
    [[ -e $installed ]] || break
    sleep 0.1
done
[[ ! -e $installed ]] || fail "the uninstaller left $(find "$installed" | head -5)"
[[ ! -e $start_menu/PharmaCross\ Editor.lnk ]] || fail "the uninstaller left the Start-menu entry"
! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\crosssign' >/dev/null 2>&1 ||
    fail "the uninstaller left its registry key"
[[ -f $home/vivizudu.ini && -d $home/Regedit ]] || fail "the uninstaller removed the user's data in $home"

# The portable copy: its own folder is its home.
unzip -q "$zip" -d "$work/portable"
portable=$(find "$work/portable" -mindepth 2 -maxdepth 2 -name crossctl.exe -printf '%h\n')
[[ -n $portable && -f $portable/vivizudu.ini && -f $portable/language/ENGLISH.ini ]] ||
    fail "the zip does not hold the data beside the program"
printed=$(wine "$portable/crossctl.exe" --version | tr -d '\r')
[[ $printed == *"$version"* ]] || fail "the portable crossctl --version printed '$printed'"
wine "$portable/crossctl.exe" add-sign XA010-0007 || fail "the portable crossctl add-sign"
[[ -d $portable/Regedit ]] || fail "the portable crossctl did not keep its data beside it"
! grep -rq XA010-0007 "$home/Regedit" || fail "the portable crossctl wrote into $home"
echo "Windows installer and portable zip $version: installed, started, uninstalled, unpacked"
