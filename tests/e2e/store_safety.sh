# The real binary and its store: a symbolic link at the store's name stops the start and leaves its
# target alone; --export-save and --import-save move a saved garden byte for byte, and a damaged
# import changes nothing.
set -u
bin=$1
out=$2/e2e-store-safety
rm -rf "$out"
mkdir -p "$out/linked" "$out/a" "$out/b"
fail() { echo "FAIL: $*"; exit 1; }

printf 'not yours' >"$out/target"
chmod 0644 "$out/target"
ln -s "$out/target" "$out/linked/store.sqlite3"
"$bin" --headless --data-dir "$out/linked" >"$out/stdout" 2>"$out/stderr"
status=$?
[ "$status" = 1 ] || fail "a linked store: exit status $status, expected 1"
grep -q '^sproutle could not start: .*symbolic link' "$out/stderr" || fail "stderr was: $(cat "$out/stderr")"
[ "$(cat "$out/target")" = "not yours" ] || fail "the link's target changed"
[ "$(stat -c %a "$out/target")" = 644 ] || fail "the link's target mode changed"

# A first start writes a garden; export it, import it elsewhere, export again: the same bytes.
"$bin" --headless --data-dir "$out/a" --now 2026-03-10T09:00 </dev/null >/dev/null 2>&1 || fail "first start"
"$bin" --data-dir "$out/a" --export-save "$out/garden.json" >/dev/null || fail "export"
grep -q '^{"v":1,"garden":' "$out/garden.json" || fail "exported: $(head -c 200 "$out/garden.json")"
"$bin" --data-dir "$out/b" --import-save "$out/garden.json" >/dev/null || fail "import"
"$bin" --data-dir "$out/b" --export-save "$out/again.json" >/dev/null || fail "second export"
cmp -s "$out/garden.json" "$out/again.json" || fail "export, import, export changed the record"

head -c 40 "$out/garden.json" >"$out/damaged.json"
"$bin" --data-dir "$out/b" --import-save "$out/damaged.json" >/dev/null 2>"$out/stderr" && fail "a damaged import was taken"
"$bin" --data-dir "$out/b" --export-save "$out/third.json" >/dev/null || fail "third export"
cmp -s "$out/garden.json" "$out/third.json" || fail "a damaged import changed the saved garden"
echo "ok"
