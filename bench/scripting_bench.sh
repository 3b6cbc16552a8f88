#!/usr/bin/env bash
# The subcommands' speed, measured side by side in one run, each figure the
# median of RUNS runs (wall time from bash's EPOCHREALTIME; CPU time from
# /usr/bin/time):
#   1. `vantorix sweep` of 10,000 frequencies for one designed horn (the
#      whole analysis at each: directivity, loss, both cuts of 901 angles,
#      beamwidths, phase centres, checks), and `vantorix --version` as the
#      start-up every call pays;
#   2. a shell loop of 100 `vantorix design ... --format csv` calls;
#   3. 1, 100 and 10,000 optimum-gain pyramidal designs with their
#      directivity: the Python reference (bench/reference_design.py, numpy
#      and scipy, run whole: interpreter start and imports included, and
#      its designs alone as it times them), the same work in one C++
#      process (design_throughput), and `vantorix design` called once per
#      design from the shell (10,000 calls measured once: they take minutes).
#
# Usage: bench/scripting_bench.sh [BUILD_DIR [RUNS]]   (default build, 5)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${2:-5}
vantorix=$build/app/vantorix
throughput=$build/bench/design_throughput
python=/usr/bin/python3
reference=$top/bench/reference_design.py
for tool in "$vantorix" "$throughput"; do
  [ -x "$tool" ] || { echo "missing $tool: build first" >&2; exit 1; }
done
"$python" -c 'import numpy, scipy' || { echo "needs python3-numpy and python3-scipy" >&2; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# wall SECONDS of one run of the command, its output discarded.
wall() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}
# user + system CPU seconds of one run.
cpu() { /usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.3f\n", $1 + $2 }'; }
median_of() { local i; for ((i = 0; i < runs; i++)); do "$@"; done | median; }

design_loop() {  # design_loop N: N designs, one call each, through the band
  local f
  for f in $(awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%.6f\n", 8.2 + 4.2 * i / n }'); do
    "$vantorix" design pyramidal --frequency "$f" --gain 20 --format csv
  done
}
version_loop() { local i; for ((i = 0; i < $1; i++)); do "$vantorix" --version; done; }
python_inner() { "$python" "$reference" "$1" 2>&1 >/dev/null | tail -1; }
cxx_inner() { "$throughput" "$1" "$2" 2>/dev/null; }

echo "machine: $(nproc) CPUs, $(uname -r); $runs runs each, medians"
echo
sweep=(sweep pyramidal --frequency 10 --gain 20 --from 8.2 --to 12.39958 --step 0.00042)
points=$("$vantorix" "${sweep[@]}" | tail -n +2 | wc -l)
sweep_wall=$(median_of wall "$vantorix" "${sweep[@]}")
sweep_cpu=$(median_of cpu "$vantorix" "${sweep[@]}")
awk -v n="$points" -v w="$sweep_wall" -v c="$sweep_cpu" 'BEGIN {
  printf "sweep of %d frequencies: %.3f s wall (%.3f ms per point), %.3f s CPU (%.3f ms per point)\n", n, w, 1000 * w / n, c, 1000 * c / n }'
start_up=$(median_of wall "$vantorix" --version)
awk -v s="$start_up" 'BEGIN { printf "start-up (vantorix --version): %.2f ms\n", 1000 * s }'
loop=$(median_of wall design_loop 100)
version=$(median_of wall version_loop 100)
awk -v l="$loop" -v v="$version" 'BEGIN {
  printf "100 x vantorix design --format csv: %.3f s (%.2f ms per call; 100 x --version: %.2f ms per call)\n", l, 10 * l, 10 * v }'
echo
printf '%-8s %14s %14s %14s %14s %14s %16s\n' designs "python whole" "python inner" "C++ whole" "C++ inner" "C++ inner full" "vantorix calls"
for n in 1 100 10000; do
  py_whole=$(median_of wall "$python" "$reference" "$n")
  py_inner=$(median_of python_inner "$n")
  c_whole=$(median_of wall "$throughput" "$n" directivity)
  c_inner=$(median_of cxx_inner "$n" directivity)
  c_full=$(median_of cxx_inner "$n" full)
  if [ "$n" -le 100 ]; then calls=$(median_of wall design_loop "$n"); else calls=$(wall design_loop "$n"); fi
  printf '%-8s %14.6f %14.6f %14.6f %14.6f %14.6f %16.6f\n' "$n" "$py_whole" "$py_inner" "$c_whole" "$c_inner" "$c_full" "$calls"
  awk -v n="$n" -v pw="$py_whole" -v pi="$py_inner" -v cw="$c_whole" -v ci="$c_inner" -v k="$calls" 'BEGIN {
    printf "         per design: python %.1f us inner, C++ %.1f us inner (%.1fx); whole processes %.1fx; python whole over vantorix calls %.1fx\n",
      1e6 * pi / n, 1e6 * ci / n, pi / ci, pw / cw, pw / k }'
done
