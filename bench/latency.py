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
     share of a core used, over S seconds; and the same at the frequency
     prompt, before any window;
  5. under Xvfb, the last answer key (Enter at "Is this OK  (Y/n)", typed a
     second after the keys before it, as a person would) to both windows
     mapped and painted, read back from the screen (XGetImage, each window
     in turn, about every 0.8 ms) until every pixel of both client areas
     equals the window pictures that --save writes; then ESC to the
     program's end (waitpid);
  6. the shared objects mapped at the final wait, with and without a
     display;
  7. where the time of a --save run goes: the time to each saved file's
     rename into place, from strace runs that stop on renameat alone.
"""
import ctypes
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


def cpu_nanoseconds(pid):
    """CPU time of all the process's threads, from the scheduler's own
    count (/proc/PID/task/TID/schedstat), finer than the clock ticks."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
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
    switches, busy = thread_switches(program.pid), cpu_nanoseconds(program.pid)
    time.sleep(seconds)
    switches = thread_switches(program.pid) - switches
    busy = cpu_nanoseconds(program.pid) - busy
    os.write(write_end, b"\x1b")
    os.close(write_end)
    program.wait(timeout=10)
    return switches / seconds, 100.0 * busy / 1e9 / seconds


# ---- the screen read back through Xlib (ctypes) ---------------------------

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """One connection to the X server, reading back client areas."""
    Z_PIXMAP = 2

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        self.root = self.x.XDefaultRootWindow(self.display)

    def area(self, left, top, width, height):
        """The area's pixels as the server gives them: blue, green, red and
        a fourth byte each, row after row (a 24-bit screen)."""
        image = self.x.XGetImage(self.display, self.root, left, top, width, height, 0xFFFFFFFF,
                                 self.Z_PIXMAP)
        try:
            return ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        finally:
            self.x.XFree(image.contents.data)
            self.x.XFree(image)

    def close(self):
        self.x.XCloseDisplay(self.display)


def picture_pixels(png):
    """A saved window picture as Screen.area gives it where SDL painted it
    (the fourth byte 255)."""
    bgr = subprocess.run(["convert", png, "-depth", "8", "bgr:-"], capture_output=True, check=True).stdout
    pixels = bytearray(b"\xff" * (len(bgr) // 3 * 4))
    for plane in range(3):
        pixels[plane::4] = bgr[plane::3]
    return bytes(pixels)


def sample_rows(picture, count=8):
    """Rows of a 500 by 500 picture that hold more than the background,
    spread over it."""
    background = picture[:4] * 500
    inked = [row for row in range(500) if picture[row * 2000:(row + 1) * 2000] != background]
    return inked[::max(1, len(inked) // count)][:count] or [0]


WINDOWS_AT = [(30, 100), (550, 100)]  # the client areas' corners, no window manager


def window_latency(binary, display, screen, pictures):
    """Milliseconds from the last answer key to both windows painted, and
    from ESC to the end of the program."""
    env = dict(os.environ, DISPLAY=display, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
    read_end, write_end = os.pipe()
    program = subprocess.Popen([binary], stdin=read_end, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
    os.close(read_end)
    keys = DESIGNS["pyramidal"]
    os.write(write_end, keys[:-2])  # up to the Y/n question
    time.sleep(1)
    os.write(write_end, keys[-2:-1])
    start = time.perf_counter_ns()
    painted = None
    # Each window in turn, the one drawn last first: a few of its inked rows
    # (small reads that keep the single-threaded server free for the
    # program), and the whole client area (a 0.6 ms read) once they match.
    waiting = list(zip(WINDOWS_AT, pictures))[::-1]
    while waiting and time.perf_counter_ns() - start < 5e9:
        (x, y), (picture, rows) = waiting[0]
        if all(screen.area(x, y + row, 500, 1) == picture[row * 2000:(row + 1) * 2000] for row in rows):
            # The pixels were on the screen when the read began.
            began = time.perf_counter_ns()
            if screen.area(x, y, 500, 500) == picture:
                waiting.pop(0)
                painted = (began - start) / 1e6
                continue
        time.sleep(0.0005)
    if waiting:
        painted = None
    start = time.perf_counter_ns()
    os.write(write_end, b"\x1b")
    program.wait(timeout=10)
    ended = (time.perf_counter_ns() - start) / 1e6
    os.close(write_end)
    return painted, ended


def mapped_objects(binary, env):
    """The shared objects mapped at the final wait."""
    read_end, write_end = os.pipe()
    program = subprocess.Popen([binary], stdin=read_end, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
    os.close(read_end)
    os.write(write_end, DESIGNS["pyramidal"][:-1])
    time.sleep(1.5)
    with open(f"/proc/{program.pid}/maps") as maps:
        objects = {line.split()[-1] for line in maps if ".so" in line.split()[-1]}
    os.write(write_end, b"\x1b")
    os.close(write_end)
    program.wait(timeout=10)
    return sorted(objects)


def prompt_idle_figures(binary, env, seconds):
    """Wake-ups per second and CPU ticks at the frequency prompt."""
    read_end, write_end = os.pipe()
    program = subprocess.Popen([binary], stdin=read_end, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
    os.close(read_end)
    os.write(write_end, b"O")
    time.sleep(1)
    switches, ticks = thread_switches(program.pid), cpu_ticks(program.pid)
    time.sleep(seconds)
    switches = thread_switches(program.pid) - switches
    ticks = cpu_ticks(program.pid) - ticks
    os.write(write_end, b"10\r20\rP\r\x1b")
    os.close(write_end)
    program.wait(timeout=10)
    return switches / seconds, ticks


def save_breakdown(binary, env, scratch, runs=9):
    """Per saved file, the median milliseconds from the previous file (the
    first: from the program's start) to its rename into place, from strace
    runs that stop on execve and renameat alone (--seccomp-bpf: every other
    call runs at full speed); and how many files fontconfig opens."""
    spans = {}
    for _ in range(runs):
        folder = os.path.join(scratch, "traced")
        trace = os.path.join(scratch, "trace")
        shutil.rmtree(folder, ignore_errors=True)
        subprocess.run(["strace", "-f", "--seccomp-bpf", "-ttt", "-e", "trace=execve,renameat,renameat2", "-o",
                        trace, binary, "--save", folder], input=DESIGNS["pyramidal"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        previous = end = None
        with open(trace) as lines:
            for line in lines:
                fields = line.split(None, 2)
                if len(fields) < 3:
                    continue
                stamp, call = float(fields[1]), fields[2]
                if previous is None:
                    previous = stamp
                if call.startswith("rename") and "pyramidal-" in call:
                    name = call.split('"')[-2].rsplit("/", 1)[-1]
                    spans.setdefault(name, []).append((stamp - previous) * 1e3)
                    previous = stamp
                end = stamp
        spans.setdefault("the rest, to the end", []).append((end - previous) * 1e3)
    subprocess.run(["strace", "-f", "-e", "trace=openat", "-o", os.path.join(scratch, "opens"), binary, "--save",
                    os.path.join(scratch, "opened")], input=DESIGNS["pyramidal"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=env)
    with open(os.path.join(scratch, "opens")) as lines:
        font_files = sum(1 for line in lines if "font" in line and "ENOENT" not in line)
    return [(name, statistics.median(ms)) for name, ms in spans.items()], font_files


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

            # 4. Idle with windows open, and at a prompt.
            print(f"idle at the final wait with both windows open, {args.idle_seconds:g} s")
            for name, binary in zip(names, args.binaries):
                wakeups, core = idle_figures(binary, display, args.idle_seconds)
                print(f"  {name}: {wakeups:6.1f} wake-ups per second, {core:7.4f} % of a core")
            print(f"idle at the frequency prompt, {args.idle_seconds:g} s")
            for name, binary in zip(names, args.binaries):
                for label, penv in (("without a display", env), ("with a display", xenv)):
                    wakeups, ticks = prompt_idle_figures(binary, penv, args.idle_seconds)
                    print(f"  {name} {label}: {wakeups:6.1f} wake-ups per second, {ticks} CPU ticks")

            # 5. Last key to both windows painted, and ESC to the end.
            pictures_dir = os.path.join(scratch, "pictures")
            shutil.rmtree(pictures_dir, ignore_errors=True)
            subprocess.run([args.binaries[0], "--save", pictures_dir], input=DESIGNS["pyramidal"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            pictures = [picture_pixels(os.path.join(pictures_dir, f"pyramidal-{kind}.png"))
                        for kind in ("3d-view", "template")]
            pictures = [(picture, sample_rows(picture)) for picture in pictures]
            screen = Screen(display)
            painted, ended = {}, {}
            for _ in range(args.runs):
                for name, binary in zip(names, args.binaries):
                    p, e = window_latency(binary, display, screen, pictures)
                    painted.setdefault(name, []).append(p if p is not None else float("inf"))
                    ended.setdefault(name, []).append(e)
            screen.close()
            print(f"under Xvfb, medians of {args.runs} interleaved runs, pyramidal design")
            for name in names:
                missed = sum(1 for p in painted[name] if p == float("inf"))
                print(f"  {name}: last key to both windows painted {statistics.median(painted[name]):7.2f} ms"
                      f"{f' ({missed} runs never matched)' if missed else ''}; "
                      f"ESC to the end {statistics.median(ended[name]):6.2f} ms")

            # 6. The shared objects at the final wait.
            print("shared objects mapped at the final wait (pyramidal)")
            for name, binary in zip(names, args.binaries):
                alone, windows = mapped_objects(binary, env), mapped_objects(binary, xenv)
                print(f"  {name}: {len(alone)} without a display, {len(windows)} with windows")
        finally:
            server.terminate()
            server.wait()

        # 7. Where a --save run's time goes.
        if shutil.which("strace"):
            print("a --save run (pyramidal) file by file, medians of 9 runs under strace --seccomp-bpf, ms")
            for name, binary in zip(names, args.binaries):
                steps, font_files = save_breakdown(binary, env, scratch)
                print(f"  {name}: " + ", ".join(f"{what} {ms:.1f}" for what, ms in steps) +
                      f"; fontconfig opens {font_files} files")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
