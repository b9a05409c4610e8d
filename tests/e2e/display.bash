# Sourced by the end-to-end scripts that need a display: starts Xvfb on a free display number
# (or says why not and exits 0 when Xvfb is not installed) and stops it when the script ends.

start_virtual_display() {
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed"
    exit 0
  fi
  local number
  for number in $(seq 90 140); do
    [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ] && continue
    Xvfb ":${number}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    trap 'kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null' EXIT
    local tries
    for tries in $(seq 1 100); do
      if [ -e "/tmp/.X11-unix/X${number}" ]; then
        export DISPLAY=":${number}"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break  # lost the race for this number
      sleep 0.05
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  echo "FAIL: could not start Xvfb"
  exit 1
}

fail() {
  echo "FAIL: $*"
  exit 1
}
