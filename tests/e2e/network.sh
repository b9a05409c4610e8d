# The game against the local HTTPS test service (tests/service): two devices sharing a player key,
# a misbehaving service, closing during a sync, the seasons refresh and the daily hello.
set -u
exec python3 "$(dirname "$0")/network.py" "$1" "$2"
