#!/usr/bin/env bash
# The main window at a real desktop (Xvfb and openbox) on the ODBC road with 80,000 open jobs,
# while the whole program waits for another station's lock: the admin's speed dials Update
# waits, and a click on the job list and F5 are given meanwhile. The window manager's ping
# (bench/wmping.py, every 15 ms) tells the main window's longest freeze: F5 before the wait,
# during the wait, at the delivery of what was held, and at three F5s after it.
#
#   bench/desktop_heldfreeze.sh BUILD_FOLDER
#
# Goal: 100 ms for every figure (GOAL MISSED and exit code 2 above it); exit code 1 when it
# cannot measure. The program, demo.sh and the database schema are taken from the build's own
# source tree, so an older build is measured as it was. OLV_HELDFREEZE_JOBS (80000) sets the size.
set -uo pipefail

build=$(cd "${1:?the build folder}" && pwd) || exit 1
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -x "$build/programs/Olvarin" ] && [ -d "$source_dir" ] || { echo "no Olvarin in $build"; exit 1; }
probe=$(cd "$(dirname "$0")" && pwd)/wmping.py
jobs=${OLV_HELDFREEZE_JOBS:-80000}
goal_ms=100
for tool in Xvfb openbox xdotool psql; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool cannot be run here: scripts/setup.sh installs it"; exit 1; }
done
# The probe's interpreter: the system's, which Debian's python3-xlib serves.
xpython=${OLV_HELDFREEZE_PYTHON:-/usr/bin/python3}
"$xpython" -c 'import Xlib' 2>/dev/null || { echo "python3-xlib is missing for $xpython (apt-get install python3-xlib)"; exit 1; }

work=$(mktemp -d /tmp/olv-heldfreeze.XXXXXX)
chmod 755 "$work"
pids=()
pg_dir=
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "${demo_pid:-}" ] && kill -- -"$demo_pid" 2>/dev/null
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  [ -n "$pg_dir" ] && OLV_PG_DIR=$pg_dir OLV_PG_PORT=$pg_port bash "$source_dir/scripts/pg-test-server.sh" stop >/dev/null 2>&1
  [ -n "$pg_dir" ] && rm -rf "$pg_dir"
  [ "${OLV_HELDFREEZE_KEEP:-0}" = 1 ] && echo "kept: $work" || rm -rf "$work"
}
trap finish EXIT
shot() { import -window root -display "$DISPLAY" "$work/$1.png" 2>/dev/null; }
fail() { shot failure; echo "CANNOT MEASURE: $*"; exit 1; }
note() { echo "$(date +%T.%N | cut -c1-12) $*"; }
free_port() { "$xpython" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() { # seconds, command...
  local until=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -ge $until ] && return 1; sleep 0.1; done
}

# ---- the desktop
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
XDG_CONFIG_HOME="$work/wm-config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 30 xdotool get_desktop >/dev/null 2>&1 || fail "openbox did not start"

# ---- the database server, the demo hotel on it and the stand-ins
pg_port=$(free_port)
pg_dir=$(mktemp -d /tmp/olv-pg.XXXXXX)
[ "$(id -u)" = 0 ] && chown postgres:postgres "$pg_dir"
OLV_PG_DIR=$pg_dir OLV_PG_PORT=$pg_port bash "$source_dir/scripts/pg-test-server.sh" start >/dev/null || fail "PostgreSQL did not start"
db=vuvivedari
sql() { psql -X -q -tA -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U postgres -d "$db" "$@"; }
demo="$work/demo"
(
  export DEMO_DIR=$demo BUILD_DIR=$build OLV_DEMO_NO_BUILD=1 OLV_DEMO_PG_SHARED=1 OLV_DEMO_PG_PORT=$pg_port OLV_DEMO_PG_DB=$db
  export OLV_DEMO_CC_PORT=$(free_port) OLV_DEMO_CONTROL_PORT=$(free_port) OLV_DEMO_HTTP_PORT=$(free_port) OLV_DEMO_FTP_PORT=$(free_port)
  exec setsid bash "$source_dir/scripts/demo.sh" --odbc --stations 1 --standins-only
) >"$work/demo.log" 2>&1 &
demo_pid=$!
wait_for 300 grep -q "Press Ctrl-C to stop the stand-ins." "$work/demo.log" || { tail -n 20 "$work/demo.log"; fail "the stand-ins did not start"; }
station="$demo/station1"
"$xpython" "$source_dir/scripts/make-demo-settings.py" "$station/VADazuze.ini" -s General LockWaitSeconds 600 >/dev/null ||
  fail "LockWaitSeconds not set"
# 80,000 open jobs of today, made from the demo's open jobs; no reload by the clock meanwhile.
sql -c "update tbSecurityUser set RefreshTime = 3600" -c "
  insert into tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, sJobType,
      sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, nCount,
      sAddedUserDept, sJobCode, sCourtesy, Duration, dtNextExpire, sMobileNo, nPicture)
  select m.top + i, date_trunc('day', localtimestamp) + make_interval(secs => i % 600), t.sAddedBy, t.nStatus,
      t.sRoomNo, t.sExtNo, t.sGuestCode, t.sJobType, 'Guest ' || i, t.nAssignType, t.sAssignToDept,
      t.sAssignToUser, 'Guest ' || i || '-1xExtra Towels please', 0, '', i % 4, t.sAddedUserDept, t.sJobCode,
      t.sCourtesy, 20, localtimestamp + make_interval(mins => i % 90), t.sMobileNo, 0
  from generate_series(1, $jobs) i
  cross join (select max(nJobID) as top from tbJobMaster) m
  join (select row_number() over (order by nJobID) - 1 as k, count(*) over () as n, *
        from tbJobMaster where dtSettledDate is null) t on t.k = i % t.n" -c "analyze" ||
  fail "the jobs were not made"
note "open jobs: $(sql -c 'select count(*) from tbJobMaster where dtSettledDate is null')"

# ---- the client, the admin logged in
mkdir -p "$work/config" "$work/runtime" && chmod 700 "$work/runtime"
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
  ODBCSYSINI=$demo/odbc ODBCINI=$demo/odbc/odbc-user.ini \
  bash -c "cd '$demo' && exec '$build/programs/Olvarin' --program-folder='$station'" >"$work/client.log" 2>&1 &
client=$!
pids+=($client)
find_window() { # seconds, title pattern
  local until=$((SECONDS + $1)) w
  while [ $SECONDS -lt $until ]; do
    w=$(xdotool search --all --onlyvisible --pid "$client" --name "$2" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$client" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
login=$(find_window 120 '^Login( - Station .+)?$') || fail "no login window"
xdotool windowactivate --sync "$login" key alt+u ctrl+a type admin
xdotool key Tab type admin1234
xdotool key Return
main=$(find_window 300 'Call Center Client version.* - Station DEMO01$') || fail "no main window"
wait_for 60 bash -c "! xdotool search --all --onlyvisible --pid $client --name '^Login' >/dev/null 2>&1" ||
  fail "the login window stayed"
note "main window $main: $(xdotool getwindowname "$main")"
sleep 5
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'; }
read -r mw mh < <(geometry "$main")

ping_log="$work/pings.txt"
"$xpython" "$probe" "$main" "$ping_log" &
probe_pid=$!
pids+=($probe_pid)
wait_for 10 test -s "$ping_log" || fail "the main window does not answer the window manager's ping"
marks="$work/marks.txt"
: >"$marks"
# Each mark with the GUI thread's processor time and its time waiting for a processor so far (ns).
mark() { echo "$1 $(date +%s.%N) $(cut -d' ' -f1,2 "/proc/$client/task/$client/schedstat" 2>/dev/null)" >>"$marks"; note "$1"; }
f5() { xdotool windowactivate --sync "$main" >/dev/null 2>&1; xdotool key F5; }

# F5 before the wait, twice.
for n in 1 2; do mark "f5_before_$n"; f5; sleep 6; done

# The speed dials, beside the main window; a row chosen and its message typed over.
xdotool windowactivate --sync "$main" key alt+c a
dials=$(find_window 60 '^Adhoc Speed Dial') || fail "the speed dials did not open"
xdotool windowmove --sync "$dials" 0 0
sleep 1
read -r dw dh < <(geometry "$dials")
xdotool windowactivate --sync "$dials" mousemove --window "$dials" $((dw / 2)) $((dh * 9 / 10)) click 1
sleep 0.5
xdotool key Home; sleep 0.5
for _ in 1 2 3 4; do xdotool key shift+Tab; done
xdotool type "Held freeze probe $$"

# Another station holds the speed dials: the Update waits, and the whole program with it.
mkfifo "$work/holder"
psql -X -q -h 127.0.0.1 -p "$pg_port" -U postgres -d "$db" <"$work/holder" >"$work/holder.log" 2>&1 &
holder=$!
pids+=($holder)
exec 7>"$work/holder"
echo "begin; lock table tbEmergency in access exclusive mode; select 'held';" >&7
wait_for 30 grep -q held "$work/holder.log" || fail "the other station did not take its lock"
waiting() { [ "$(sql -c 'select count(*) from pg_locks where not granted')" -gt 0 ]; }
not_waiting() { ! waiting; }
mark wait
xdotool key alt+u
wait_for 60 waiting || fail "the Update did not wait"
sleep 1
# A click on the job list, right of the speed dials, and F5, given during the wait
# (OLV_HELDFREEZE_CLICK=0: F5 alone).
if [ "${OLV_HELDFREEZE_CLICK:-1}" = 1 ]; then
  xdotool mousemove --window "$main" $(( (dw + mw) / 2 )) $((mh * 3 / 4)) click 1
  sleep 0.3
fi
xdotool key F5
sleep 4
waiting || fail "the wait ended before the other station's save"

# The other station saves: what was held is delivered.
mark delivery
echo "commit;" >&7
exec 7>&-
wait_for 60 not_waiting || fail "the Update still waits"
sleep 6
# A box the delivery brought (a held command not done, and told) is answered.
box=$(xdotool search --all --onlyvisible --pid "$client" --name '^Olvarin$' 2>/dev/null | head -n 1)
if [ -n "$box" ]; then
  # (No picture of it here: taking one holds the X server, which the ping would count.)
  note "a box came at the delivery; answered with Enter"
  xdotool windowactivate --sync "$box" key Return
  sleep 2
fi

# F5 after it, three times.
for n in 1 2 3; do mark "f5_after_$n"; f5; sleep 6; done
mark end
kill "$probe_pid"; wait "$probe_pid" 2>/dev/null
kill -0 "$client" 2>/dev/null || fail "the client ended"
xwd -root -display "$DISPLAY" -silent >"$work/screen.xwd" 2>/dev/null || true

# ---- the figures: the longest a ping went unanswered over each step (a ping counts for every
# step its wait overlaps; one never answered counts until the probe stopped)
"$xpython" - "$ping_log" "$marks" "$goal_ms" <<'PY'
import sys
pings = [tuple(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]
marks = [l.split() for l in open(sys.argv[2]) if l.strip()]
goal = float(sys.argv[3])
stop = float(marks[-1][1])
pings = [(s, a if a > 0 else stop) for s, a in pings]
status = 0
rows = []
for m, n in zip(marks, marks[1:]):
    name, start, end = m[0], float(m[1]), float(n[1])
    thread = ""
    if len(m) >= 4 and len(n) >= 4:
        thread = ", GUI thread %.0f ms on a processor, %.0f ms waiting for one" % (
            (int(n[2]) - int(m[2])) / 1e6, (int(n[3]) - int(m[3])) / 1e6)
    inside = [a - s for s, a in pings if s < end and a > start]
    worst_at = max(((a - s, s) for s, a in pings if s < end and a > start), default=(0, start))[1] - start
    if len(inside) < (end - start) / 0.1:
        print(f"{name}: too few pings ({len(inside)}) to measure")
        status = max(status, 1)
        continue
    worst = max(inside) * 1000
    rows.append((name, worst))
    verdict = "ok" if worst <= goal else "GOAL MISSED"
    if worst > goal:
        status = 2
    print(f"{name:14s} longest freeze {worst:8.1f} ms  (goal {goal:.0f} ms, {len(inside)} pings{thread}; the longest from +{worst_at:.2f} s)  {verdict}")
before = max(w for n, w in rows if n.startswith("f5_before")) if any(n.startswith("f5_before") for n, _ in rows) else None
after = max(w for n, w in rows if n.startswith("f5_after")) if any(n.startswith("f5_after") for n, _ in rows) else None
if before is not None and after is not None:
    print(f"F5 after the held input {after:.1f} ms beside {before:.1f} ms before it")
sys.exit(status)
PY
status=$?
echo "load: $(uptime)"
exit $status
