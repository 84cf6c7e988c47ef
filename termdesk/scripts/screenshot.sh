#!/usr/bin/env bash
# Takes a screenshot of Termdesk's window on a virtual display (Xvfb): two simulated terminals
# (777001 over TCP, 123456 on a pseudo-terminal as COM3), the network terminal's clock and
# information read, its records caught downloading.
# Usage: termdesk/scripts/screenshot.sh LANGUAGE OUT.png [BUILD_DIR]
#   LANGUAGE   1 Simplified Chinese, 2 English, 3 Traditional Chinese
#   BUILD_DIR  default build/ (must hold bin/termdesk-screenshot)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
language=${1:?language 1, 2 or 3}
out=${2:?output file}
build=${3:-$root/build}
exe=$build/bin/termdesk-screenshot
[ -x "$exe" ] || { echo "screenshot: $exe not found (cmake --build $build --target termdesk-screenshot)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "screenshot: Xvfb missing (run scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 2048x1600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
mkdir -p "$work/runtime" "$(dirname "$out")"
chmod 700 "$work/runtime"
DISPLAY=":$display" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$exe" "$language" "$out"
