# A first session in the real window: start the garden, tap a plot with the mouse, plant a
# Moonbell, water it, wait until it is ready, harvest it and close. The next start finds the
# harvest in the stats line and the garden as it was left.
set -u
bin=$1
out=$2/e2e-play
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "$0")/display.bash"
start_virtual_display

open_game() {
  coproc GAME { exec timeout 60 "$bin" --automation --data-dir "$out/data" 2>>"$out/stderr"; }
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^sproutle$' | head -1)
  [ -n "$window" ] || fail "no window titled sproutle"
}
ask() {
  echo "$1" >&"${GAME[1]}"
  local answer
  read -r -t 30 answer <&"${GAME[0]}" || fail "no answer to $1 (stderr: $(cat "$out/stderr"))"
  echo "$answer"
}
field() { python3 -c "import json,sys; d=json.loads(sys.argv[1]); print(eval(sys.argv[2], {}, {'d': d}))" "$1" "$2"; }
# A real mouse click at a logical point of the window.
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; ask '{"cmd":"advance","ms":200}' >/dev/null; }

open_game
ask '{"cmd":"advance","ms":2000}' >/dev/null  # the splash has gone
# The daily gift panel opened by itself over the menu at 1.9 s; close it to reach the start button.
[ "$(field "$(ask '{"cmd":"state"}')" 'd["services"]["panel"]')" = daily ] || fail "no daily gift panel on the first start"
[ "$(ask '{"cmd":"click","action":"close"}')" = '{"ok":true}' ] || fail "no close button on the daily gift panel"
ask '{"cmd":"advance","ms":300}' >/dev/null
answer=$(ask '{"cmd":"click","action":"enter"}')
[ "$answer" = '{"ok":true}' ] || fail "no start button: $answer"
ask '{"cmd":"advance","ms":300}' >/dev/null
[ "$(field "$(ask '{"cmd":"state"}')" 'd["mode"]')" = garden ] || fail "not in the garden"

# The first owned plot (plot 9) is centred at (227, 521) in a 560 x 900 window.
tap 227 521
state=$(ask '{"cmd":"state"}')
[ "$(field "$state" 'd["sheet"]')" = seeds ] || fail "the seed sheet did not open: $state"
ask '{"cmd":"advance","ms":500}' >/dev/null
[ "$(ask '{"cmd":"click","action":"seed","arg":"moonbell"}')" = '{"ok":true}' ] || fail "no Moonbell in the seed sheet"
ask '{"cmd":"advance","ms":300}' >/dev/null
state=$(ask '{"cmd":"state"}')
[ "$(field "$state" 'd["garden"]["plots"][9]["plant"]')" = moonbell ] || fail "nothing planted: $state"

tap 227 521  # water it: twice as fast
[ "$(field "$(ask '{"cmd":"state"}')" 'd["garden"]["plots"][9]["water"] > 0')" = True ] || fail "not watered"
ask '{"cmd":"advance","ms":11000}' >/dev/null
tap 227 521  # harvest
state=$(ask '{"cmd":"state"}')
[ "$(field "$state" 'd["garden"]["total"]')" = 1 ] || fail "no harvest: $state"
coins=$(field "$state" 'd["garden"]["coins"]')
import -window "$window" "$out/garden.png" || fail "import failed"
[ "$(ask '{"cmd":"window","event":"close"}')" = '{"ok":true}' ] || fail "close"
wait "$GAME_PID" || fail "exit status $? after close"

open_game
ask '{"cmd":"advance","ms":2000}' >/dev/null
ask '{"cmd":"click","action":"close"}' >/dev/null  # the daily gift panel, still ready
ask '{"cmd":"advance","ms":300}' >/dev/null
state=$(ask '{"cmd":"state"}')
[ "$(field "$state" 'd["garden"]["total"]')" = 1 ] || fail "the harvest was not kept: $state"
[ "$(field "$state" 'd["garden"]["coins"]')" = "$coins" ] || fail "coins were $coins, now: $state"
texts=$(ask '{"cmd":"texts"}')
echo "$texts" | grep -q '1 harvests · 12 coins earned · 0 decorations' || fail "stats line: $texts"
buttons=$(ask '{"cmd":"buttons"}')
echo "$buttons" | grep -q 'Visit your garden' || fail "start button: $buttons"
import -window "$window" "$out/menu.png" || fail "import failed"
ask '{"cmd":"window","event":"close"}' >/dev/null
wait "$GAME_PID" || fail "exit status $? after the second close"
echo ok
