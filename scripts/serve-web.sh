#!/usr/bin/env bash
# Serves the browser build (build-web/site/) over HTTP: bash scripts/serve-web.sh [PORT]
# Listens on 127.0.0.1 (default port 8080). VELMORA_WEB_HOST=0.0.0.0 opens it to the local
# network, so a phone on the same Wi-Fi can play it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
site="$root/build-web/site"
port="${1:-8080}"
host="${VELMORA_WEB_HOST:-127.0.0.1}"

if [ $# -gt 1 ]; then
  echo "usage: bash scripts/serve-web.sh [PORT]" >&2
  exit 2
fi
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "serve-web: bad port '$port': give a number from 1 to 65535" >&2
  exit 2
fi
port=$((10#$port))
if [ ! -f "$site/index.html" ] || [ ! -f "$site/velmora.js" ]; then
  echo "serve-web: $site is missing or incomplete: run bash scripts/build-web.sh first" >&2
  exit 1
fi

exec python3 - "$site" "$host" "$port" <<'EOF'
import errno
import functools
import http.server
import socket
import sys

site, host, port = sys.argv[1], sys.argv[2], int(sys.argv[3])


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".json": "application/json",
        ".html": "text/html; charset=utf-8",
        ".css": "text/css",
        ".png": "image/png",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        # Revalidate every time: a rebuild shows on the next reload (the service worker
        # is what keeps the game offline, not the HTTP cache).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def lan_address():
    # Connecting a UDP socket sends nothing; it only picks the interface a route would use.
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("10.254.254.254", 1))
            return s.getsockname()[0]
    except OSError:
        pass
    try:
        return socket.gethostbyname(socket.gethostname())
    except OSError:
        return None


try:
    handler = functools.partial(Handler, directory=site)
    server = http.server.ThreadingHTTPServer((host, port), handler)
except OSError as e:
    if e.errno == errno.EADDRINUSE:
        sys.exit(f"serve-web: port {port} is already in use; "
                 "give another: bash scripts/serve-web.sh PORT")
    sys.exit(f"serve-web: cannot listen on {host}:{port}: {e.strerror or e}")

print(f"Serving {site}", flush=True)
if host in ("0.0.0.0", ""):
    print(f"  on this machine:   http://127.0.0.1:{port}/", flush=True)
    lan = lan_address()
    if lan and not lan.startswith("127."):
        print(f"  on the network:    http://{lan}:{port}/", flush=True)
        print("  (from a network address the game plays, but installing it and offline", flush=True)
        print("  play need https or localhost)", flush=True)
    else:
        print("  no network address found for this machine", flush=True)
else:
    print(f"  open http://{host}:{port}/", flush=True)
print("Ctrl+C stops it.", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
finally:
    server.server_close()
EOF
