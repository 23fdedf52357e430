# Helpers of the packaging tests: the desktop id, failing with a message, and reading a desktop entry.
APP_ID=io.github.vellumo.Vellumo

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $(basename "$0") $*"; }

# entry_value FILE GROUP KEY: the value of KEY in [GROUP] of a desktop entry (empty when missing).
entry_value() {
  awk -v group="[$2]" -v key="$3" '
    /^\[/ { in_group = ($0 == group); next }
    in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}

# The list of files under a folder, relative to it, sorted as the expected lists are.
file_list() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}
