# The headless program answers automation commands one JSON line each and writes screenshots
# in device pixels.
set -u
bin=$1
out=$2/e2e-headless
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

answers=$(printf '%s\n' \
  '{"cmd":"advance","ms":1000}' \
  'not json at all' \
  '{"cmd":"dance"}' \
  "{\"cmd\":\"screenshot\",\"path\":\"$out/one.png\"}" \
  '{"cmd":"window","event":"close"}' \
  '{"cmd":"advance","ms":1000}' |
  timeout 20 "$bin" --headless --automation --data-dir "$out/data" --now 2026-04-05T09:30:00)
status=$?
[ "$status" = 0 ] || fail "exit status $status"
expected='{"ok":true,"frames":60}
{"ok":false,"error":"malformed line: not JSON"}
{"ok":false,"error":"unknown command: dance"}
{"ok":true}
{"ok":true}'
[ "$answers" = "$expected" ] || fail "answers were:
$answers"
[ "$(identify -format '%wx%h' "$out/one.png")" = 560x900 ] || fail "screenshot is $(identify -format '%wx%h' "$out/one.png")"

printf '%s\n' '{"cmd":"advance","ms":100}' "{\"cmd\":\"screenshot\",\"path\":\"$out/two.png\"}" |
  timeout 20 "$bin" --headless --scale 2 --automation --data-dir "$out/data" >/dev/null || fail "scale 2 run failed"
[ "$(identify -format '%wx%h' "$out/two.png")" = 1120x1800 ] || fail "scale 2 screenshot is $(identify -format '%wx%h' "$out/two.png")"

[ "$("$bin" --version)" = "sproutle 0.2.4" ] || fail "--version printed $("$bin" --version)"
"$bin" --size 12 >/dev/null 2>"$out/bad-option"
[ $? = 2 ] || fail "a bad option must exit with 2"
grep -q 'bad value for --size: 12' "$out/bad-option" || fail "bad option message: $(cat "$out/bad-option")"

mode=$(stat -c %a "$out/data")
[ "$mode" = 700 ] || fail "data folder mode $mode"
mode=$(stat -c %a "$out/data/store.sqlite3")
[ "$mode" = 600 ] || fail "store file mode $mode"
echo ok
