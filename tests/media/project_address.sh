#!/usr/bin/env bash
# A project from elsewhere whose background is an address on a local server, opened in the real window:
# the window shows the project (its image), never contacts the address (the server counts requests), says
# once that the background picture was not loaded, and does not keep asking for it (it sits idle, not at
# a full core). A missing built-in picture the same. Then the user quits.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb
e2e_window_settings "$bin"
cd "$E2E_TMP"

# The server: counts every request in hits.txt; its port goes to port.txt.
python3 -c '
import http.server, sys
class Count(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        open("hits.txt", "a").write(self.path + "\n")
        self.send_response(404); self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Count)
open("port.txt", "w").write(str(server.server_address[1]))
server.serve_forever()
' &
E2E_PIDS+=($!)
for _ in $(seq 1 50); do [ -s port.txt ] && break; sleep 0.1; done
port=$(cat port.txt)

# Projects as the window saves them, with the address their author wrote.
make_project() {
  PYTHONPATH="$here" python3 - "$1" "$2" <<'PY'
import json, sys
from test_files import png, project
path, address = sys.argv[1], sys.argv[2]
design = {"mediaType": "file", "mediaSize": [320, 200], "canvasSize": [320, 240], "backgroundType": "url",
          "backgroundUrl": address}
entries = [(b"design.json", json.dumps({"format": "vellumo-project", "design": design}).encode()),
           (b"media", png(320, 200, b"\x30\x60\xc0")), (b"annotations.json", b"[]")]
open(path, "wb").write(project(entries))
PY
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$E2E_APP_PID/stat"; }

for address in "http://127.0.0.1:$port/background.jpg" "qrc:/no/such/photo.jpg"; do
  make_project elsewhere.vellumo "$address"
  e2e_start_app "$bin" "$E2E_TMP/elsewhere.vellumo"
  e2e_wait_main_window
  e2e_wait_log "ProjectController: opened: "
  e2e_wait_log "ImageLoader: cannot load $address"
  # The canvas draws and goes quiet: over two seconds it uses far less than a core.
  sleep 1
  before=$(cpu_ticks)
  sleep 2
  used=$(( $(cpu_ticks) - before ))
  [ "$used" -lt "$(getconf CLK_TCK)" ] || fail "$address: the window kept busy ($used ticks in 2 s)"
  [ "$(grep -c "ImageLoader: cannot load" "$E2E_LOG")" -eq 1 ] || fail "$address: asked for more than once"
  [ ! -e hits.txt ] || fail "$address: the window contacted the address: $(cat hits.txt)"
  grep -q "decoded\|opened: $E2E_TMP/elsewhere.vellumo" "$E2E_LOG" || fail "the project did not open"
  e2e_quit_app
done
pass
