#!/bin/sh
# Fails when a text shown to people names a place of another desktop system
# (a menu bar, a Dock, privacy permissions that Linux does not have). Only
# quoted strings in C++ and QML are looked at, not comments or identifiers.
set -eu
src=${1:?usage: foreign-words.sh <src dir>}
pattern='"[^"]*([Mm]enu[ -][Bb]ar|\bDock\b|Screen Recording or Accessibility|Accessibility permission|System Settings|Login Items)[^"]*"'
found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.qml' "$pattern" "$src" || true)
if [ -n "$found" ]; then
    echo "texts naming another system's places:"
    echo "$found"
    exit 1
fi
