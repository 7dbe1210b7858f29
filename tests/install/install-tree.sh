#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop finds
# there: the binary, the desktop entry, the icon its Icon= names, and metainfo
# whose launchable is that entry; the installed files validate as a tree.
# Usage: install-tree.sh <build dir> <desktop-file-validate> <appstreamcli>
set -euo pipefail
build_dir=$1 validate_desktop=$2 appstreamcli=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
id=org.farlook.Farlook
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -x "$prefix/bin/farlook" ] || fail "no executable bin/farlook"
[ -f "$entry" ] || fail "no desktop entry share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no metainfo share/metainfo/$id.metainfo.xml"

icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$icon" = "$id" ] || fail "the entry's Icon is '$icon', not the application id"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] \
  || fail "no scalable icon $icon.svg in the hicolor theme"
exec_binary=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$prefix/bin/$exec_binary" ] || fail "the entry runs '$exec_binary', which is not installed in bin/"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $id.desktop"

"$validate_desktop" "$entry"
"$appstreamcli" validate-tree --strict --no-net "$prefix"
echo "installed tree in order"
