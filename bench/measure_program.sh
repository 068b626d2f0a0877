#!/usr/bin/env bash
# Measures desktop editors as a user meets them, under one virtual X server:
# the time from the start until the window is visible, the time until the
# program is idle, and its peak memory (VmHWM). Runs are interleaved (each
# program once per round) and pinned to the same cores; the medians are
# printed. Their settings and data are kept in a folder of the script's own.
#
# Idle is the start of the first stretch of 300 ms, once the window is
# visible, in which the program uses at most 1 % of one core (3 ms of CPU),
# so that the small periodic wake-ups of an idle program (timers, a blinking
# caret) do not count as work; a program that stops dead is taken as idle up
# to 3 ms of its CPU time early. A run whose window never shows, or whose
# program ends or is not idle within a minute, is reported and left out of
# the medians, and the script then ends with status 1. The figures are the
# same in any locale.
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

# A stretch this long with at most this much CPU time in it means idle.
quiet_ms=300
quiet_cpu_us=3000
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

# One run: prints "visible_s idle_s peak_mib"; fails when the window never
# showed or the program ended or was not idle in time.
measure() {
    local command=$1 start pid visible='' idle='' t cpu peak times=() cpus=() oldest=0 last
    start=$(now_ns)
    # shellcheck disable=SC2086
    taskset -c "$cores" $command ${file:+"$file"} >/dev/null 2>&1 &
    pid=$!
    while :; do
        t=$(now_ns)
        if [ -z "$visible" ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
            visible=$t
        fi
        cpu=$(cpu_ns "$pid")
        times+=("$t")
        cpus+=("$cpu")
        last=$((${#times[@]} - 1))
        # The stretch ending now starts at the last sample at least quiet_ms ago.
        while [ $((oldest + 1)) -lt "$last" ] && [ $(((t - times[oldest + 1]) / 1000000)) -ge $quiet_ms ]; do
            oldest=$((oldest + 1))
        done
        if [ -n "$visible" ] && [ $(((t - times[oldest]) / 1000000)) -ge $quiet_ms ] \
            && [ $(((cpu - cpus[oldest]) / 1000)) -le $quiet_cpu_us ]; then
            idle=${times[oldest]}
            [ "$idle" -ge "$visible" ] || idle=$visible
            break
        fi
        if [ $(((t - start) / 1000000000)) -ge $limit_s ] || ! kill -0 "$pid" 2>/dev/null; then
            break
        fi
        sleep 0.005
    done
    peak=$(awk '/VmHWM/ { print $2 }' /proc/"$pid"/status 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -z "$visible" ]; then
        echo "no window shown: $command" >&2
        return 1
    elif [ -z "$idle" ]; then
        echo "ended, or not idle within $limit_s s: $command" >&2
        return 1
    fi
    # bc reads and writes a decimal point whatever the locale.
    printf '%s %s %s\n' "$(echo "($visible - $start) / 1000000000" | bc -l)" \
        "$(echo "($idle - $start) / 1000000000" | bc -l)" "$(echo "${peak:-0} / 1024" | bc -l)"
}

names=()
failed=0
for entry in "$@"; do
    names+=("${entry%%=*}")
    : > "$work/${entry%%=*}"
done
for round in $(seq "$runs"); do
    for entry in "$@"; do
        if run=$(measure "${entry#*=}"); then
            echo "$run" >> "$work/${entry%%=*}"
        else
            failed=1
        fi
    done
    echo "round $round of $runs done" >&2
done

# sort and awk would read the decimal point by the locale.
median() {
    LC_ALL=C sort -n | LC_ALL=C awk '{ v[NR] = $1 }
        END { if (NR == 0) printf "-"; else printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '%-12s %12s %12s %14s %6s\n' program visible_s idle_s peak_MiB runs
for name in "${names[@]}"; do
    printf '%-12s %12s %12s %14s %6s\n' "$name" "$(cut -d' ' -f1 "$work/$name" | median)" \
        "$(cut -d' ' -f2 "$work/$name" | median)" "$(cut -d' ' -f3 "$work/$name" | median)" \
        "$(wc -l < "$work/$name")"
done
exit $failed
