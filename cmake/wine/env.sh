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
