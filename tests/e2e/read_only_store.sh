# A save that can be read but not written: the game shows the saved garden, says once on standard
# error that progress cannot be saved, and leaves the save as it was. Tried with the store file at
# mode 0444 and with its folder at 0555. Permission bits do not stop root, so as root the game runs
# as the unprivileged user "nobody" (through setpriv), who owns the folder.
set -u
bin=$1
out=$2/e2e-read-only-store
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

player=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIP: running as root without setpriv"; exit 0; }
  player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# Root's build folder may be closed to others: the folders live in a temporary folder of their own.
work=$(mktemp -d /tmp/sproutle-read-only.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 0755 "$work"

# A store made by the game itself, then given a garden with 777 coins.
make_store() {
  local data=$1
  mkdir -p "$data"
  echo '{"cmd":"window","event":"close"}' | timeout 20 "$bin" --headless --automation --data-dir "$data" >/dev/null ||
    fail "could not make a store"
  python3 - "$data/store.sqlite3" <<'PY' || fail "could not write the save"
import json, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1])
record = {"v": 1, "garden": {"coins": 777}, "lastSeen": time.time() * 1000}
db.execute("INSERT OR REPLACE INTO kv(key, value) VALUES('sproutle.save.v1', ?)", (json.dumps(record),))
db.commit()
db.close()
PY
  [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$data"
}

for mode in file folder; do
  data=$work/$mode
  make_store "$data"
  if [ "$mode" = file ]; then chmod 0444 "$data/store.sqlite3"; else chmod 0555 "$data"; fi
  before=$(cd "$data" && sha256sum store.sqlite3)

  answers=$(printf '%s\n' '{"cmd":"state"}' '{"cmd":"advance","ms":6000}' '{"cmd":"click","action":"enter"}' \
                          '{"cmd":"advance","ms":6000}' '{"cmd":"window","event":"close"}' |
    HOME=$work XDG_CACHE_HOME=$work/cache timeout 30 "${player[@]}" "$bin" --headless --automation \
      --data-dir "$data" 2>"$out/$mode.stderr")
  status=$?
  [ "$status" = 0 ] || fail "$mode: exit status $status (stderr: $(cat "$out/$mode.stderr"))"
  coins=$(echo "$answers" | head -1 | python3 -c 'import json,sys; print(json.load(sys.stdin)["garden"]["coins"])')
  [ "$coins" = 777 ] || fail "$mode: the game showed $coins coins instead of the saved 777"
  [ "$(wc -l <"$out/$mode.stderr")" = 1 ] && grep -q 'progress cannot be saved' "$out/$mode.stderr" ||
    fail "$mode: stderr was: $(cat "$out/$mode.stderr")"
  [ "$(cd "$data" && sha256sum store.sqlite3)" = "$before" ] || fail "$mode: the save changed"
  echo "ok: $mode read-only: $(cat "$out/$mode.stderr")"
done
