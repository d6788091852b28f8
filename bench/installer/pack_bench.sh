#!/bin/sh
# RWPACK against makensis on the same folders, and the one-file setup's install against the
# silent install of NSIS's own setup, in a Wine session:
#   pack_bench.sh SESSION_SCRIPT STATE RUN_SCRIPT RWPACK_EXE INSTALL_BENCH_EXE MAKENSIS
# The folders: 200 small files (4 KiB of text each) and 20 files of 5 MiB (text too, so that
# both compressors have work). Each time is the best of three; the installs are timed by
# INSTALL_BENCH_EXE, which clicks through Rigwell's dialogs as a user would.
set -eu
session=$1 state=$2 run=$3 rwpack=$4 installs=$5 makensis=$6
"$session" start "$state"
trap '"$session" stop "$state"' EXIT
root="$state/prefix/drive_c/pack-bench"
rm -rf "$root"
mkdir -p "$root/small" "$root/large"

# files FOLDER COUNT SIZE: COUNT files of SIZE bytes of base64 text each.
files() {
    i=1
    while [ "$i" -le "$2" ]; do
        head -c "$3" /dev/urandom | base64 -w 76 | head -c "$3" > "$1/F$i.TXT"
        i=$((i + 1))
    done
}
files "$root/small" 200 4096
files "$root/large" 20 5242880

now() { date +%s%N; }
# best COMMAND...: the least of three runs' times, in milliseconds.
best() {
    least=""
    for _ in 1 2 3; do
        start=$(now)
        "$@" >/dev/null 2>&1
        t=$(( ($(now) - start) / 1000000 ))
        if [ -z "$least" ] || [ "$t" -lt "$least" ]; then least=$t; fi
    done
    echo "$least"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

printf '%-8s %12s %12s %7s %14s %14s %7s\n' payload "RWPACK ms" "makensis ms" ratio "SETUP.EXE B" "NSIS setup B" ratio
for p in small large; do
    printf '[Setup]\r\nTitle=Bench %s\r\nDefaultDir=C:\\pack-bench\\out-%s\r\n[Files]\r\n*.* = $(AppPath)\r\n' "$p" "$p" \
        > "$root/$p.rwp"
    {
        echo 'Unicode true'
        echo 'Target amd64-unicode'
        echo 'SetCompressor zlib'
        echo "OutFile \"$root/nsis-$p.exe\""
        printf 'InstallDir "C:\\pack-bench\\nsis-out-%s"\n' "$p"
        echo 'RequestExecutionLevel user'
        echo 'SilentInstall silent'
        echo 'Section'
        echo 'SetOutPath "$INSTDIR"'
        echo "File \"$root/$p/*.*\""
        echo 'SectionEnd'
    } > "$root/$p.nsi"
    ours=$(best "$run" "$state" "$rwpack" "C:\\pack-bench\\$p" "C:\\pack-bench\\$p.rwp" "C:\\pack-bench\\setup-$p.exe" /onefile)
    theirs=$(best "$makensis" -V1 "$root/$p.nsi")
    oursSize=$(wc -c < "$root/setup-$p.exe")
    theirsSize=$(wc -c < "$root/nsis-$p.exe")
    printf '%-8s %12s %12s %7s %14s %14s %7s\n' "$p" "$ours" "$theirs" "$(ratio "$ours" "$theirs")" \
        "$oursSize" "$theirsSize" "$(ratio "$oursSize" "$theirsSize")"
done
echo "(ratio: ours / NSIS's; RWPACK runs under Wine, makensis natively; both compress with zlib)"
echo
"$run" "$state" "$installs" 'C:\pack-bench'
