#!/bin/sh
# Prepares and runs the copy and removal benchmark in a Wine session:
#   copy_bench.sh SESSION_SCRIPT STATE RUN_SCRIPT BENCH_EXE MAKENSIS
# The packages go into the prefix's drive C: (BENCH_SIZES in the environment chooses them, by
# default "200 2000 10000 large": that many files of 4 KiB, and 20 files of 5 MiB), each with
# its SETUP.LST and a NSIS installer of its files (stored, not compressed) whose uninstaller
# deletes them one by one; then a NSIS installer that installs nothing and whose uninstaller
# removes nothing. Then the bench runs (BENCH_NO_DIALOG=1 runs the pass without its dialog).
set -eu
session=$1 state=$2 run=$3 bench=$4 makensis=$5
sizes=${BENCH_SIZES:-200 2000 10000 large}
"$session" start "$state"
trap '"$session" stop "$state"' EXIT
root="$state/prefix/drive_c/rigwell-copy-bench"
rm -rf "$root"
mkdir -p "$root"

# package NAME COUNT SIZE: COUNT files of SIZE random bytes, F00000.DAT and on, their
# SETUP.LST, and NSIS's installer of them.
package() {
    dir="$root/$1" count=$2 size=$3
    mkdir -p "$dir"
    head -c $((count * size)) /dev/urandom | split -b "$size" -a 5 -d --additional-suffix=.DAT - "$dir/F"
    {
        printf '[Setup]\r\nTitle=Bench\r\n[Files]\r\n'
        i=0
        while [ "$i" -lt "$count" ]; do
            printf 'File%d=1,,F%05d.DAT,F%05d.DAT,$(AppPath),,,1/1/95,%d\r\n' $((i + 1)) "$i" "$i" "$size"
            i=$((i + 1))
        done
    } > "$dir/SETUP.LST"
    nsis "$1" "$dir" "$count"
}

# nsis NAME [PAYLOAD COUNT]: an installer of the payload's files and an uninstaller that
# deletes each of them and the folder; without a payload, both do nothing.
nsis() {
    {
        echo 'Unicode true'
        echo 'Target amd64-unicode'
        echo 'SetCompress off'
        # Its search for blocks stored already takes minutes over thousands of files.
        echo 'SetDatablockOptimize off'
        echo "OutFile \"$root/nsis-$1.exe\""
        printf '%s\n' "InstallDir \"C:\\rigwell-copy-bench\\out-nsis-$1\""
        echo 'RequestExecutionLevel user'
        echo 'SilentInstall silent'
        echo 'SilentUnInstall silent'
        echo 'Section'
        echo 'SetOutPath "$INSTDIR"'
        if [ $# -gt 1 ]; then echo "File \"$2/*.DAT\""; fi
        echo 'WriteUninstaller "$INSTDIR\uninst.exe"'
        echo 'SectionEnd'
        echo 'Section "Uninstall"'
        if [ $# -gt 1 ]; then
            i=0
            while [ "$i" -lt "$3" ]; do
                printf 'Delete "$INSTDIR\\F%05d.DAT"\n' "$i"
                i=$((i + 1))
            done
            echo 'Delete "$INSTDIR\uninst.exe"'
            echo 'RMDir "$INSTDIR"'
        fi
        echo 'SectionEnd'
    } > "$root/$1.nsi"
    "$makensis" -V1 "$root/$1.nsi"
}

nsis empty
for size in $sizes; do
    case $size in
    large) package large 20 5242880 ;;
    *) package "small$size" "$size" 4096 ;;
    esac
done

BENCH_NO_DIALOG=${BENCH_NO_DIALOG:-} "$run" "$state" "$bench" 'C:\rigwell-copy-bench' $sizes
