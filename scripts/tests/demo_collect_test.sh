#!/usr/bin/env bash
# The demo end to end without its window: the punches the two simulated terminals hold arrive in
# the demo database once each, with the Checktype of their Value and the Sensorid of their
# terminal, and the collecting reports them per terminal.
# Usage: demo_collect_test.sh BIN_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
demo=$scratch/demo
KELVORK_DEMO_EMPLOYEES=12 "$here/../demo-fill.sh" "$1" "$demo" >"$scratch/out.txt" 2>&1 || {
  cat "$scratch/out.txt" >&2
  exit 1
}
cat "$scratch/out.txt"

expected() { # $1: the terminal's file, $2: its Sensorid
  awk -F'\t' -v s="$2" '$1 == "R" { print $2 "|" $3 "|" substr("IO01io", $4 + 1, 1) "|" s }' "$1"
}
{ expected "$demo/terminal-tcp.txt" 10001; expected "$demo/terminal-serial.txt" 20002; } | sort >"$scratch/expected"
tcp=$(grep -c '^R' "$demo/terminal-tcp.txt")
serial=$(grep -c '^R' "$demo/terminal-serial.txt")
[ "$tcp" -gt 100 ] && [ "$serial" -gt 100 ] || { echo "too few punches: $tcp and $serial" >&2; exit 1; }

sqlite3 "$demo/Rud2003.db" "select Userid, Checktime, Checktype, Sensorid from Checkinout
  where Sensorid in ('10001', '20002')" | sort >"$scratch/stored"
if ! diff -q "$scratch/expected" "$scratch/stored" >/dev/null; then
  echo "stored punches differ from the terminals' records:" >&2
  diff "$scratch/expected" "$scratch/stored" | head -20 >&2
  exit 1
fi
grep -q "terminal 810001 (tcp): $tcp downloaded, $tcp new, 0 duplicates, 0 unknown persons" "$scratch/out.txt"
grep -q "terminal 820002 (serial): $serial downloaded, $serial new, 0 duplicates, 0 unknown persons" "$scratch/out.txt"
echo "demo: $tcp + $serial punches travelled from the terminals into the database"
