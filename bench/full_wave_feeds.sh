#!/usr/bin/env bash
# The dish feeds refined full-wave: for each dish the fast choice and the
# refined horn, each with its efficiency from its own openEMS run, the runs
# taken and the wall-clock time of the whole `vantorix feed --full-wave`
# (default --max-runs; the solver on at most 4 threads). One line a dish on
# standard output, the JSON of each run kept in $OUT (default
# build/full-wave-feeds/).
#
# Usage: bench/full_wave_feeds.sh [NAME]...   (build first: build/app/vantorix)
# NAMEs pick dishes of the list by name (all without them); VANTORIX names
# another program to time (an older build, to compare).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=${VANTORIX:-$top/build/app/vantorix}
out=${OUT:-$top/build/full-wave-feeds}
mkdir -p "$out"
dishes=(
  "fd025|-f 10.368 --dish-diameter 600 --f-over-d 0.25"
  "fd030|-f 10.368 --dish-diameter 600 --f-over-d 0.30"
  "fd040|-f 10.368 --dish-diameter 600 --f-over-d 0.40"
  "fd040-conical|-f 10.368 --dish-diameter 600 --f-over-d 0.40 --kind conical"
  "offset|-f 10.368 --dish-diameter 600x550 --focal-length 450"
  "s-band|-f 2.4 --dish-diameter 1200 --f-over-d 0.45"
)
printf '%-14s %-10s %-8s %-9s %-10s %-8s %-6s %s\n' dish fast fast-th fast-fw refined ref-fw runs seconds
for entry in "${dishes[@]}"; do
  name=${entry%%|*}; args=${entry#*|}
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  uptime >"$out/$name.load"
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  "$program" feed $args --full-wave --format json >"$out/$name.json" 2>"$out/$name.err"
  status=$?
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  python3 - "$out/$name.json" "$name" "$status" "$seconds" <<'PY'
import json, sys
path, name, status, seconds = sys.argv[1:]
try:
    j = json.load(open(path))
except Exception:
    print(f"{name:14s} failed with status {status}")
    sys.exit()
refined = j["full_wave_runs"]
print(f"{name:14s} {j['fast_kind']:10s} {j['fast_aperture_efficiency_of_dish']:<8.3f} "
      f"{j['fast_full_wave_aperture_efficiency_of_dish']:<9.3f} {j['kind']:10s} "
      f"{j['full_wave_aperture_efficiency_of_dish']:<8.3f} {len(refined):<6d} {float(seconds):.0f}")
PY
done
