# The game builds without any test tool, and `make package` material gives a sound .deb:
# a scratch build with BUILD_TESTING=OFF, where looking for GoogleTest or Google Benchmark would fail
# the configure step, builds the game and its desktop files; CPack packs them with the dependencies
# dpkg-shlibdeps reads from the binary.
set -u
bin=$1
out=$(realpath -m "$2")/e2e-package
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(dirname "$bin")
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$out"
mkdir -p "$out/poison"

# Any search for a test-only package ends the configure step with a message naming it.
for package in GTest GMock benchmark httplib; do
  echo "message(FATAL_ERROR \"looked for test-only package $package\")" >"$out/poison/Find$package.cmake"
done
font_dir=$(grep -E '^SPROUTLE_FONT_DIR:' "$build_dir/CMakeCache.txt" | cut -d= -f2-)

# The poison works: with the tests on, the configure step stops at GoogleTest.
cmake -S "$source_dir" -B "$out/with-tests" -G Ninja -DCMAKE_MODULE_PATH="$out/poison" \
  -DSPROUTLE_FONT_DIR="$font_dir" >"$out/with-tests.log" 2>&1 &&
  fail "configuring with the tests on did not look for GoogleTest"
grep -q 'looked for test-only package GTest' "$out/with-tests.log" || fail "unexpected configure failure: $(tail -5 "$out/with-tests.log")"

# Release objects carry no debug paths, so ccache serves them again on the next run.
scratch=$out/scratch
cmake -S "$source_dir" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_MODULE_PATH="$out/poison" -DSPROUTLE_FONT_DIR="$font_dir" >"$out/configure.log" 2>&1 ||
  fail "configure without tests: $(tail -20 "$out/configure.log")"
cmake --build "$scratch" -j2 --target sproutle desktop_files >"$out/build.log" 2>&1 ||
  fail "build without tests: $(tail -20 "$out/build.log")"
[ "$("$scratch/sproutle" --version)" = "sproutle 0.2.4" ] || fail "the game built without tests does not run"
if grep -qiE 'gtest|gmock|benchmark' "$scratch/build.ninja"; then fail "the build without tests still names a test library"; fi

(cd "$scratch" && cpack -G DEB >"$out/cpack.log" 2>&1) || fail "cpack: $(tail -20 "$out/cpack.log")"
deb=$scratch/sproutle_0.2.4_amd64.deb
[ -f "$deb" ] || deb=$(ls "$scratch"/sproutle_0.2.4_*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || fail "no .deb was made: $(ls "$scratch")"

dpkg-deb --info "$deb" >"$out/info.txt" || fail "dpkg-deb --info"
field() { sed -n "s/^ $1: //p" "$out/info.txt"; }
[ "$(field Package)" = sproutle ] || fail "package name: $(field Package)"
[ "$(field Version)" = 0.2.4 ] || fail "package version: $(field Version)"
[ "$(field Section)" = games ] || fail "package section: $(field Section)"
depends=$(field Depends)
depends_names=$(echo "$depends" | tr ',' '\n' | sed 's/ *(.*//; s/^ *//')
for library in libc6 libstdc++6 libsdl2-2.0-0 libcairo2 libpango-1.0-0 libpangocairo-1.0-0 libfontconfig1 \
  libglib2.0-0 libsqlite3-0 libcurl4; do
  grep -qxF "$library" <<<"$depends_names" || fail "Depends lacks $library: $depends"
done
echo "$depends" | grep -qiE 'gtest|gmock|benchmark' && fail "Depends names a test library: $depends"

dpkg-deb --contents "$deb" >"$out/contents.txt" || fail "dpkg-deb --contents"
files=$(awk '$1 !~ /^d/ { print $6 }' "$out/contents.txt" | sed 's|^\./||' | sort)
id=com.tavimo.sproutle
expected="usr/games/sproutle
usr/share/applications/$id.desktop
usr/share/doc/sproutle/LICENSE
usr/share/doc/sproutle/OFL.txt
usr/share/man/man6/sproutle.6
usr/share/metainfo/$id.metainfo.xml"
for n in 16 22 24 32 48 64 128 256 512; do
  expected="$expected
usr/share/icons/hicolor/${n}x${n}/apps/$id.png"
done
expected=$(printf '%s\n' "$expected" | sort)
[ "$files" = "$expected" ] || fail "package files differ:
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$files"))"
grep -qE '^-rwxr-xr-x .* \./usr/games/sproutle$' "$out/contents.txt" || fail "the game is not executable in the package"

# The packed game is stripped and still runs.
dpkg-deb -x "$deb" "$out/unpacked" || fail "dpkg-deb -x"
file "$out/unpacked/usr/games/sproutle" | grep -q ', stripped' || fail "the packed game is not stripped"
[ "$("$out/unpacked/usr/games/sproutle" --version)" = "sproutle 0.2.4" ] || fail "the packed game does not run"

echo "ok: $(basename "$deb"), Depends: $depends"
