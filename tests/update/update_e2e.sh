# The updater end to end with the real program. The program under test is a copy built to trust a
# key made for its build folder ($SPROUTLE_UPDATE_TEST_KEY is its secret half); the local HTTPS test
# service offers version 0.2.5.
#   - headless: a signed setup program is downloaded, checked and handed off (handoff.json holds the
#     exact command line and the setup's sha256), and the program exits with status 0;
#   - headless: a tampered package ends as "error: ..." with no handoff.json, and the game runs on;
#   - headless, developer mode: no request reaches the service;
#   - the real window on this system: the offer ends as "error: ..." at once, nothing is downloaded
#     and no notice covers the window.
set -u
bin=$1
out=$(realpath -m "$2")/e2e-update
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }
for tool in makensis minisign jq sqlite3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
: "${SPROUTLE_UPDATE_TEST_KEY:?}" "${SPROUTLE_TEST_SERVICE:?}" "${SPROUTLE_MAKE_CERTS:?}"

bash "$SPROUTLE_MAKE_CERTS" "$out/certs" >/dev/null 2>&1 || fail "could not make certificates"
ca=$out/certs/ca.pem
files=$out/files
mkdir -p "$files"

# A tiny real NSIS setup program, signed with the test key; and a copy with one byte changed.
printf 'Name "sproutle"\nOutFile "%s"\nRequestExecutionLevel user\nSilentInstall silent\nSection\nSectionEnd\n' \
  "$files/sproutle-setup.exe" >"$out/tiny.nsi"
makensis -V1 "$out/tiny.nsi" >/dev/null || fail "makensis could not build the setup program"
minisign -S -s "$SPROUTLE_UPDATE_TEST_KEY" -m "$files/sproutle-setup.exe" -t "sproutle 0.2.5" </dev/null >/dev/null ||
  fail "minisign could not sign"
signature=$(base64 -w0 "$files/sproutle-setup.exe.minisig")
cp "$files/sproutle-setup.exe" "$files/tampered-setup.exe"
printf '\x5a' | dd of="$files/tampered-setup.exe" bs=1 seek=2000 conv=notrunc status=none

exec {service_out}< <(exec "$SPROUTLE_TEST_SERVICE" --cert "$out/certs/server.pem" --key "$out/certs/server.key" \
  --updates "$files" 2>"$out/service.stderr")
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null' EXIT
read -r -t 20 url <&"$service_out" || fail "the test service did not start: $(cat "$out/service.stderr")"

# The service offers 0.2.5 as the given file, with the good setup program's signature.
offer() {
  jq -n --arg url "$url/updates/files/$1" --arg signature "$signature" \
    '{version: "0.2.5", notes: "Faster fairies", pub_date: "2026-12-16T12:00:00Z",
      platforms: {"windows-x86_64-nsis": {url: $url, signature: $signature}}}' >"$files/windows.json"
}
service_log() { curl -s --cacert "$ca" "$url/control/log"; }
requests_to() { service_log | jq --arg p "$1" '[.[] | select(.path | startswith($p))] | length'; }

# One answer line for one request line; fails (status 1) when the program has ended.
ask() {
  echo "$1" >&"$game_in" 2>/dev/null || return 1
  local answer
  read -r -t 60 answer <&"$game_out" || return 1
  echo "$answer"
}
start_game() {  # data folder, then extra options
  local data=$1
  shift
  coproc GAME { exec timeout 120 "$bin" --automation --data-dir "$data" --service-url "$url" --ca-file "$ca" "$@" \
    2>>"$out/stderr"; }
  # Kept apart from the coprocess's own variables, which go when it ends.
  game_pid=$GAME_PID
  exec {game_in}>&"${GAME[1]}" {game_out}<&"${GAME[0]}"
}
# The program's exit status; its pipes are closed.
finish_game() {
  exec {game_in}>&- {game_out}<&-
  wait "$game_pid"
}
# The game goes on: the daily gift panel that opened by itself is closed and the garden entered.
enter_garden() {
  if [ "$(ask '{"cmd":"state"}' | jq -r '.services.panel')" != null ]; then
    ask '{"cmd":"click","action":"close"}' >/dev/null
    ask '{"cmd":"advance","ms":500}' >/dev/null
  fi
  ask '{"cmd":"click","action":"enter"}' >/dev/null
  ask '{"cmd":"advance","ms":500}' >/dev/null
  [ "$(ask '{"cmd":"state"}' | jq -r .mode)" = garden ]
}
# Moves time on until the update check has an outcome and prints it; "ended" when the program
# ended first. Each step takes real time too, as the check goes over the network.
outcome() {
  local step state status
  for step in $(seq 1 1200); do
    ask '{"cmd":"advance","ms":100}' >/dev/null || { echo ended; return; }
    state=$(ask '{"cmd":"state"}') || { echo ended; return; }
    status=$(jq -r '.services.updateStatus // ""' <<<"$state")
    [ -n "$status" ] && { echo "$status"; return; }
  done
  echo "no outcome"
}

# 1. A good package: downloaded, checked, handed off; the program exits 0.
offer sproutle-setup.exe
data=$out/data-good
start_game "$data" --headless
result=$(outcome)
[ "$result" = ended ] || fail "good package: the program ran on with outcome \"$result\" (stderr: $(cat "$out/stderr"))"
finish_game
status=$?
[ "$status" = 0 ] || fail "good package: exit status $status"
[ -f "$data/handoff.json" ] || fail "good package: no handoff.json"
installer=$(jq -r .installer "$data/handoff.json")
[ "$(jq -r .sha256 "$data/handoff.json")" = "$(sha256sum <"$files/sproutle-setup.exe" | cut -d' ' -f1)" ] ||
  fail "good package: the recorded sha256 is not the setup program's"
cmp -s "$installer" "$files/sproutle-setup.exe" || fail "good package: $installer is not the setup program"
[ "$(stat -c %a "$(dirname "$installer")")" = 700 ] || fail "good package: the installer's folder is not private"
expected=$(jq -cn --arg data "$data" --arg url "$url" --arg ca "$ca" \
  '["/P", "/UPDATE", "/R", "/ARGS", "--automation", "--data-dir", $data, "--service-url", $url, "--ca-file", $ca, "--headless"]')
[ "$(jq -c .arguments "$data/handoff.json")" = "$expected" ] ||
  fail "good package: arguments $(jq -c .arguments "$data/handoff.json"), expected $expected"
[ "$(requests_to /updates/files/sproutle-setup.exe)" = 1 ] || fail "good package: downloaded $(requests_to /updates/files/) times"
[ "$(service_log | jq -r '[.[] | select(.path == "/updates/sproutle/windows.json")][0].type')" = application/json ] ||
  fail "the check did not ask for JSON: $(service_log)"
rm -rf "$(dirname "$installer")"

# 2. A tampered package: refused, nothing handed off, the game runs on with the notice gone.
offer tampered-setup.exe
data=$out/data-tampered
start_game "$data" --headless
result=$(outcome)
case $result in
  "error: the package does not match its signature") ;;
  *) fail "tampered package: outcome \"$result\"" ;;
esac
[ ! -e "$data/handoff.json" ] || fail "tampered package: handoff.json was written"
ask '{"cmd":"advance","ms":1000}' >/dev/null || fail "tampered package: the game stopped"
state=$(ask '{"cmd":"state"}') || fail "tampered package: the game stopped"
[ "$(jq -r .services.notice <<<"$state")" = null ] || fail "tampered package: the notice stayed: $state"
enter_garden || fail "tampered package: the garden does not open: $(ask '{"cmd":"state"}')"
ask '{"cmd":"window","event":"close"}' >/dev/null
finish_game || fail "tampered package: exit status $?"

# 3. Developer mode: no request at all reaches the service.
data=$out/data-developer
start_game "$data" --headless
ask '{"cmd":"window","event":"close"}' >/dev/null
finish_game
sqlite3 "$data/store.sqlite3" "INSERT OR REPLACE INTO kv(key, value) VALUES('sproutle.debug', '1')" ||
  fail "developer mode: cannot write the store"
before=$(service_log | jq length)
start_game "$data" --headless
for step in 1 2 3 4 5 6; do ask '{"cmd":"advance","ms":1000}' >/dev/null || fail "developer mode: the game stopped"; done
state=$(ask '{"cmd":"state"}')
[ "$(jq -r '.services.updateStatus' <<<"$state")" = "" ] || fail "developer mode: outcome $(jq .services.updateStatus <<<"$state")"
ask '{"cmd":"window","event":"close"}' >/dev/null
finish_game
[ "$(service_log | jq length)" = "$before" ] || fail "developer mode: requests reached the service: $(service_log | jq -c ".[$before:]")"

# 4. The real window on this system cannot start a Windows setup program: the offer is refused at
#    once, without a download and without covering the window.
source "$(dirname "$0")/../e2e/display.bash"
start_virtual_display
trap 'kill "$XVFB_PID" "$service_pid" 2>/dev/null' EXIT
export SDL_AUDIODRIVER=dummy
offer sproutle-setup.exe
downloads=$(requests_to /updates/files/)
data=$out/data-window
start_game "$data"
result=$(outcome)
case $result in
  "error: "*Windows*) ;;
  *) fail "window: outcome \"$result\"" ;;
esac
state=$(ask '{"cmd":"state"}') || fail "window: the game stopped"
[ "$(jq -r .services.notice <<<"$state")" = null ] || fail "window: a notice covers the window: $state"
[ "$(requests_to /updates/files/)" = "$downloads" ] || fail "window: the package was downloaded"
enter_garden || fail "window: the garden does not open: $(ask '{"cmd":"state"}')"
ask '{"cmd":"window","event":"close"}' >/dev/null
finish_game || fail "window: exit status $?"
echo ok
