# Environment of one Wine session; sourced with $state set to the session folder.
export WINEPREFIX="$state/prefix"
export HOME="$state/home"
export XDG_CACHE_HOME="$state/home/.cache"
export XDG_CONFIG_HOME="$state/home/.config"
export XDG_DATA_HOME="$state/home/.local/share"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
if [ -f "$state/display" ]; then DISPLAY=$(cat "$state/display"); export DISPLAY; fi

# Wine's loader sits at a fixed address, 0x7d000000, and the kernel starts its heap at random up
# to 1 GiB above it; about one start in 5,000 the heap covers the page that Wine needs for the
# shared user data, 0x7ffe0000, and the program ends with code 1 before it runs, Wine's message
# ("failed to map the shared user data") silenced by WINEDEBUG. Without address randomization
# the heap starts right after the loader and cannot reach that page, so every Wine process is
# started that way where the system allows it (its children inherit it); fixed_layout is then
# the prefix for commands that start Wine themselves, else empty.
if setarch -R true 2>/dev/null; then
    fixed_layout="setarch -R"
    wine() { setarch -R wine "$@"; }
else
    fixed_layout=
fi
