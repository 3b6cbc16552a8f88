#!/usr/bin/env bash
# Measures the peak memory and wall time of --save for horns metres to
# kilometres long (a benchmark, not a test), with GNU time's "Maximum
# resident set size" and "Elapsed", the median of five runs each. Every run
# is held to 4 GB of address space and 60 s, so that a build which still
# takes memory without end or time (as one did) can be measured without
# harm: its run shows how it ended ("signal 11" for the crash at the limit,
# "signal 9" or 137 for the time-out, after which it is not repeated and
# its peak is not known: GNU time sees only timeout's own).
#  1. a normal run (10 GHz, 20 dB, pyramidal), for comparison;
#  2. sectoral horns of 32 dB (3.3 km), 38 dB at 2.5567 GHz (41 km) and
#     41 dB (210 km), and of 1e30 dB (sizes no longer numbers);
#  3. a pyramidal horn of 40 dB: 19 m, its tiled PDF 945 sheets.
# Usage: bench/huge_horn_saves.sh [path of the built vantorix]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$top/build/app/vantorix}")
[ -x "$binary" ] || { echo "no program at $binary (build first, or name it)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }

measure() {  # measure NAME KEYS
  local peaks=() walls=() status=""
  for _ in 1 2 3 4 5; do
    rm -rf "$scratch/saved"
    # The keys end with returns for any question left, then ESC.
    (ulimit -v 4000000
     printf '%b\r\r\r\033' "$2" |
       /usr/bin/time -v -o "$scratch/time" timeout -s KILL 60 "$binary" --save "$scratch/saved" \
         > /dev/null 2>&1) || true
    peaks+=("$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time")")
    walls+=("$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$scratch/time" |
               awk -F: '{ print $1 * 60 + $2 }')")
    status=$(sed -n 's/.*Exit status: //p' "$scratch/time")
    if grep -q "Command terminated by signal" "$scratch/time"; then
      status=$(sed -n 's/.*Command terminated by signal /signal /p' "$scratch/time")
    fi
    if [ "$status" = 137 ] || [ "$status" = "signal 9" ]; then
      printf '%-36s peak %8s kB  wall %6s s  exit %s\n' "$1" "?" ">60" "137 (timed out)"
      return
    fi
  done
  printf '%-36s peak %8s kB  wall %6s s  exit %s\n' "$1" "$(median "${peaks[@]}")" \
    "$(median "${walls[@]}")" "$status"
}

measure "normal run (pyramidal 20 dB)" 'O10\r20\rP'
measure "H-plane sectoral 32 dB" 'S10\r32\rH'
measure "E-plane sectoral 2.5567 GHz 38 dB" 'S2.5567\r38\rE'
measure "H-plane sectoral 41 dB" 'S10\r41\rH'
measure "H-plane sectoral 1e30 dB" 'S10\r1e30\rH'
measure "E-plane sectoral 1e30 dB" 'S10\r1e30\rE'
measure "pyramidal 40 dB (945 sheets)" 'O10\r40\rP'
