#!/usr/bin/env bash
# The coax probe's cost beside the mode port's: `vantorix verify` of a horn
# run with --feed port and with --feed probe, alternately (so that a busy
# machine slows both alike), REPEATS times each; the wall-clock time of the
# whole command (openEMS and both nf2ff passes) and openEMS's own run time,
# cells and time steps of each run, then the medians side by side and their
# ratio. The default horn: the 10 GHz 15 dB pyramid at the normal mesh.
# Usage: bench/full_wave_probe.sh [REPEATS [PROGRAM [HORN OPTIONS...]]]
set -euo pipefail
repeats=${1:-5}
program=${2:-$(dirname "$0")/../build/app/vantorix}
shift $(( $# > 2 ? 2 : $# ))
horn=("$@")
[ ${#horn[@]} -gt 0 ] || horn=(pyramidal --frequency 10 --gain 15)
py=/usr/bin/python3
results=$(mktemp)
trap 'rm -f "$results" "$results".*' EXIT
printf '%-6s %3s %10s %8s %11s %11s %9s\n' feed run cells steps "wall (s)" "run (s)" "S11 (dB)"
for ((n = 1; n <= repeats; ++n)); do
  for feed in port probe; do
    /usr/bin/time -f '%e' -o "$results.time" "$program" verify "${horn[@]}" --feed "$feed" --format json \
      > "$results.json" 2>/dev/null
    wall=$(cat "$results.time")
    read -r cells steps run s11 < <("$py" -c 'import json,sys; h=json.load(open(sys.argv[1]))["horn"]; print(int(h["cells"]), int(h["timesteps"]), h["run_seconds"], round(h["s11_db"], 1))' "$results.json")
    printf '%-6s %3d %10s %8s %11s %11.1f %9s\n' "$feed" "$n" "$cells" "$steps" "$wall" "$run" "$s11"
    echo "$feed $wall $run" >> "$results"
  done
done
"$py" - "$results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def median(feed, column):
    return statistics.median(float(r[column]) for r in rows if r[0] == feed)
print()
print(f"{'median':<14} {'port':>8} {'probe':>8} {'probe/port':>11}")
for name, column in (("wall (s)", 1), ("openEMS run (s)", 2)):
    port, probe = median("port", column), median("probe", column)
    print(f"{name:<14} {port:8.1f} {probe:8.1f} {probe / port:11.2f}")
PY
