#!/bin/sh
# Every text the code shows has its Spanish, French and German translation:
# each catalogue, refreshed from the sources into a scratch copy, holds no
# unfinished entry. Texts asked of Qt's own catalogue under its own classes
# (QWidgetTextControl's "Select All") are Qt's to translate. Prints the texts
# that are missing.
#   check_translations.sh <lupdate> <src dir> <catalogue dir>
set -eu
LUPDATE=$1
SRC=$2
TS=$3
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
status=0
for lang in es fr de; do
    cp "$TS/tovella_$lang.ts" "$TMP/"
    "$LUPDATE" -silent -locations none -source-language en -I "$SRC" "$SRC" -ts "$TMP/tovella_$lang.ts" >/dev/null
    missing=$(awk '
        /<name>/ { context = $0; gsub(/.*<name>|<\/name>.*/, "", context) }
        /<source>/ { source = $0; gsub(/.*<source>|<\/source>.*/, "", source) }
        /type="unfinished"/ && context !~ /^QWidget/ { print "  " context ": " source }
    ' "$TMP/tovella_$lang.ts")
    if [ -n "$missing" ]; then
        echo "tovella_$lang.ts has no translation of:"
        echo "$missing"
        status=1
    fi
done
exit $status
