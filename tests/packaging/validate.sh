#!/usr/bin/env bash
# The freedesktop validators on the installed files (the prefix of packaging_install):
#   validate.sh desktop ROOT     desktop-file-validate on the desktop entry
#   validate.sh appstream ROOT   appstreamcli on the metainfo, alone and with the installed tree
# Errors, warnings and AppStream infos fail (pedantic remarks do not); of desktop-file-validate's hints
# only the one about the two main categories is expected, as the entry lists Graphics and Utility on
# purpose.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
kind="$1" root="$2"

case "$kind" in
  desktop)
    entry="$root/share/applications/$APP_ID.desktop"
    [ -f "$entry" ] || fail "no desktop entry at $entry"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    echo "$out"
    unexpected=$(grep -v 'hint: value "Graphics;Utility;" for key "Categories"' <<<"$out" | grep -v '^$' || true)
    [ -z "$unexpected" ] || fail "desktop-file-validate reported: $unexpected"
    pass "desktop-file-validate $(desktop-file-validate --help >/dev/null 2>&1 && dpkg-query -W -f='${Version}' desktop-file-utils 2>/dev/null)"
    ;;
  appstream)
    metainfo="$root/share/metainfo/$APP_ID.metainfo.xml"
    [ -f "$metainfo" ] || fail "no metainfo at $metainfo"
    out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    echo "$out"
    ! grep -qE '^\s*[EWI]:' <<<"$out" || fail "appstreamcli validate reported errors, warnings or infos"
    # The tree check also finds the desktop entry the metainfo launches and the icon.
    out=$(appstreamcli validate-tree --no-net --no-color "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
    echo "$out"
    ! grep -qE '^\s*[EWI]:' <<<"$out" || fail "appstreamcli validate-tree reported errors, warnings or infos"
    pass "appstreamcli $(appstreamcli --version | head -n 1)"
    ;;
  *) fail "validate.sh: unknown kind '$kind' (desktop or appstream)" ;;
esac
