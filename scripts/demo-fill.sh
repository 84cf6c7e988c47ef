#!/usr/bin/env bash
# Makes the demo's program folder: a database with departments, employees and shifts, whose last
# month of punches is held by two simulated terminals (one over TCP, one over a pseudo-terminal)
# until `termdesk --collect` brings them into the database.
# Usage: scripts/demo-fill.sh BIN_DIR DEMO_DIR   (BIN_DIR holds kelvork-demo, termdesk, termlink-sim)
# Environment: KELVORK_DEMO_EMPLOYEES (default 200), KELVORK_DEMO_LANG (chs, en, cht).
set -euo pipefail
bin=$(cd "$1" && pwd)
demo=$2
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
db=$demo/Rud2003.db
for tool in kelvork-demo termdesk termlink-sim; do
  [ -x "$bin/$tool" ] || { echo "demo-fill: $bin/$tool is not built" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "demo-fill: sqlite3 is missing (scripts/setup.sh)" >&2; exit 1; }

"$bin/kelvork-demo" --db "$db" --employees "${KELVORK_DEMO_EMPLOYEES:-200}" --days 62 \
  --lang "${KELVORK_DEMO_LANG:-chs}"

# The last 31 days of punches move to the terminals: employees with an even number punch at the
# TCP terminal, the others at the serial one. A terminal's Value is the Checktype mapping of
# Termdesk.dat read backwards (I 0, O 1, 0 2, 1 3, i 4, o 5).
since=$(sqlite3 "$db" "select date(max(Checktime), '-30 days') from Checkinout")
state() { # $1: 0 for even employee numbers, 1 for odd
  sqlite3 -separator $'\t' "$db" "
    select 'P', Userid, replace(replace(Name, char(9), ' '), ',', ' ') from Userinfo
      where cast(Userid as integer) % 2 = $1 order by cast(Userid as integer);
    select 'R', Userid, Checktime,
           instr('IO01io', Checktype) - 1
      from Checkinout where Checktime >= '$since' and cast(Userid as integer) % 2 = $1
        and instr('IO01io', Checktype) > 0
      order by Checktime, cast(Userid as integer);"
}
state 0 >"$demo/terminal-tcp.txt"
state 1 >"$demo/terminal-serial.txt"
moved=$(cat "$demo/terminal-tcp.txt" "$demo/terminal-serial.txt" | awk -F'\t' '$1 == "R"' | wc -l)
sqlite3 "$db" "delete from Checkinout where Checktime >= '$since' and instr('IO01io', Checktype) > 0;"
echo "demo-fill: $moved punches since $since are now held by two simulated terminals"

# The simulated terminals: the TCP one connects to Termdesk's server on a port of this run, the
# serial one answers on a pseudo-terminal that stands for COM1.
port=${TERMLINK_TCP_PORT:-$((20000 + RANDOM % 20000))}
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT
"$bin/termlink-sim" --sno 810001 --tcp "$port" --state "$demo/terminal-tcp.txt" >"$demo/terminal-tcp.log" 2>&1 &
pids+=($!)
exec {pty_out}< <("$bin/termlink-sim" --sno 820002 --pty --state "$demo/terminal-serial.txt" 2>&1)
pids+=($!)
read -r -t 10 device <&"$pty_out" || { echo "demo-fill: the serial terminal did not start" >&2; exit 1; }
[ -e "$device" ] || { echo "demo-fill: the serial terminal says: $device" >&2; exit 1; }

printf '[Termdesk]\r\nConnectWaitSeconds=10\r\n[Terminals]\r\nCount=2\r\n' >"$demo/Termdesk.dat"
printf '[Terminal1]\r\nKind=tcp\r\nSno=810001\r\n' >>"$demo/Termdesk.dat"
printf '[Terminal2]\r\nKind=serial\r\nSno=820002\r\nPort=1\r\n' >>"$demo/Termdesk.dat"

(cd "$demo" && TERMLINK_TCP_PORT=$port TERMLINK_COM1=$device "$bin/termdesk" --collect --home "$demo")
