#!/bin/sh
# What a screen that waits for a tap costs: CPU (share of one core) and resident memory of the
# program left alone on the start panel, the map screen and the strategy guide, under Xvfb at a
# phone's shape (a 1200 x 2100 screen: the window takes 90 % of its height, 1063 x 1890).
#   bench/idle_cost.sh [PROGRAM]      (default build/release/app/tavrosk)
# SCREEN sets Xvfb's screen (default 1200x2100x24); TAVROSK_RENDERER=gpu measures the GL renderer.
# The battle's own idle figures (each weather, paused) come from bench_battle_idle_bench.
# Each screen is given a few seconds to settle, then measured for MEASURE seconds (default 10).
# Prints figures; never fails a build.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/release/app/tavrosk}
settle=${SETTLE:-4}
measure=${MEASURE:-10}
screen=${SCREEN:-1200x2100x24}
[ -x "$program" ] || { echo "no program at $program (build the release preset)"; exit 0; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit 0; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$program" sim --data-dir "$data" --months 1 --seed 7 >/dev/null 2>&1

# Clock ticks of user and system time of a process.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null; }
hz=$(getconf CLK_TCK)

measure_screen() {
    label=$1
    shift
    # The program runs inside xvfb-run; find its own pid below the wrapper (the oldest: the
    # renderer check runs briefly in a child with the same command line).
    xvfb-run -a -s "-screen 0 $screen" "$program" --data-dir "$data" --windowed "$@" \
        >/dev/null 2>&1 &
    wrapper=$!
    pid=""
    for _ in $(seq 1 100); do
        pid=$(pgrep -o -P "$wrapper" -x tavrosk 2>/dev/null ||
            pgrep -o -f "^$program --data-dir $data" 2>/dev/null || true)
        [ -n "$pid" ] && break
        sleep 0.1
    done
    if [ -z "$pid" ]; then
        echo "$label: the program did not start"
        kill "$wrapper" 2>/dev/null
        return
    fi
    sleep "$settle"
    t0=$(ticks "$pid")
    sleep "$measure"
    t1=$(ticks "$pid")
    rss=$(rss_mb "$pid")
    kill "$pid" 2>/dev/null
    wait "$wrapper" 2>/dev/null
    echo "$label" "$t0" "$t1" "$rss" | awk -v hz="$hz" -v s="$measure" \
        '{ printf "%-12s CPU %6.1f %% of one core   resident %s MB\n", $1, 100 * ($3 - $2) / hz / s, $4 }'
}

echo "idle cost, $measure s each after $settle s ($program)"
measure_screen "start-panel"
measure_screen "map" --scene map
measure_screen "strategy" --scene strategy
