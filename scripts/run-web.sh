#!/usr/bin/env bash
# Builds the browser page and serves it on this machine: open the printed address in a browser (a
# phone on the same network reaches it through the machine's address with --bind 0.0.0.0, but a
# browser keeps the offline copy and the installing only for localhost or https).
# Usage: scripts/run-web.sh [PORT] [--bind ADDRESS]   (default 8080 on 127.0.0.1)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=8080
bind=127.0.0.1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --bind) [[ $# -ge 2 ]] || { echo "scripts/run-web.sh: --bind needs an address" >&2; exit 2; }
      bind=$2; shift 2 ;;
    *[!0-9]* | "") echo "scripts/run-web.sh: \"$1\" is not a port number (usage: run-web.sh [PORT] [--bind ADDRESS])" >&2
      exit 2 ;;
    *) port=$1; shift ;;
  esac
done
"$root/scripts/build-web.sh"
page="$root/build/web/page"
host=$bind
[[ "$bind" == 0.0.0.0 ]] && host=localhost
echo "Spireguard is served at http://$host:$port/ (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind "$bind" --directory "$page"
