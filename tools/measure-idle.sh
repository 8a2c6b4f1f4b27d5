#!/bin/sh
# Idle cost of the running terminal: opens a pseudo-terminal, starts the
# program on it (offscreen unless QT_QPA_PLATFORM says otherwise), lets it
# settle, then reports the CPU time it used over a quiet interval.
#   tools/measure-idle.sh [binary] [seconds]
set -eu
BIN=${1:-build/app/zelterminal}
SECONDS_QUIET=${2:-30}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec python3 - "$BIN" "$SECONDS_QUIET" <<'PY'
import os, pty, subprocess, sys, time
binary, quiet = sys.argv[1], float(sys.argv[2])
master, slave = pty.openpty()
path = os.ttyname(slave)
os.close(slave)  # the far end stays open through the master
app = subprocess.Popen([binary, "--port", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
tick = os.sysconf("SC_CLK_TCK")
def cpu():
    with open(f"/proc/{app.pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick  # utime + stime
def runtime():  # nanoseconds on a CPU, all threads (finer than the ticks above)
    total = 0
    for t in os.listdir(f"/proc/{app.pid}/task"):
        try:
            with open(f"/proc/{app.pid}/task/{t}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass
    return total
def perThread():
    out = {}
    for t in os.listdir(f"/proc/{app.pid}/task"):
        try:
            with open(f"/proc/{app.pid}/task/{t}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{app.pid}/task/{t}/status") as f:
                n = sum(int(l.split()[1]) for l in f if l.startswith(("voluntary_ctxt", "nonvoluntary_ctxt")))
            out[t] = (name, n)
        except FileNotFoundError:
            pass
    return out
def switches():
    total = 0
    for t in os.listdir(f"/proc/{app.pid}/task"):
        with open(f"/proc/{app.pid}/task/{t}/status") as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total
try:
    time.sleep(5)  # start-up and opening the port
    c0, r0, s0, p0, t0 = cpu(), runtime(), switches(), perThread(), time.monotonic()
    time.sleep(quiet)
    c1, r1, s1, p1, t1 = cpu(), runtime(), switches(), perThread(), time.monotonic()
    wall = t1 - t0
    print(f"port {path}: utime+stime {c1 - c0:.2f} s in {wall:.1f} s = {100 * (c1 - c0) / wall:.3f} % of a core; "
          f"scheduler {(r1 - r0) / 1e6:.1f} ms = {100 * (r1 - r0) / 1e9 / wall:.3f} %; "
          f"{sum(n - p0[t][1] for t, (_, n) in p1.items() if t in p0) / wall:.1f} context switches/s")
    for t, (name, n) in sorted(p1.items()):
        woke = (n - p0.get(t, (name, 0))[1]) / wall
        if woke >= 0.1:
            print(f"  thread {t} {name}: {woke:.1f} wake-ups/s")
finally:
    app.terminate()
    app.wait()
PY
