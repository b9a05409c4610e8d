# Installing the game into a prefix gives exactly the desktop program's files, and each one is sound:
# the desktop entry and the metainfo pass their validators, every icon has its stated size and shows
# the drawing, the manual page renders and lists every option, the data folder and the variables.
set -u
bin=$1
out=$(realpath -m "$2")/e2e-install
build=$(dirname "$bin")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

prefix=$out/prefix
cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 || fail "cmake --install: $(cat "$out/install.log")"

id=com.tavimo.sproutle
expected="games/sproutle
share/applications/$id.desktop
share/doc/sproutle/LICENSE
share/doc/sproutle/OFL.txt
share/man/man6/sproutle.6
share/metainfo/$id.metainfo.xml"
for n in 16 22 24 32 48 64 128 256 512; do
  expected="$expected
share/icons/hicolor/${n}x${n}/apps/$id.png"
done
expected=$(printf '%s\n' "$expected" | sort)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual"))"

# DESTDIR puts the same tree under a staging folder.
DESTDIR=$out/stage cmake --install "$build" --prefix /usr >/dev/null 2>&1 || fail "install with DESTDIR"
staged=$(cd "$out/stage/usr" && find . -type f | sed 's|^\./||' | sort)
[ "$staged" = "$expected" ] || fail "DESTDIR install differs"

[ -x "$prefix/games/sproutle" ] || fail "the installed game is not executable"
[ "$("$prefix/games/sproutle" --version)" = "sproutle 0.2.4" ] || fail "the installed game does not run"

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for line in "Name=sproutle" "Exec=sproutle" "Icon=$id" "Categories=Game;Simulation;" "StartupWMClass=sproutle"; do
  grep -qx "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -q '^Comment=.' "$desktop" || fail "desktop entry has no Comment"
grep -q '^Keywords=.' "$desktop" || fail "desktop entry has no Keywords"

metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$out/appstream.log" 2>&1 || fail "appstreamcli: $(cat "$out/appstream.log")"
grep -q '<release version="0.2.4"' "$metainfo" || fail "metainfo lacks the release 0.2.4"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"

for n in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${n}x${n}/apps/$id.png
  [ -s "$png" ] || fail "$png is empty"
  size=$(identify -format '%m %wx%h' "$png") || fail "$png is not an image"
  [ "$size" = "PNG ${n}x${n}" ] || fail "$png is $size, expected PNG ${n}x${n}"
  # The dark tile fills most of the square; an empty or blank drawing would not.
  coverage=$(convert "$png" -alpha extract -format '%[fx:mean]' info:)
  awk -v c="$coverage" 'BEGIN { exit !(c > 0.8) }' || fail "$png is mostly transparent ($coverage)"
  colours=$(convert "$png" -alpha off -unique-colors -format '%w' info:)
  [ "$colours" -ge 4 ] || fail "$png has only $colours colours"
done

page=$prefix/share/man/man6/sproutle.6
LC_ALL=C MANWIDTH=100 man -l "$page" >"$out/man.txt" 2>"$out/man.err" || fail "man -l: $(cat "$out/man.err")"
[ -s "$out/man.txt" ] || fail "man -l rendered nothing"
[ ! -s "$out/man.err" ] || fail "man -l warned: $(cat "$out/man.err")"
# Every option of --help is on the page.
for option in $("$bin" --help | grep -oE '^  -[^ ]*( --[a-z-]+)?' | tr -d ','); do
  grep -qF -- "$option" "$out/man.txt" || fail "the manual page lacks $option"
done
grep -qF 'com.tavimo.sproutle/store.sqlite3' "$out/man.txt" || fail "the manual page lacks the data folder"
# Every variable the program reads is described, and every one described is read.
read_variables=$(grep -rhoE '"SPROUTLE_[A-Z_]+"' "$source_dir/src" | tr -d '"' | sort -u)
for variable in XDG_DATA_HOME $read_variables; do
  grep -qE "^ +$variable\$" "$out/man.txt" || fail "the manual page does not describe $variable"
done
for variable in $(grep -oE '^ +SPROUTLE_[A-Z_]+$' "$out/man.txt" | tr -d ' '); do
  grep -qxF "$variable" <<<"$read_variables" || fail "the manual page describes $variable, which the program never reads"
done

echo "ok: $(echo "$actual" | wc -l) files installed and checked"
