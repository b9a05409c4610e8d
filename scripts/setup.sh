#!/usr/bin/env bash
# Prepares a Debian machine to build sproutle: system packages, then the Fredoka faces.
# Safe to run again: it only does what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsodium-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xdotool imagemagick sox ca-certificates minisign nsis openssl jq sqlite3 curl
  libglib2.0-dev gsettings-desktop-schemas
  dpkg-dev file desktop-file-utils appstream man-db
)

# The fuzz harnesses (`make fuzz`) build with clang and its libFuzzer; without them only that run
# is skipped, so they are installed when the set-up may install packages and never demanded.
fuzz_packages=(clang-14 libclang-rt-14-dev)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ "$(id -u)" = 0 ]; then
  for p in "${fuzz_packages[@]}"; do
    installed "$p" || missing+=("$p")
  done
fi
# npm may come with a Node.js of another origin; the Debian package is only needed without one.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "setup: these packages are missing; install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

# The interface typeface: Fredoka 600 and 700 from the npm package, checked by hash.
font_pkg="@expo-google-fonts/fredoka@0.4.1"
declare -A font_sha=(
  [600SemiBold/Fredoka_600SemiBold.ttf]=021e30b2bb317fa3618bad84289179f93c9607220cbf9a77ff3f83d7688e43a8
  [700Bold/Fredoka_700Bold.ttf]=d5b9534228a0359dad311598dd57e3d14111ce44aee9d8aac6aeca349bcbffea
)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/sproutle-build/fonts"
dest=assets/fonts

hash_ok() { [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$2" ]; }

need_fetch=0
for src in "${!font_sha[@]}"; do
  name=$(basename "$src")
  if hash_ok "$dest/$name" "${font_sha[$src]}"; then continue; fi
  if hash_ok "$cache/$name" "${font_sha[$src]}"; then cp "$cache/$name" "$dest/$name"; continue; fi
  need_fetch=1
done

if ((need_fetch)); then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  echo "setup: fetching $font_pkg"
  (cd "$tmp" && npm pack --silent "$font_pkg" >/dev/null && tar xzf ./*.tgz)
  mkdir -p "$cache"
  for src in "${!font_sha[@]}"; do
    name=$(basename "$src")
    if ! hash_ok "$tmp/package/$src" "${font_sha[$src]}"; then
      echo "setup: $name from $font_pkg does not match its sha256; refusing it" >&2
      exit 1
    fi
    cp "$tmp/package/$src" "$dest/$name"
    cp "$tmp/package/$src" "$cache/$name"
  done
fi
