# A hang-up (a closing terminal, a logout) closes the window as SIGTERM does: the game
# saves, then ends.
set -u
bin=$1
out=$2/e2e-hangup
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "$0")/display.bash"
start_virtual_display

saved_coins() {
  python3 - "$out/data/store.sqlite3" <<'PY'
import json, sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("SELECT value FROM kv WHERE key = 'sproutle.save.v1'").fetchone()
print(json.loads(row[0])["garden"]["coins"] if row else "none")
PY
}

# (SIGINT cannot be tried here: a shell starts background jobs with it ignored.)
for signal in HUP TERM; do
  rm -rf "$out/data"
  coproc GAME { exec timeout 30 "$bin" --automation --data-dir "$out/data" 2>"$out/stderr"; }
  echo '{"cmd":"state"}' >&"${GAME[1]}"
  read -r -t 10 answer <&"${GAME[0]}" || fail "SIG$signal: no answer (stderr: $(cat "$out/stderr"))"
  [ "$(saved_coins)" = none ] || fail "SIG$signal: saved before the signal"
  kill -s "$signal" "$GAME_PID"
  wait "$GAME_PID"
  status=$?
  [ "$(saved_coins)" = 30 ] || fail "SIG$signal: nothing saved (exit status $status, stderr: $(cat "$out/stderr"))"
  echo "ok: SIG$signal saves (exit status $status)"
done
