#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it: its dependencies, its file list,
# and an installation into a scratch root (dpkg -x) whose programs start. With --apt (as root,
# where apt works) it also installs the package into the system with apt, which pulls its
# dependencies, starts the installed programs and removes the package again.
# Usage: scripts/test-package.sh [BUILD_DIR] [--apt]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
use_apt=0
for a in "$@"; do
  case $a in
  --apt) use_apt=1 ;;
  *) build=$a ;;
  esac
done
build=$(cd "$build" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
  cat "$scratch/cpack.log" >&2
  exit 1
}
deb=$(ls "$scratch"/out/kelvork_*.deb)
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite; do
  grep -Eq "(^|, )$d( |,|$)" <<<"$depends" || { echo "Depends lacks $d" >&2; exit 1; }
done
if grep -q termlink <<<"$depends"; then
  echo "the package depends on its own libtermlink" >&2
  exit 1
fi

dpkg -c "$deb" >"$scratch/list"
for f in usr/bin/kelvork usr/bin/termdesk usr/bin/kelvork-calc usr/bin/kelvork-import-punches \
  usr/bin/kelvork-report usr/share/kelvork/languages/Kelvork.en usr/share/applications/kelvork.desktop \
  usr/share/applications/termdesk.desktop usr/share/icons/hicolor/scalable/apps/kelvork.svg \
  usr/share/metainfo/org.kelvork.Kelvork.metainfo.xml usr/include/termlink.h \
  usr/share/doc/termlink/examples/list_terminal.c usr/share/doc/kelvork/systemd/termdesk-collect.service; do
  grep -q " \./$f\$" "$scratch/list" || { echo "the package lacks $f" >&2; exit 1; }
done
grep -Eq ' \./usr/lib/.*libtermlink\.so\.1' "$scratch/list" || { echo "the package lacks libtermlink" >&2; exit 1; }
grep -Eq ' \./usr/lib/.*pkgconfig/termlink\.pc' "$scratch/list" || { echo "the package lacks termlink.pc" >&2; exit 1; }

dpkg -x "$deb" "$scratch/root"
for p in kelvork termdesk kelvork-calc kelvork-import-punches kelvork-report; do
  env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$scratch/root/usr/bin/$p" --help >/dev/null || {
    echo "$p --help fails from the unpacked package" >&2
    exit 1
  }
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$scratch/root/usr/share/metainfo/org.kelvork.Kelvork.metainfo.xml" >/dev/null
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop
fi
echo "package: dependencies, file list and unpacked programs checked"

if [ $use_apt -eq 1 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "--apt needs root" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "$deb"
  for p in kelvork termdesk kelvork-calc kelvork-import-punches kelvork-report; do
    QT_QPA_PLATFORM=offscreen "/usr/bin/$p" --help >/dev/null
  done
  apt-get remove -y -q kelvork
  echo "package: installed with apt, programs started, removed"
fi
