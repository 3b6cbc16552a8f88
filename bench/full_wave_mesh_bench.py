#!/usr/bin/python3
"""The mesh rule's convergence over the reference library: each chosen case
of calibration/reference/library.jsonl run by `vantorix verify` at the
normal and at the fine mesh, with the directivity each gives, their
difference (fine less normal), the cells and the solver's seconds. The
README holds the normal mesh within 0.2 dB of the fine one; this is where
that is measured. A case whose fine model is over the model's limit (20
million cells) is left out with the reason verify gives.

The cases: a representative few of each kind at both bands, the steep short
flares among them (BENCH_CASES="case;case;..." names others). The runs go
one at a time (JOBS=2 for two at once; each run takes up to four solver
threads). Method: wall-clock seconds of the solver as verify reports them
(run_seconds), one run each; medians over kinds are printed at the end.

Usage: bench/full_wave_mesh_bench.py [PROGRAM]   (build first)
"""
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build", "app", "vantorix")
LIBRARY = os.path.join(TOP, "calibration", "reference", "library.jsonl")
CASES = [
    "pyramidal 10 GHz 10 dB", "pyramidal 10 GHz 12 dB length x0.5", "pyramidal 10 GHz 15 dB",
    "pyramidal 10 GHz 16 dB length x0.5", "pyramidal 24 GHz 12 dB", "pyramidal feed 24x12 L5",
    "e-sectoral 10 GHz 8 dB", "e-sectoral 10 GHz 10 dB length x0.5", "e-sectoral 10 GHz 12 dB",
    "e-sectoral 24 GHz 10 dB",
    "h-sectoral 10 GHz 8 dB", "h-sectoral 10 GHz 10 dB", "h-sectoral 10 GHz 10 dB length x0.5",
    "h-sectoral 10 GHz 12 dB", "h-sectoral 24 GHz 10 dB",
    "conical 10 GHz 11 dB", "conical 10 GHz 12 dB", "conical 10 GHz 12 dB length x0.5", "conical 10 GHz 13 dB",
    "conical 10 GHz 16 dB", "conical 10 GHz 16 dB length x0.5", "conical 24 GHz 11 dB", "conical 24 GHz 13 dB",
    "conical feed D22 L5", "conical feed D44 L35",
]


def run(args, mesh):
    out = subprocess.run([PROGRAM, "verify"] + args + ["--mesh", mesh, "--format", "json"], capture_output=True,
                         text=True)
    if out.returncode != 0:
        why = out.stderr.strip().splitlines()[-1] if out.stderr.strip() else "status %d" % out.returncode
        print("%s, %s: %s" % (" ".join(args), mesh, why), file=sys.stderr, flush=True)
        return {"failure": why}
    horn = json.loads(out.stdout)["horn"]
    print("%s, %s: %.3f dBi, %.1f s" % (" ".join(args), mesh, horn["directivity_db"], horn["run_seconds"]),
          file=sys.stderr, flush=True)
    return horn


def main():
    names = os.environ["BENCH_CASES"].split(";") if os.environ.get("BENCH_CASES") else CASES
    library = {}
    with open(LIBRARY) as f:
        for line in f:
            if line.strip():
                d = json.loads(line)
                library[d["case"]] = d["args"]
    jobs = [(name, mesh) for name in names if name in library for mesh in ("normal", "fine")]
    with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("JOBS", "1"))) as pool:
        results = dict(zip(jobs, pool.map(lambda j: run(library[j[0]], j[1]), jobs)))
    print("%-36s %9s %9s %8s %8s %8s %8s %7s" % ("case", "cells", "fine", "s", "fine s", "D dBi", "fine D", "f - n"))
    by_kind = {}
    for name in names:
        n, f = results.get((name, "normal")), results.get((name, "fine"))
        if n is None:
            print("%-36s not in the library" % name)
            continue
        if "failure" in n or "failure" in f:
            print("%-36s %s" % (name, (n.get("failure") or f.get("failure"))[:90]))
            continue
        d = f["directivity_db"] - n["directivity_db"]
        by_kind.setdefault(name.split()[0], []).append((d, n["run_seconds"], f["run_seconds"]))
        print("%-36s %9d %9d %8.1f %8.1f %8.3f %8.3f %+7.3f" % (name, n["cells"], f["cells"], n["run_seconds"],
                                                              f["run_seconds"], n["directivity_db"],
                                                              f["directivity_db"], d))
    print()
    print("%-12s %5s %12s %12s %14s %14s" % ("kind", "runs", "median f - n", "largest |f - n|", "median s", "median fine s"))
    for kind, rows in by_kind.items():
        print("%-12s %5d %+12.3f %12.3f %14.1f %14.1f" % (kind, len(rows), statistics.median(r[0] for r in rows),
                                                          max(abs(r[0]) for r in rows),
                                                          statistics.median(r[1] for r in rows),
                                                          statistics.median(r[2] for r in rows)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
