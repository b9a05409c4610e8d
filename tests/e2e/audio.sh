# Real audio output through SDL's disk driver: a harvest is heard; with sound effects and music
# switched off the same session writes silence.
set -u
bin=$1
out=$2/e2e-audio
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "$0")/display.bash"
start_virtual_display
command -v sox >/dev/null || { echo "SKIP: sox is not installed"; exit 0; }

ask() {
  echo "$1" >&"${GAME[1]}"
  local answer
  read -r -t 30 answer <&"${GAME[0]}" || fail "no answer to $1 (stderr: $(cat "$out/stderr"))"
  echo "$answer"
}

open_game() {
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/$1.raw"
  coproc GAME { exec timeout 60 "$bin" --automation --data-dir "$out/data-$2" 2>>"$out/stderr"; }
  ask '{"cmd":"advance","ms":2000}' >/dev/null
  # A first start on the menu opens the daily gift panel by itself at 1.9 s; close it.
  ask '{"cmd":"click","action":"close"}' >/dev/null
}

# Switches sound effects and music off on the settings screen; they stay off at the next start.
switch_off() {
  open_game settings quiet
  for request in '{"cmd":"click","action":"settings"}' '{"cmd":"click","action":"toggle","arg":"sound"}' \
                 '{"cmd":"click","action":"toggle","arg":"music"}'; do
    ask "$request" >/dev/null
    ask '{"cmd":"advance","ms":300}' >/dev/null
  done
  ask '{"cmd":"window","event":"close"}' >/dev/null
  wait "$GAME_PID" || fail "settings: exit status $?"
}

# One session: plant, grow and harvest a Moonbell.
session() {
  local name=$1
  open_game "$name" "$name"
  ask '{"cmd":"click","action":"enter"}' >/dev/null
  ask '{"cmd":"advance","ms":300}' >/dev/null
  ask '{"cmd":"click","action":"plant-all"}' >/dev/null
  ask '{"cmd":"advance","ms":500}' >/dev/null
  ask '{"cmd":"click","action":"seed-all","arg":"moonbell"}' >/dev/null
  ask '{"cmd":"advance","ms":20500}' >/dev/null
  ask '{"cmd":"click","action":"harvest-all"}' >/dev/null
  ask '{"cmd":"advance","ms":1000}' >/dev/null
  local state
  state=$(ask '{"cmd":"state"}')
  echo "$state" | grep -q '"total":[1-9]' || fail "$name: nothing was harvested: $state"
  ask '{"cmd":"window","event":"close"}' >/dev/null
  wait "$GAME_PID" || fail "$name: exit status $?"
}

peak() { sox -t f32 -r 48000 -c 1 "$out/$1.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'; }

session loud
switch_off
session quiet
loud=$(peak loud)
quiet=$(peak quiet)
[ -s "$out/loud.raw" ] || fail "no audio written"
python3 -c "import sys; sys.exit(0 if float('$loud') > 0.05 else 1)" || fail "the harvest was not heard (peak $loud)"
python3 -c "import sys; sys.exit(0 if float('${quiet:-0}') < 0.001 else 1)" || fail "sound off still played (peak $quiet)"
echo "ok: peak $loud with sound, ${quiet:-0} without"
