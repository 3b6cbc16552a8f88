#!/usr/bin/env bash
# Measures the program's peak memory under floods of input (a benchmark, not
# a test), with GNU time's "Maximum resident set size":
#  1. a normal run (10 GHz, 20 dB, pyramidal), for comparison;
#  2. 1 MB of random bytes (ESC left out, so that the whole megabyte is
#     read), then keys that lead the dialogue to its end;
#  3. a paste of 100,000 characters into the frequency prompt;
#  4. 10 MB of random bytes, to show that the peak does not grow with the flood.
# Usage: bench/flood_memory.sh [path of the built vantorix]
set -eu  # no pipefail: a flood's writer may meet a program that has ended
top=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$top/build/app/vantorix}")
[ -x "$binary" ] || { echo "no program at $binary (build first, or name it)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

closing=$(for _ in 1 2 3 4 5 6; do printf '\r16\rOPEY\r\033'; done)
random_keys() {  # random_keys MEGABYTES: random bytes without ESC, then the closing keys
  head -c $(( $1 * 1048576 )) /dev/urandom | tr '\033' 'x'
  printf '%s' "$closing"
}

measure() {  # measure NAME: keys on standard input
  /usr/bin/time -v -o "$scratch/time" "$binary" > "$scratch/out" 2>&1 || true
  local peak seconds status
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$scratch/time")
  seconds=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$scratch/time")
  status=$(sed -n 's/.*Exit status: //p' "$scratch/time")
  printf '%-34s peak %6s kB  wall %8s  exit %s\n' "$1" "$peak" "$seconds" "$status"
}

printf 'O10\r20\rP\r\033' | measure "normal run"
random_keys 1 | measure "1 MB of random bytes"
{ printf 'O10,'; head -c 99997 /dev/zero | tr '\0' x; printf '\r20\rP\r\033'; } | measure "paste of 100,000 characters"
random_keys 10 | measure "10 MB of random bytes"
