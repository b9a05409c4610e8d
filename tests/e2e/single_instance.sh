# Two copies on one data folder would save over each other: while one runs, a second one refuses
# to start, says so on standard error, fails, and writes nothing.
set -u
bin=$1
out=$2/e2e-single-instance
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

coproc FIRST { exec timeout 30 "$bin" --headless --automation --data-dir "$out/data" 2>"$out/first.stderr"; }
ask() {
  echo "$1" >&"${FIRST[1]}"
  local answer
  read -r -t 10 answer <&"${FIRST[0]}" || fail "no answer to $1 (stderr: $(cat "$out/first.stderr"))"
  echo "$answer"
}
ask '{"cmd":"advance","ms":6000}' >/dev/null  # the first copy has saved by now
snapshot() { (cd "$out/data" && ls -l --time-style=+%s.%N && sha256sum store.sqlite3*) ; }
before=$(snapshot)

timeout 20 "$bin" --headless --automation --data-dir "$out/data" </dev/null >"$out/second.stdout" 2>"$out/second.stderr"
status=$?
[ "$status" = 1 ] || fail "the second copy exited with $status, expected 1"
[ "$(cat "$out/second.stderr")" = "sproutle could not start: it is already running" ] ||
  fail "the second copy said: $(cat "$out/second.stderr")"
[ -s "$out/second.stdout" ] && fail "the second copy answered: $(cat "$out/second.stdout")"
[ "$(snapshot)" = "$before" ] || fail "the second copy changed the data folder"

[ "$(ask '{"cmd":"window","event":"close"}')" = '{"ok":true}' ] || fail "close"
wait "$FIRST_PID" || fail "the first copy failed"

# Once the first copy has ended, the folder is free again.
echo '{"cmd":"window","event":"close"}' |
  timeout 20 "$bin" --headless --automation --data-dir "$out/data" >/dev/null 2>"$out/third.stderr" ||
  fail "a copy after the first ended could not start: $(cat "$out/third.stderr")"
echo ok
