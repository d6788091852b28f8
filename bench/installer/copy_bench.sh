#!/bin/sh
# Prepares and runs the copy benchmark in a Wine session:
#   copy_bench.sh SESSION_SCRIPT STATE RUN_SCRIPT BENCH_EXE MAKENSIS
# The packages go into the prefix's drive C:, a NSIS installer of each payload (stored, not
# compressed) and one that installs nothing are built beside them, then the bench runs
# (BENCH_NO_DIALOG=1 in the environment runs it without the copy dialog).
set -eu
session=$1 state=$2 run=$3 bench=$4 makensis=$5
"$session" start "$state"
trap '"$session" stop "$state"' EXIT
root="$state/prefix/drive_c/rigwell-copy-bench"
rm -rf "$root"
mkdir -p "$root/small" "$root/large"

# package FOLDER COUNT SIZE: COUNT files of SIZE bytes each, and their SETUP.LST.
package() {
    dir=$1 count=$2 size=$3
    {
        printf '[Setup]\r\nTitle=Bench\r\n[Files]\r\n'
        i=1
        while [ "$i" -le "$count" ]; do
            head -c "$size" /dev/urandom > "$dir/F$i.DAT"
            printf 'File%d=1,,F%d.DAT,F%d.DAT,$(AppPath),,,1/1/95,%d\r\n' "$i" "$i" "$i" "$size"
            i=$((i + 1))
        done
    } > "$dir/SETUP.LST"
}
package "$root/small" 200 4096
package "$root/large" 20 5242880

# nsis NAME PAYLOAD: an installer of the payload's .DAT files; no payload, nothing.
nsis() {
    script="$root/$1.nsi"
    {
        echo 'Unicode true'
        echo 'Target amd64-unicode'
        echo 'SetCompress off'
        echo "OutFile \"$root/nsis-$1.exe\""
        printf '%s\n' 'InstallDir "C:\rigwell-copy-bench\out"'
        echo 'RequestExecutionLevel user'
        echo 'SilentInstall silent'
        echo 'Section'
        echo 'SetOutPath "$INSTDIR"'
        if [ -n "$2" ]; then echo "File \"$2/*.DAT\""; fi
        echo 'SectionEnd'
    } > "$script"
    "$makensis" -V1 "$script"
}
nsis empty ""
nsis small "$root/small"
nsis large "$root/large"

BENCH_NO_DIALOG=${BENCH_NO_DIALOG:-} "$run" "$state" "$bench" 'C:\rigwell-copy-bench'
