# The real window on a virtual display: it opens at 560 x 900, centred, shows the frame the
# program draws, cannot be made smaller than 360 x 520, and follows automation commands.
set -u
bin=$1
out=$2/e2e-window
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "$0")/display.bash"
start_virtual_display

coproc GAME { exec timeout 30 "$bin" --automation --data-dir "$out/data" 2>"$out/stderr"; }
ask() {
  echo "$1" >&"${GAME[1]}"
  local answer
  read -r -t 10 answer <&"${GAME[0]}" || fail "no answer to $1 (stderr: $(cat "$out/stderr"))"
  echo "$answer"
}

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^sproutle$' | head -1)
[ -n "$window" ] || fail "no window titled sproutle"

frames=$(ask '{"cmd":"advance","ms":300}')
[[ "$frames" =~ ^\{\"ok\":true,\"frames\":[1-9][0-9]*\}$ ]] || fail "advance answered $frames"

geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q 'Geometry: 560x900' || fail "window opened as: $geometry"
echo "$geometry" | grep -q 'Position: 360,62' || fail "window not centred on 1280x1024: $geometry"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no 64 x 64 icon"

# What reached the screen: the background in a corner, the title's green in the middle.
import -window "$window" "$out/window.png" || fail "import failed"
corner=$(convert "$out/window.png" -format '%[hex:u.p{5,5}]' info:)
[ "${corner:0:6}" = 131824 ] || fail "corner pixel is $corner"
greens=$(convert "$out/window.png" -crop 300x80+130+410 -fx 'g>0.6 && b<0.6 ? 1 : 0' -format '%[fx:mean*w*h]' info:)
[ "${greens%.*}" -gt 100 ] || fail "no title drawn in the middle ($greens green pixels)"

xdotool windowsize "$window" 200 200
ask '{"cmd":"advance","ms":300}' >/dev/null
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q 'Geometry: 360x520' || fail "after shrinking to 200x200: $geometry"

[ "$(ask '{"cmd":"resize","w":400,"h":600}')" = '{"ok":true}' ] || fail "resize"
ask '{"cmd":"advance","ms":300}' >/dev/null
[ "$(ask "{\"cmd\":\"screenshot\",\"path\":\"$out/frame.png\"}")" = '{"ok":true}' ] || fail "screenshot"
[ "$(identify -format '%wx%h' "$out/frame.png")" = 400x600 ] || fail "frame is $(identify -format '%wx%h' "$out/frame.png")"

[ "$(ask '{"cmd":"window","event":"close"}')" = '{"ok":true}' ] || fail "close"
wait "$GAME_PID"
status=$?
[ "$status" = 0 ] || fail "exit status $status after close"
echo ok
