#!/usr/bin/env bash
# Rebuilds the sample lessons in cards/ from their UTF-8 sources here: CR LF
# line ends, then the lesson's own encoding. Run after editing a source.
# (beginner.txt is converted by its own author's steps, not here.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cards=$(dirname "$here")

convert() {  # source encoding lesson
    sed 's/$/\r/' "$here/$1" | iconv -f UTF-8 -t "$2" >"$cards/$3.tmp"
    mv "$cards/$3.tmp" "$cards/$3"
}

convert vocabulary.txt BIG5 vocabulary.b5
convert simplified.txt GB2312 simplified.gb
convert japanese.txt EUC-JP japanese.kf
# In 7-bit JIS the line ends yield no character and the two characters after
# ']' are skipped, so each meaning stands on its reading's line after two spaces.
convert japanese-jis.txt ISO-2022-JP japanese.jis
convert korean.txt EUC-KR korean.euk
