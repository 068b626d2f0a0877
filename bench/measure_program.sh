#!/usr/bin/env bash
# Measures desktop editors as a user meets them, under one virtual X server:
# the time from the start until the window is visible, the time until the
# program is idle, and its peak memory (VmHWM). Runs are interleaved (each
# program once per round) and pinned to the same cores; the medians are
# printed. Their settings and data are kept in a folder of the script's own.
#
#   bench/measure_program.sh [-n RUNS] [-c CORES] [-f FILE] NAME=COMMAND...
#
# COMMAND is started with FILE appended when -f is given, e.g.
#   bench/measure_program.sh -f page.html tessarin=build-release/bin/tessarin \
#       geany="geany -i" kate="kate -n" featherpad="featherpad -s"
set -euo pipefail

runs=7
cores=2,3
file=
while getopts "n:c:f:" option; do
    case $option in
        n) runs=$OPTARG ;;
        c) cores=$OPTARG ;;
        f) file=$(realpath "$OPTARG") ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-n RUNS] [-c CORES] [-f FILE] NAME=COMMAND..." >&2; exit 2; }

# Quiet for this long means idle.
quiet_ms=300
# Give up on a program after this long.
limit_s=60

screen=1600x1000x24
source "$(dirname "$0")/../tests/programsession.sh"
work=$folder/runs
mkdir "$work"

now_ns() { date +%s%N; }

# CPU time of every thread of a process, in nanoseconds.
cpu_ns() {
    local total=0 t
    for t in /proc/"$1"/task/*/schedstat; do
        { read -r ns _ < "$t"; } 2>/dev/null || continue
        total=$((total + ns))
    done
    echo "$total"
}

# One run: prints "visible_s idle_s peak_mib".
measure() {
    local command=$1 start pid visible= last_busy quiet_since cpu previous peak
    start=$(now_ns)
    # shellcheck disable=SC2086
    taskset -c "$cores" $command ${file:+"$file"} >/dev/null 2>&1 &
    pid=$!
    previous=0
    last_busy=$start
    while :; do
        local t
        t=$(now_ns)
        if [ -z "$visible" ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            visible=$t
        fi
        cpu=$(cpu_ns "$pid")
        if [ "$cpu" != "$previous" ]; then
            previous=$cpu
            last_busy=$t
        elif [ -n "$visible" ] && [ $(((t - last_busy) / 1000000)) -ge $quiet_ms ]; then
            break
        fi
        if [ $(((t - start) / 1000000000)) -ge $limit_s ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "timeout or exit: $command" >&2
            break
        fi
        sleep 0.005
    done
    peak=$(awk '/VmHWM/ { print $2 }' /proc/"$pid"/status 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf '%s %s %s\n' "$(echo "(${visible:-0} - $start) / 1000000000" | bc -l)" \
        "$(echo "($last_busy - $start) / 1000000000" | bc -l)" "$(echo "${peak:-0} / 1024" | bc -l)"
}

names=()
for entry in "$@"; do names+=("${entry%%=*}"); done
for round in $(seq "$runs"); do
    for entry in "$@"; do
        measure "${entry#*=}" >> "$work/${entry%%=*}"
    done
    echo "round $round of $runs done" >&2
done

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-12s %12s %12s %14s\n' program visible_s idle_s peak_MiB
for name in "${names[@]}"; do
    printf '%-12s %12s %12s %14s\n' "$name" "$(cut -d' ' -f1 "$work/$name" | median)" \
        "$(cut -d' ' -f2 "$work/$name" | median)" "$(cut -d' ' -f3 "$work/$name" | median)"
done
