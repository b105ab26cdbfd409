#!/bin/sh
# Runs a test program at a desktop of its own: a virtual screen (Xvfb, on a display number it
# chooses itself), a window manager on it (openbox), and the program on Qt's xcb platform there,
# so that the keys and clicks the test gives with xdotool reach its windows through the X server,
# as a person's do. The program's exit status is the script's; 77 (a skip) when no X server or
# window manager can be run here.
#   onvirtualscreen.sh PROGRAM [ARGUMENT...]
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/olv-screen.XXXXXX") || exit 1
xvfb=
wm=
finish() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool cannot be run here: scripts/setup.sh installs it"; exit 77; }
done

# The server writes the number of the display it took to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb did not start a display:"; tail -n 5 "$work/xvfb.log"; exit 77
    fi
    sleep 0.05
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

# The window manager is ready once it answers for the desktops.
XDG_CONFIG_HOME="$work/wm-config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
tries=0
until xdotool get_desktop >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "openbox did not take the display $DISPLAY:"; tail -n 5 "$work/openbox.log"; exit 1
    fi
    sleep 0.05
done

QT_QPA_PLATFORM=xcb "$@"
status=$?
exit $status
