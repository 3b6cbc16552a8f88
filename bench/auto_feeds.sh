#!/usr/bin/env bash
# feed --kind auto over the four kinds for a 60 cm prime-focus dish at
# 10.368 GHz and each f/D given: what auto chooses, each kind's efficiency
# and uncertainty (the plain horns by the analysis, the dual-mode and choke
# feeds by the stored reference), and the run's time, the median of five
# (it must stay under a second: no openEMS run is made).
#
# Usage: bench/auto_feeds.sh [F/D ...]   (default 0.25 0.3 0.35 0.4 0.45 0.5 0.55 0.6 0.65)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${VANTORIX:-$top/build/app/vantorix}
ratios=${*:-0.25 0.3 0.35 0.4 0.45 0.5 0.55 0.6 0.65}
echo "| f/D | auto picks | pyramid | cone | dual-mode | choke | time (median of 5) |"
echo "|---|---|---|---|---|---|---|"
for r in $ratios; do
  times=()
  for _ in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$program" feed -f 10.368 --dish-diameter 600 --f-over-d "$r" --format json >/tmp/auto_feeds.$$.json
    times+=("$(echo "$(date +%s.%N) - $start" | bc)")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
  /usr/bin/python3 - "$r" "$median" /tmp/auto_feeds.$$.json <<'PY'
import json, sys
r, median, path = sys.argv[1:]
j = json.load(open(path))
def kind(k):
    e = j.get(k + "_aperture_efficiency_of_dish")
    u = j.get(k + "_uncertainty_db")
    return "-" if e is None else "%.3f +/- %.2f dB" % (e, u)
print("| %s | %s | %s | %s | %s | %s | %.2f s |" % (r, j.get("auto_choice", j["kind"]), kind("pyramidal"), kind("conical"),
      kind("dual_mode"), kind("choke"), float(median)))
PY
done
rm -f /tmp/auto_feeds.$$.json
