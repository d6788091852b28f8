#!/bin/sh
# The whole unattended install and removal against NSIS's silent install and uninstall of the
# same files, process to process, in a Wine session:
#   quiet_bench.sh SESSION_SCRIPT STATE RUN_SCRIPT RWPACK_EXE MAKENSIS
# The packages: 200 and 2,000 small files (4 KiB of text each) and 20 files of 5 MiB. Ours is
# the one-file SETUP.EXE that RWPACK makes, started with /quiet, and removed by the uninstall
# entry's QuietUninstallString; NSIS's is a setup of the same files with an uninstaller, started
# with /S, and its uninstaller with /S (in place, so that its process is the whole removal).
# Each install is followed by its removal, so every run finds the prefix as the first did; each
# time is the best of five.
set -eu
session=$1 state=$2 run=$3 rwpack=$4 makensis=$5
"$session" start "$state"
trap '"$session" stop "$state"' EXIT
root="$state/prefix/drive_c/quiet-bench"
rm -rf "$root"
mkdir -p "$root"

# files FOLDER COUNT SIZE: COUNT files of SIZE bytes of base64 text each.
files() {
    mkdir -p "$1"
    i=1
    while [ "$i" -le "$2" ]; do
        head -c "$3" /dev/urandom | base64 -w 76 | head -c "$3" > "$1/F$i.TXT"
        i=$((i + 1))
    done
}
files "$root/small200" 200 4096
files "$root/small2000" 2000 4096
files "$root/large" 20 5242880

now() { date +%s%N; }
# timed COMMAND...: the command's time in milliseconds; it must end with code 0 (or, for
# ours, 6: installed).
timed() {
    start=$(now)
    code=0
    "$@" >/dev/null 2>&1 || code=$?
    t=$(( ($(now) - start) / 1000000 ))
    if [ "$code" -ne 0 ] && [ "$code" -ne 6 ]; then
        echo "quiet_bench: $* ended with $code" >&2
        exit 1
    fi
    echo "$t"
}
least() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
quiet_string() {
    "$run" "$state" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RWUNINST #1' \
        /v QuietUninstallString 2>/dev/null | tr -d '\r' | sed -n 's/.*QuietUninstallString *REG_SZ *//p'
}

printf '%-10s %14s %14s %7s %14s %14s %7s\n' package "quiet ms" "NSIS /S ms" ratio "removal ms" "NSIS un/S ms" ratio
for p in small200 small2000 large; do
    printf '[Setup]\r\nTitle=Bench %s\r\nDefaultDir=C:\\quiet-bench\\out-%s\r\n[Files]\r\n*.* = $(AppPath)\r\n' "$p" "$p" \
        > "$root/$p.rwp"
    "$run" "$state" "$rwpack" "C:\\quiet-bench\\$p" "C:\\quiet-bench\\$p.rwp" "C:\\quiet-bench\\setup-$p.exe" /onefile \
        >/dev/null
    key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\NsisBench$p"
    {
        echo 'Unicode true'
        echo 'Target amd64-unicode'
        echo 'SetCompressor zlib'
        echo "OutFile \"$root/nsis-$p.exe\""
        printf 'InstallDir "C:\\quiet-bench\\nsis-out-%s"\n' "$p"
        echo 'RequestExecutionLevel user'
        echo 'SilentInstall silent'
        echo 'SilentUnInstall silent'
        echo 'Section'
        echo 'SetOutPath "$INSTDIR"'
        echo "File \"$root/$p/*.*\""
        echo 'WriteUninstaller "$INSTDIR\uninst.exe"'
        echo "WriteRegStr HKLM \"$key\" \"DisplayName\" \"Bench $p\""
        echo "WriteRegStr HKLM \"$key\" \"UninstallString\" '\"\$INSTDIR\\uninst.exe\"'"
        echo 'SectionEnd'
        echo 'Section "Uninstall"'
        echo 'Delete "$INSTDIR\*.*"'
        echo 'RMDir "$INSTDIR"'
        echo "DeleteRegKey HKLM \"$key\""
        echo 'SectionEnd'
    } > "$root/$p.nsi"
    "$makensis" -V1 "$root/$p.nsi" >/dev/null

    ours="" oursOff="" theirs="" theirsOff=""
    for _ in 1 2 3 4 5; do
        ours=$(least "$ours" "$(timed "$run" "$state" "C:\\quiet-bench\\setup-$p.exe" /quiet)")
        quiet=$(quiet_string)
        [ -n "$quiet" ] || { echo "quiet_bench: no QuietUninstallString after installing $p" >&2; exit 1; }
        # The string as a deployment tool runs it: the program, then its arguments.
        program=${quiet%% -n *}
        log=$(printf '%s' "$quiet" | sed 's/.* -n "\(.*\)" \/quiet$/\1/')
        oursOff=$(least "$oursOff" "$(timed "$run" "$state" "$program" -n "$log" /quiet)")
        theirs=$(least "$theirs" "$(timed "$run" "$state" "C:\\quiet-bench\\nsis-$p.exe" /S)")
        theirsOff=$(least "$theirsOff" \
            "$(timed "$run" "$state" "C:\\quiet-bench\\nsis-out-$p\\uninst.exe" /S "_?=C:\\quiet-bench\\nsis-out-$p")")
        rm -rf "$root/nsis-out-$p"
    done
    printf '%-10s %14s %14s %7s %14s %14s %7s\n' "$p" "$ours" "$theirs" "$(ratio "$ours" "$theirs")" \
        "$oursOff" "$theirsOff" "$(ratio "$oursOff" "$theirsOff")"
done
echo "(ratio: ours / NSIS's; each the best of five, from the start of the process to its end, under Wine:"
echo " ours the one-file SETUP.EXE /quiet (unpacking, Rigwell's whole run, the uninstall entry, the clean-up)"
echo " and RWUNINST's quiet removal; NSIS its setup /S and its uninstaller /S, run in place)"
