#!/usr/bin/env bash
# Takes a screenshot of Termdesk's window with two simulated terminals (777001 over TCP, 123456 on
# a pseudo-terminal as COM3) on a virtual display (Xvfb).
# Usage: termdesk/scripts/screenshot.sh LANGUAGE OUT.png [BUILD_DIR]
#   LANGUAGE   1 Simplified Chinese, 2 English, 3 Traditional Chinese
#   BUILD_DIR  default build/ (must hold bin/termdesk and bin/termlink-sim)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
language=${1:?language 1, 2 or 3}
out=${2:?output file}
build=${3:-$root/build}
for tool in Xvfb xwininfo import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool missing (run scripts/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 2048x1600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 1 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# A free TCP port for the library's server.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build"/bin/Termdesk.* "$work/home/"
printf '[SYSCONTROL]\nLanguage=%s\n' "$language" >"$work/home/Pendrix.dat"
printf '[Terminals]\nCount=2\n[Terminal1]\nKind=tcp\nSno=777001\n[Terminal2]\nKind=serial\nSno=123456\nPort=3\nSensorid=Hall\n' \
  >"$work/home/Termdesk.dat"

"$build/bin/termlink-sim" --sno 777001 --tcp "$port" --records 2000 --persons 40 >"$work/net.log" 2>&1 &
pids+=($!)
"$build/bin/termlink-sim" --sno 123456 --pty --records 300 --persons 12 >"$work/line.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do grep -q /dev/ "$work/line.log" && break; sleep 0.1; done
device=$(grep -o '/dev/[^ ]*' "$work/line.log" | head -n1)

XDG_RUNTIME_DIR="$work/runtime" TERMLINK_TCP_PORT=$port TERMLINK_COM3=$device QT_QPA_PLATFORM=xcb \
  "$build/bin/termdesk" --home "$work/home" >"$work/termdesk.log" 2>&1 &
app=$!
pids+=($app)

window=""
for _ in $(seq 1 100); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -E '"Termdesk' | awk '{print $1}' | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || { echo "screenshot: termdesk ended early:" >&2; cat "$work/termdesk.log" >&2; exit 1; }
  sleep 0.2
done
[ -n "$window" ] || { echo "screenshot: the Termdesk window did not appear" >&2; exit 1; }
sleep "${TERMDESK_SCREENSHOT_DELAY:-2.5}" # the TCP terminal connects and the list shows it
mkdir -p "$(dirname "$out")"
import -window "$window" "$out"
echo "screenshot: $out"
