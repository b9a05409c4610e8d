# When the window cannot be opened, or there is no display to open it on, the program says why on
# standard error and exits with 1.
set -u
bin=$1
out=$2/e2e-startup-failure
mkdir -p "$out"

SDL_VIDEODRIVER=invalid "$bin" --data-dir "$out/data" >"$out/stdout" 2>"$out/stderr"
status=$?
[ "$status" = 1 ] || { echo "FAIL: exit status $status, expected 1"; exit 1; }
grep -q '^sproutle could not start: .\+' "$out/stderr" || { echo "FAIL: stderr was: $(cat "$out/stderr")"; exit 1; }
[ "$(wc -l <"$out/stderr")" = 1 ] || { echo "FAIL: more than the one line on stderr"; exit 1; }
echo "ok: $(cat "$out/stderr")"

# With no display at all SDL would quietly pick a driver that shows nothing: that is no display,
# unless the user asked for such a driver.
# (A private runtime folder keeps the Wayland library from complaining that there is none.)
rm -rf "$out/data" "$out/runtime"
mkdir -m 0700 "$out/runtime"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$out/runtime" \
  "$bin" --data-dir "$out/data" >"$out/stdout" 2>"$out/stderr"
status=$?
[ "$status" = 1 ] || { echo "FAIL: without a display the exit status was $status, expected 1"; exit 1; }
[ "$(cat "$out/stderr")" = "sproutle could not start: no display" ] || {
  echo "FAIL: without a display stderr was: $(cat "$out/stderr")"
  exit 1
}
echo "ok: $(cat "$out/stderr")"
