#!/usr/bin/env bash
# Sets up the machine, builds Kelvork and starts it on a fresh demo database in demo/, whose last
# month of punches two simulated terminals hand over to `termdesk --collect` first (see
# scripts/demo-fill.sh). Without a display it starts a virtual one (Xvfb), so the command also
# works on a bare server. KELVORK_DEMO_NO_GUI=1 stops after the collecting.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

demo=${KELVORK_DEMO_DIR:-$root/demo}
rm -rf "$demo"
"$root/scripts/demo-fill.sh" "$root/build/bin" "$demo"
# The fingerprint tab on the simulated scanner over a folder of synthetic finger images.
if [ -x "$root/build/bin/kelvork-finger-images" ]; then
  "$root/build/bin/kelvork-finger-images" "$demo/FingerImages" 3 3
  printf '[Fingerprint]\r\nScanner=simulated\r\nImageFolder=FingerImages\r\n' >>"$demo/Pendrix.dat"
fi
if [ "${KELVORK_DEMO_NO_GUI:-0}" = "1" ]; then
  echo "run-demo: the demo is ready in $demo"
  exit 0
fi

run=("$root/build/bin/kelvork" --home "$demo")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-demo: no display; starting Kelvork on a virtual display (xvfb-run)"
  exec xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}"
fi
exec "${run[@]}"
