#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR, prefix /usr), checks that every file an
# installation needs is there, that the units name the installed termdesk, and that every
# installed program starts from there (--help) and finds the installed libtermlink.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch" cmake --install "$build" --prefix /usr >"$scratch.log" 2>&1 || {
  cat "$scratch.log" >&2
  exit 1
}
rm -f "$scratch.log"
root=$scratch/usr

expected=(
  bin/kelvork bin/termdesk bin/kelvork-calc bin/kelvork-import-punches bin/kelvork-report
  share/kelvork/languages/Kelvork.chs share/kelvork/languages/Kelvork.en share/kelvork/languages/Kelvork.cht
  share/applications/kelvork.desktop share/applications/termdesk.desktop
  share/icons/hicolor/scalable/apps/kelvork.svg share/icons/hicolor/scalable/apps/termdesk.svg
  share/metainfo/org.kelvork.Kelvork.metainfo.xml
  include/termlink.h share/doc/termlink/examples/list_terminal.c
  share/doc/kelvork/systemd/termdesk-collect.service share/doc/kelvork/systemd/termdesk-collect.timer
  lib/systemd/user/termdesk-collect.service lib/systemd/user/termdesk-collect.timer
)
missing=0
for f in "${expected[@]}"; do
  [ -e "$root/$f" ] || { echo "missing: $f" >&2; missing=1; }
done
[ -n "$(find "$root/lib" -name libtermlink.so.1)" ] || { echo "missing: libtermlink.so.1" >&2; missing=1; }
pc=$(find "$root/lib" -path '*/pkgconfig/termlink.pc' | head -n 1)
[ -n "$pc" ] || { echo "missing: termlink.pc" >&2; missing=1; }
for f in "$(dirname "$0")"/../../termdesk/languages/Termdesk.*; do
  [ -e "$f" ] || continue
  [ -e "$root/share/kelvork/languages/$(basename "$f")" ] || { echo "missing: $(basename "$f")" >&2; missing=1; }
done
[ $missing -eq 0 ] || exit 1

for unit in share/doc/kelvork/systemd/termdesk-collect.service lib/systemd/user/termdesk-collect.service; do
  grep -q '^ExecStart=/usr/bin/termdesk ' "$root/$unit" || {
    echo "$unit: ExecStart does not name /usr/bin/termdesk" >&2
    exit 1
  }
done
# The pkg-config file gives the installed folders wherever the tree lies.
if command -v pkg-config >/dev/null; then
  cflags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags termlink | xargs)
  [ -e "${cflags#-I}/termlink.h" ] || { echo "pkg-config gives $cflags" >&2; exit 1; }
fi

# Every program starts from the scratch tree (termdesk links the installed libtermlink through
# its relative RPATH; the build tree's library is not on any path here).
for p in kelvork termdesk kelvork-calc kelvork-import-punches kelvork-report; do
  if ! out=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$root/bin/$p" --help 2>&1); then
    echo "$p --help failed: $out" >&2
    exit 1
  fi
  grep -qi usage <<<"$out" || { echo "$p --help printed no usage: $out" >&2; exit 1; }
done
libraries=$(env -u LD_LIBRARY_PATH ldd "$root/bin/termdesk")
grep -q "libtermlink.so.1 => $root/" <<<"$libraries" || {
  echo "termdesk does not use the installed libtermlink: $libraries" >&2
  exit 1
}

# An installed program without --home or KELVORK_HOME keeps its files in the user's data folder,
# even where its bin/ may be written to (as root): termdesk looks for the database there.
out=$(cd "$scratch" && env -u KELVORK_HOME XDG_DATA_HOME="$scratch/xdg" "$root/bin/termdesk" --collect 2>&1 || true)
grep -q "$scratch/xdg/kelvork/Rud2003.db" <<<"$out" || {
  echo "the installed termdesk did not use the user's data folder: $out" >&2
  exit 1
}

# A program folder without language files (a --home of its own) reads the installed ones: the
# English report of an empty database is written without the warning of built-in texts.
mkdir -p "$scratch/home"
"$root/bin/kelvork-calc" --db "$scratch/home/Rud2003.db" --init
report=$(KELVORK_HOME="$scratch/home" QT_QPA_PLATFORM=offscreen "$root/bin/kelvork-report" \
  --db "$scratch/home/Rud2003.db" --from 2026-11-01 --to 2026-11-30 --report totals --lang en \
  --out "$scratch/home/totals.pdf" 2>&1) || { echo "kelvork-report failed: $report" >&2; exit 1; }
if grep -q "no language file" <<<"$report"; then
  echo "the installed language files were not found: $report" >&2
  exit 1
fi
echo "install: ${#expected[@]} files checked, 5 programs started"
