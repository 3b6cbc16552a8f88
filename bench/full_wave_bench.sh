#!/usr/bin/env bash
# Time and peak memory of `vantorix verify` (the program and the solver it
# starts) for the 10 GHz pyramidal horns of 15 and 20 dB on WG16 at each
# mesh, with the directivity each mesh gives: the mesh rule's convergence
# beside its cost. GNU time's maximum resident set covers the largest of
# the process and the children it waited for (openEMS).
# Usage: bench/full_wave_bench.sh [PROGRAM]
set -euo pipefail
program=${1:-$(dirname "$0")/../build/app/vantorix}
printf '%-10s %-7s %10s %9s %10s %12s\n' horn mesh cells seconds "peak MB" "D (dBi)"
for gain in 15 20; do
  for mesh in coarse normal fine; do
    out=$(mktemp)
    /usr/bin/time -f '%e %M' -o "$out.time" "$program" verify pyramidal --frequency 10 --gain "$gain" --mesh "$mesh" --feed port \
      --format json > "$out" 2>/dev/null
    read -r seconds kb < "$out.time"
    read -r cells directivity < <(python3 -c 'import json,sys; h=json.load(open(sys.argv[1]))["horn"]; print(int(h["cells"]), round(h["directivity_db"], 2))' "$out")
    printf '%-10s %-7s %10s %9s %10s %12s\n' "${gain} dB" "$mesh" "$cells" "$seconds" "$((kb / 1024))" "$directivity"
    rm -f "$out" "$out.time"
  done
done
