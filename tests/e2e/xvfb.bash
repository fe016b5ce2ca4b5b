# Sourced by the window tests: an Xvfb of their own. Xvfb picks a free display number
# itself (-displayfd), so tests that start at the same moment never share one.
# Needs WORK (a folder) and a `fail` function; sets XPID and exports DISPLAY.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XPID=$!
    for _ in $(seq 1 100); do
        [ -s "$WORK/display" ] && break
        kill -0 "$XPID" 2>/dev/null || break
        sleep 0.1
    done
    DISP=$(tr -dc 0-9 <"$WORK/display")
    [ -n "$DISP" ] || fail "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
    export DISPLAY=":$DISP"
}
