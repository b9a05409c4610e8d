#!/bin/sh
# Builds the manual page from the template and the program's own --help, so that every option the
# program accepts is listed. Usage: man_page.sh PROGRAM TEMPLATE OUTPUT
set -eu
program=$1 template=$2 output=$3

help=$("$program" --help)
version=$("$program" --version)
# A fixed date keeps rebuilds byte-identical; SOURCE_DATE_EPOCH wins when a packager sets it.
date=$(date -u -d "@${SOURCE_DATE_EPOCH:-1797379200}" +%Y-%m-%d)

# Each "  -x, --name ARG   text" item of the help (with its indented continuation lines) becomes
# a tagged paragraph: option names in bold, their arguments in italics.
options=$(printf '%s\n' "$help" | awk '
  function roff(text) { gsub(/\\/, "\\e", text); return text }
  function term(text,   n, word, i, out, comma) {
    n = split(text, word, " ")
    out = ""
    for (i = 1; i <= n; i++) {
      comma = ""
      if (word[i] ~ /,$/) { comma = ","; sub(/,$/, "", word[i]) }
      if (word[i] ~ /^-/) { gsub(/-/, "\\-", word[i]); word[i] = "\\fB" word[i] "\\fR" }
      else word[i] = "\\fI" roff(word[i]) "\\fR"
      out = out (i > 1 ? " " : "") word[i] comma
    }
    return out
  }
  function flush(   text) {
    if (name == "") return
    print ".TP"
    print term(name)
    text = roff(about)
    if (text ~ /^[.\047]/) text = "\\&" text
    print text
    name = ""; about = ""
  }
  /^  -/ {
    flush()
    line = substr($0, 3)
    if (match(line, /  +/)) { name = substr(line, 1, RSTART - 1); about = substr(line, RSTART + RLENGTH) }
    else { name = line; about = "" }
    next
  }
  /^   +[^ ]/ {
    if (name != "") { line = $0; sub(/^ +/, "", line); about = about (about == "" ? "" : " ") line }
    next
  }
  { flush() }
  END { flush() }
')
[ -n "$options" ] || { echo "man_page.sh: no options found in $program --help" >&2; exit 1; }

tmp="$output.tmp"
# Values pass through the environment: awk -v would read the backslashes of roff as escapes.
OPTIONS=$options VERSION=$version DATE=$date awk '
  $0 == "@OPTIONS@" { print ENVIRON["OPTIONS"]; next }
  { gsub(/@VERSION@/, ENVIRON["VERSION"]); gsub(/@DATE@/, ENVIRON["DATE"]); print }
' "$template" >"$tmp"
mv "$tmp" "$output"
