#!/usr/bin/env bash
# Pictures of the record edit log (FrmRLog) after a few changes and a restore, in Chinese and
# English: docs/screenshots/record-edit-log-chs.png and -en.png.
# Usage: scripts/record-edit-log-shots.sh [BUILD_DIR]
# On each language's demo database the rows that the punch screens and the result screen's
# write-back leave are written (two forgotten punches, a retype and a deletion, a group late
# correction of three employees); the screen then searches October and restores its newest row.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/changes.py" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1]); lang = sys.argv[2]
why = {'chs': ['忘记签到/签退处理', '考勤数据审核', '集体迟到/早退处理'],
       'en': ['Forgotten punch', 'Attendance check', 'Group late/early correction']}[lang]
c = db.cursor()
def log(u, t, ty, s, flag, w, dt):
    c.execute("insert into CheckLog (Userid,Checktime,Checktype,Sensorid,OPFlag,Whys,OPname,DTime) values (?,?,?,?,?,?,?,?)",
              (u, t, ty, s, flag, w, 'Admin', dt))
def add(u, t, ty, dt, w):
    c.execute("insert into Checkinout (Userid,Checktime,Checktype) values (?,?,?)", (u, t, ty))
    log(u, t, ty, None, 1, w, dt)
add('3', '2026-10-08 08:00:00', 'I', '2026-11-02 09:05:12', why[0])
add('5', '2026-10-09 18:00:00', 'O', '2026-11-02 09:06:40', why[0])
u, t, ty, s = c.execute("select Userid,Checktime,Checktype,Sensorid from Checkinout where Userid='1' and Checktype='I' order by Checktime limit 1").fetchone()
log(u, t, ty, s, 2, why[1], '2026-11-02 09:20:03'); c.execute("update Checkinout set Checktype='O', Checked=1 where Userid=? and Checktime=?", (u, t))
u, t, ty, s = c.execute("select Userid,Checktime,Checktype,Sensorid from Checkinout where Userid='2' order by Checktime limit 1 offset 3").fetchone()
log(u, t, ty, s, 3, why[1], '2026-11-02 09:20:03'); c.execute("delete from Checkinout where Userid=? and Checktime=?", (u, t))
for u in ('4', '6', '7'):
    for (t, ty, s) in c.execute("select Checktime,Checktype,Sensorid from Checkinout where Userid=? and Checktime between '2026-10-12 07:00:00' and '2026-10-12 10:00:00'", (u,)).fetchall():
        log(u, t, ty, s, 3, why[2], '2026-11-02 09:31:45')
    add(u, '2026-10-12 07:50:00', 'I', '2026-11-02 09:31:45', why[2])
db.commit()
PY
for lang in chs:1 en:2; do
  code=${lang%%:*}
  home=$work/$code
  mkdir -p "$home" "$work/runtime-$code"
  chmod 700 "$work/runtime-$code"
  cp "$build"/bin/Kelvork.* "$home/"
  printf '[SYSCONTROL]\nLanguage=%s\n' "${lang##*:}" >"$home/Pendrix.dat"
  "$build/bin/kelvork-demo" --db "$home/Rud2003.db" --employees 200 --days 31 --from 2026-10-01 --lang "$code" >/dev/null
  python3 "$work/changes.py" "$home/Rud2003.db" "$code"
  XDG_CONFIG_HOME="$work/config-$code" XDG_RUNTIME_DIR="$work/runtime-$code" KELVORK_AUTOLOGIN=Admin QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1600x1200x24" \
    "$build/bin/kelvork-screen-shot" --home "$home" --item L2 --confirm \
    --do S_Date=2026-10-01 --do E_Date=2026-10-31 --do S_Search --do DB_Record=0 --do S_Restore \
    --out "$root/docs/screenshots/record-edit-log-$code.png"
done
