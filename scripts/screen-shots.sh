#!/usr/bin/env bash
# Pictures of screens on the demo database, in Chinese and English, for docs/screenshots/.
# Usage: scripts/screen-shots.sh [BUILD_DIR] ITEM:NAME...
#   e.g. scripts/screen-shots.sh build M1:departments G2:employees
#   makes docs/screenshots/departments-chs.png, departments-en.png, employees-chs.png, ...
# Each language gets its own demo database (names fit the language) in a temporary folder; the
# screen is opened through its menu item on a virtual display and its window saved.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ -d "$1" ]; then build=$1; shift; fi
for tool in kelvork-demo kelvork-screen-shot; do
  [ -x "$build/bin/$tool" ] || { echo "screen-shots: $build/bin/$tool not found (build first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lang in chs:1 en:2; do
  code=${lang%%:*}
  home=$work/$code
  mkdir -p "$home" "$work/runtime-$code"
  chmod 700 "$work/runtime-$code"
  cp "$build"/bin/Kelvork.* "$home/"
  printf '[SYSCONTROL]\nLanguage=%s\n' "${lang##*:}" >"$home/Pendrix.dat"
  "$build/bin/kelvork-demo" --db "$home/Rud2003.db" --employees 200 --days 31 --lang "$code" >/dev/null
  for shot in "$@"; do
    out=$root/docs/screenshots/${shot#*:}-$code.png
    # A settings folder of its own: no column layout kept by earlier runs.
    XDG_CONFIG_HOME="$work/config-$code" XDG_RUNTIME_DIR="$work/runtime-$code" KELVORK_AUTOLOGIN=Admin QT_QPA_PLATFORM=xcb \
      xvfb-run -a -s "-screen 0 1600x1200x24" \
      "$build/bin/kelvork-screen-shot" --home "$home" --item "${shot%%:*}" --out "$out"
  done
done
