# A hang-up (a closing terminal, a logout) closes the window as SIGTERM does: the game
# saves, then ends.
set -u
bin=$1
out=$2/e2e-hangup
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "$0")/display.bash"
start_virtual_display

# The lastSeen of the save record, in ms; 0 when there is none.
last_seen() {
  python3 - "$out/data/store.sqlite3" <<'PY'
import json, sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("SELECT value FROM kv WHERE key = 'sproutle.save.v1'").fetchone()
print(int(json.loads(row[0])["lastSeen"]) if row else 0)
PY
}

# (SIGINT cannot be tried here: a shell starts background jobs with it ignored.)
for signal in HUP TERM; do
  rm -rf "$out/data"
  coproc GAME { exec timeout 30 "$bin" --automation --data-dir "$out/data" 2>"$out/stderr"; }
  echo '{"cmd":"state"}' >&"${GAME[1]}"
  read -r -t 10 answer <&"${GAME[0]}" || fail "SIG$signal: no answer (stderr: $(cat "$out/stderr"))"
  signalled=$(date +%s%3N)
  kill -s "$signal" "$GAME_PID"
  wait "$GAME_PID"
  status=$?
  [ "$(last_seen)" -ge "$signalled" ] ||
    fail "SIG$signal: no save after the signal (exit status $status, stderr: $(cat "$out/stderr"))"
  echo "ok: SIG$signal saves (exit status $status)"
done
