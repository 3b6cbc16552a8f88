#!/usr/bin/env python3
"""Start-up, saving, memory and idle figures of one or more builds of the
program, side by side in one run (a benchmark, never a test).

    bench/latency.py [--runs N] [--idle-seconds S] BINARY [BINARY ...]

Each figure is the median of N runs (30 by default), the builds and the
references interleaved run by run so that the machine's load falls on all of
them alike:
  1. a scripted run without a display, keys piped in, for each of the four
     designs, against `true` and Debian's `python3 -c pass`;
  2. the same with --save into a fresh folder;
  3. peak resident memory (GNU time's %M) without a display, and with windows
     under a private Xvfb;
  4. under Xvfb, with both windows open and the program idle at its final
     wait: wake-ups per second of all its threads (context switches) and the
     share of a core used, over S seconds.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DESIGNS = {
    "pyramidal": b"O10\r20\rP\r\x1b",
    "conical": b"O10\r20\rC\x1b",
    "e-sectoral": b"S10\r17\rE\r\x1b",
    "h-sectoral": b"S10\r12\rH\r\x1b",
}
PYTHON = "/usr/bin/python3"


def no_display_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def timed(argv, keys=b"", env=None):
    start = time.perf_counter_ns()
    subprocess.run(argv, input=keys, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    return (time.perf_counter_ns() - start) / 1e6


def peak_rss_kb(argv, keys, env):
    with tempfile.NamedTemporaryFile("r") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name] + argv, input=keys,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        return int(out.read().split()[-1])


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def thread_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def idle_figures(binary, display, seconds):
    """Wake-ups per second and share of a core while both windows are open."""
    env = dict(os.environ, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
    read_end, write_end = os.pipe()
    program = subprocess.Popen([binary], stdin=read_end, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
    os.close(read_end)
    os.write(write_end, DESIGNS["pyramidal"][:-1])  # all but the final ESC
    time.sleep(2)  # both windows open and painted by then
    hz = os.sysconf("SC_CLK_TCK")
    switches, ticks = thread_switches(program.pid), cpu_ticks(program.pid)
    time.sleep(seconds)
    switches = thread_switches(program.pid) - switches
    ticks = cpu_ticks(program.pid) - ticks
    os.write(write_end, b"\x1b")
    os.close(write_end)
    program.wait(timeout=10)
    return switches / seconds, 100.0 * ticks / hz / seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    names = list(args.binaries)
    env = no_display_env()
    scratch = tempfile.mkdtemp()
    try:
        # 1. and 2. Interleaved runs.
        samples = {}
        for _ in range(args.runs):
            samples.setdefault("true", []).append(timed(["true"]))
            samples.setdefault("python3 -c pass", []).append(timed([PYTHON, "-c", "pass"]))
            for name, binary in zip(names, args.binaries):
                for design, keys in DESIGNS.items():
                    samples.setdefault((name, design, False), []).append(timed([binary], keys, env))
                    folder = os.path.join(scratch, "save")
                    shutil.rmtree(folder, ignore_errors=True)
                    samples.setdefault((name, design, True), []).append(
                        timed([binary, "--save", folder], keys, env))
        true_ms = statistics.median(samples["true"])
        python_ms = statistics.median(samples["python3 -c pass"])
        print(f"medians of {args.runs} interleaved runs, no display")
        print(f"  true                 {true_ms:7.2f} ms")
        print(f"  python3 -c pass      {python_ms:7.2f} ms")
        for name in names:
            for design in DESIGNS:
                plain = statistics.median(samples[(name, design, False)])
                saving = statistics.median(samples[(name, design, True)])
                print(f"  {name} {design:11s} {plain:7.2f} ms = {plain / true_ms:5.1f} x true, "
                      f"python3 / it = {python_ms / plain:4.1f};  with --save {saving:7.2f} ms")

        # 3. Peak memory.
        server, display = start_xvfb()
        try:
            xenv = dict(os.environ, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
            print("peak resident memory (median of 5), pyramidal design")
            for name, binary in zip(names, args.binaries):
                alone = statistics.median(peak_rss_kb([binary], DESIGNS["pyramidal"], env) for _ in range(5))
                windows = statistics.median(peak_rss_kb([binary], DESIGNS["pyramidal"], xenv)
                                            for _ in range(5))
                print(f"  {name}: {alone / 1024:5.1f} MB without a display, {windows / 1024:5.1f} MB with windows")

            # 4. Idle with windows open.
            print(f"idle at the final wait with both windows open, {args.idle_seconds:g} s")
            for name, binary in zip(names, args.binaries):
                wakeups, core = idle_figures(binary, display, args.idle_seconds)
                print(f"  {name}: {wakeups:6.1f} wake-ups per second, {core:5.2f} % of a core")
        finally:
            server.terminate()
            server.wait()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
