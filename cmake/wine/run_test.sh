#!/bin/sh
# Tests of the runner:  run_test.sh RUN SESSION
# A program that run starts in the session has no address randomization where the system
# allows it; and, with stand-ins for setarch and wine, which starts are made once more.
set -u
run=$1
session=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# The real start: the process that run starts (and so every process it starts) has
# ADDR_NO_RANDOMIZE (0x0040000) in its personality. "pause" holds it until its input ends.
if setarch -R true 2>/dev/null; then
    mkfifo "$scratch/input"
    "$run" "$session" cmd.exe /c pause <"$scratch/input" >/dev/null 2>&1 &
    runner=$!
    exec 3>"$scratch/input"
    personality=
    tries=0
    while [ -z "$personality" ] && [ $tries -lt 100 ]; do
        for child in $(pgrep -P $runner); do
            case $(cat /proc/$child/comm 2>/dev/null) in
            start.exe | cmd.exe) personality=$(cat /proc/$child/personality 2>/dev/null) ;;
            esac
        done
        sleep 0.1
        tries=$((tries + 1))
    done
    exec 3>&-
    wait $runner
    [ "$personality" = 00040000 ] || fail "the program run started has the personality '$personality'"
else
    echo "this system refuses starts without address randomization: only the stand-ins' cases run"
fi

# The stand-ins. wine does what the next line of its plan says: "silent" ends with code 1 at
# once and writes nothing, "slow" does the same after 0.2 s, "noisy" writes to stderr first,
# "two" ends silently with code 2, "ran" prints "ran" and ends with 0. setarch refuses, or
# with SETARCH=allow runs the program and counts it.
bin=$scratch/bin
mkdir -p "$bin" "$scratch/state"
touch "$scratch/state/ready"
# Only builtins before a quick end, so that a loaded machine does not make it slow.
cat >"$bin/wine" <<'EOF'
#!/bin/sh
n=1
while [ -e "$PLAN.started.$n" ]; do n=$((n + 1)); done
: >"$PLAN.started.$n"
read -r step <"$PLAN.$n"
case $step in
silent) exit 1 ;;
slow) sleep 0.2; exit 1 ;;
noisy) echo "it broke" >&2; exit 1 ;;
two) exit 2 ;;
ran) echo ran; exit 0 ;;
esac
EOF
cat >"$bin/setarch" <<'EOF'
#!/bin/sh
[ "${SETARCH:-}" = allow ] && [ "$1" = -R ] || exit 1
shift
[ "$1" = true ] || : >"$PLAN.fixed.$$"
exec "$@"
EOF
chmod +x "$bin/wine" "$bin/setarch"

# allowed setarch | plan | exit code | output | starts | starts without randomization | note
while IFS='|' read -r allowed plan code output starts fixed note; do
    PLAN=$scratch/plan
    export PLAN
    rm -f "$PLAN".*
    n=0
    for step in $plan; do
        n=$((n + 1))
        echo "$step" >"$PLAN.$n"
    done
    got=$(SETARCH=$allowed PATH="$bin:$PATH" "$run" "$scratch/state" PROG.EXE </dev/null 2>"$scratch/err")
    got_code=$?
    case_name="$allowed: $plan"
    [ $got_code -eq $code ] || fail "$case_name: exit code $got_code, not $code"
    [ "$got" = "$output" ] || fail "$case_name: printed '$got', not '$output'"
    got_starts=$(ls "$PLAN".started.* 2>/dev/null | wc -l)
    got_fixed=$(ls "$PLAN".fixed.* 2>/dev/null | wc -l)
    [ "$got_starts" -eq "$starts" ] || fail "$case_name: $got_starts starts, not $starts"
    [ "$got_fixed" -eq "$fixed" ] || fail "$case_name: $got_fixed starts without randomization, not $fixed"
    if [ "$note" = once-more ]; then
        grep -q "run: PROG.EXE ended with code 1 within 0.1 s and wrote nothing, as Wine's loader does" "$scratch/err" ||
            fail "$case_name: the second start is not told"
    else
        ! grep -q "starting it once more" "$scratch/err" || fail "$case_name: told of a second start"
    fi
done <<'EOF'
refuse|silent ran|0|ran|2|0|once-more
refuse|silent silent|1||2|0|once-more
refuse|noisy ran|1||1|0|
refuse|slow ran|1||1|0|
refuse|two ran|2||1|0|
allow|silent ran|1||1|1|
allow|ran|0|ran|1|1|
EOF

[ $failures -eq 0 ] && echo "run: all cases passed"
exit $((failures != 0))
