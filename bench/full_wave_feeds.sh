#!/usr/bin/env bash
# The dish feeds refined full-wave: for each dish the fast choice and the
# refined horn, each with its efficiency from its own openEMS run, the runs
# taken (coarse / normal), the median time of a run at each mesh, the
# wall-clock time of the whole `vantorix feed --full-wave` (default
# --max-runs; the solver on at most 4 threads) and the machine's load (the
# minute's average) as it began. One line a dish on standard output, the JSON
# and the run lines of each kept in $OUT (default build/full-wave-feeds/).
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
printf '%-14s %-10s %-8s %-9s %-10s %-8s %-22s %-11s %-6s %-6s %-7s %s\n' dish fast fast-th fast-fw refined ref-fw horn runs-c/n normal coarse seconds load
for entry in "${dishes[@]}"; do
  name=${entry%%|*}; args=${entry#*|}
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  load=$(uptime | sed 's/.*load average: //; s/,.*//')
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  "$program" feed $args --full-wave --format json >"$out/$name.json" 2>"$out/$name.err"
  status=$?
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  uptime >"$out/$name.load"
  /usr/bin/python3 - "$out/$name.json" "$name" "$status" "$seconds" "$load" <<'PY'
import json, statistics, sys
path, name, status, seconds, load = sys.argv[1:]
try:
    j = json.load(open(path))
except Exception:
    print(f"{name:14s} failed with status {status}")
    sys.exit()
runs = j["full_wave_runs"]
coarse = [r for r in runs if r.get("mesh") == "coarse"]
normal = [r for r in runs if r.get("mesh", "normal") == "normal"]
def median(rows):
    return f"{statistics.median(r['run_seconds'] for r in rows):.1f}" if rows else "-"
if j["kind"] == "choke":
    horn = f"choke g {j['guide_diameter_mm']:.1f} d {j['choke_depth_mm']:.1f} w {j['choke_width_mm']:.1f}"
elif j["kind"] == "dual-mode":
    horn = f"dual-mode {j['throat_diameter_mm']:.1f}/{j['mouth_diameter_mm']:.1f}"
elif j["kind"] == "conical":
    horn = f"D {j['mouth_diameter_mm']:.1f} L {j['axial_length_mm']:.1f}"
else:
    horn = f"{j['mouth_a_mm']:.1f}x{j['mouth_b_mm']:.1f} L {j['axial_length_mm']:.1f}"
fast_kind = j.get("fast_kind", j.get("auto_choice", "-"))
fast = j.get("fast_aperture_efficiency_of_dish", j.get(f"{fast_kind.replace('-', '_')}_aperture_efficiency_of_dish", float("nan")))
fast_fw = j.get("fast_full_wave_aperture_efficiency_of_dish", j.get("start_full_wave_aperture_efficiency_of_dish", float("nan")))
print(f"{name:14s} {fast_kind:10s} {fast:<8.3f} "
      f"{fast_fw:<9.3f} {j['kind']:10s} "
      f"{j['full_wave_aperture_efficiency_of_dish']:<8.3f} {horn:22s} {len(coarse):>3d}/{len(normal):<7d} "
      f"{median(normal):6s} {median(coarse):6s} {float(seconds):<7.0f} {load}")
PY
done
