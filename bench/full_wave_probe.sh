#!/usr/bin/env bash
# The coax probe's cost beside the mode port's: `vantorix verify` of a horn
# run with --feed port and with --feed probe, alternately (so that a busy
# machine slows both alike), REPEATS times each; the wall-clock time of the
# whole command (openEMS and both nf2ff passes) and the run time it reports
# (with the probe by the cascade: the horn's mode-port run and the probe's
# transition, whose two runs go at once, reported apart), cells and time
# steps of each run, which model gave S11, then the medians side by side and
# their ratio, and the machine's load average before and after.
# The default horns: the 10.368 GHz 15 and 20 dB pyramids and the f/D 0.4
# dish's feed horn (28.9 x 21.3 mm, 15.9 mm long, on WG16), normal mesh;
# or the one horn whose options are given.
# Usage: bench/full_wave_probe.sh [REPEATS [PROGRAM [HORN OPTIONS...]]]
set -euo pipefail
repeats=${1:-5}
program=${2:-$(dirname "$0")/../build/app/vantorix}
shift $(( $# > 2 ? 2 : $# ))
horns=()
if [ $# -gt 0 ]; then
  horns=("$*")
else
  horns=("pyramidal --frequency 10.368 --gain 15"
         "pyramidal --frequency 10.368 --gain 20"
         "pyramidal --frequency 10.368 --mouth 28.88x21.34 --length 15.90 --waveguide WG16")
fi
py=/usr/bin/python3
results=$(mktemp)
trap 'rm -f "$results" "$results".*' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) processors)"
for horn in "${horns[@]}"; do
  read -r -a options <<< "$horn"
  echo
  echo "$horn"
  printf '%-6s %3s %10s %8s %11s %11s %11s  %s\n' feed run cells steps "wall (s)" "run (s)" "transition" "S11 (dB), from"
  : > "$results"
  for ((n = 1; n <= repeats; ++n)); do
    for feed in port probe; do
      /usr/bin/time -f '%e' -o "$results.time" "$program" verify "${options[@]}" --feed "$feed" --format json \
        > "$results.json" 2>/dev/null
      wall=$(cat "$results.time")
      read -r cells steps run transition s11 from < <("$py" -c '
import json, sys
h = json.load(open(sys.argv[1]))["horn"]
t = h.get("transition_run_seconds")
print(int(h["cells"]), int(h["timesteps"]), h["run_seconds"], "-" if t is None else round(t, 1),
      round(h["s11_db"], 1), h.get("s11_model", "the mode port").replace(" ", "_"))' "$results.json")
      printf '%-6s %3d %10s %8s %11s %11.1f %11s  %s, %s\n' "$feed" "$n" "$cells" "$steps" "$wall" "$run" \
        "$transition" "$s11" "${from//_/ }"
      echo "$feed $wall $run" >> "$results"
    done
  done
  "$py" - "$results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
def median(feed, column):
    return statistics.median(float(r[column]) for r in rows if r[0] == feed)
print(f"{'median':<14} {'port':>8} {'probe':>8} {'probe/port':>11}")
for name, column in (("wall (s)", 1), ("run (s)", 2)):
    port, probe = median("port", column), median("probe", column)
    print(f"{name:<14} {port:8.1f} {probe:8.1f} {probe / port:11.2f}")
PY
done
echo
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
