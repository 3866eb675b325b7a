# On an X server with no window manager (a kiosk session, a bare server) the intro still fills
# the screen and starts: clip, greeting, dark bottom strip; a double click on "OK" ends it once.
# Usage: splash_without_wm.sh SHIP_DIR SHOTS_DIR
. "$(dirname "$0")/lib.sh"
e2e_begin "$1" "$2" bare
rm -f velgo # nothing to start here: the intro only has to end

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
e2e_start_splash bare
[ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "0,0,$screen_w,$screen_h" ] ||
  e2e_fail "the intro is at $WIN_X,$WIN_Y, $WIN_W x $WIN_H, not over the whole $screen_w x $screen_h screen"
[ "$SIDE_COLOUR" = 0,0,255 ] || e2e_fail "beside the clip the colour is $SIDE_COLOUR, not the clip area's blue"
# The bottom strip turns dark grey when the intro starts; right of "OK" it shows plainly.
strip=$(e2e_pixel "$E2E_LAST_SHOT" $((WIN_X + WIN_W / 2)) $((WIN_Y + WIN_H - $(e2e_scaled 65) / 2)))
[ "$strip" = 60,60,60 ] || e2e_fail "the bottom strip is $strip, not the started intro's dark grey"

# Two quick clicks: the first ends the intro after its pause, the second is not answered later.
e2e_click_control "$SPLASH_WIN" 0 $((WIN_H - $(e2e_scaled 65))) 16 8 97 49
xdotool click 1
e2e_wait_exit "$SPLASH" 5
e2e_log "passed"
