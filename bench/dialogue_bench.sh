#!/usr/bin/env bash
# Measures the dialogue's console (a benchmark, not a test):
#  1. the wall time of a complete scripted dialogue, keys piped in, from the
#     start of the program to its exit: the median of 20 runs;
#  2. the processor time that the program uses while it waits 5 seconds for
#     a key in a real terminal (tmux), read from /proc/<pid>/stat.
# Usage: bench/dialogue_bench.sh [path of the built vantorix]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$top/build/app/vantorix}
[ -x "$binary" ] || { echo "no program at $binary (build first, or name it)" >&2; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
scratch=$(mktemp -d)
socket="vantorix-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT

# 1. A complete run: optimum gain, 10 GHz, 20 dB, pyramidal, the recommended
#    waveguide, ESC.
printf 'O10\r20\rP\r\033' > "$scratch/keys"
times=()
for _ in $(seq 20); do
  start=$(date +%s%N)
  "$binary" < "$scratch/keys" > "$scratch/out" 2> "$scratch/err"
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (v[10] + v[11]) / 2 }')
min=$(printf '%s\n' "${times[@]}" | sort -n | head -1)
max=$(printf '%s\n' "${times[@]}" | sort -n | tail -1)
echo "scripted dialogue, start to exit: median ${median} us (min ${min}, max ${max}, 20 runs; $(wc -l < "$scratch/out") lines out)"

# 2. The key wait in a terminal.
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "sh -c 'echo \$\$ > $scratch/pid; exec $binary'"
for _ in $(seq 200); do
  tmux -L "$socket" capture-pane -p | grep -q 'O/S' && break
  sleep 0.05
done
pid=$(cat "$scratch/pid")
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }  # utime + stime in clock ticks
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 5
after=$(ticks)
echo "waiting 5 s for a key in a terminal: $(( (after - before) * 1000 / hz )) ms of processor time ($(( after - before )) ticks of 1/${hz} s)"
