#!/usr/bin/env bash
# Starts the program on a virtual display and waits for its main window.
set -u
program=$1
unset QT_QPA_PLATFORM
# Settings and recovery copies of the user's own stay out of the test.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_STATE_HOME="$folder/state"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$0" & pid=$!
    for _ in $(seq 1 120); do
        if xwininfo -root -tree 2>/dev/null | grep -q "\"Без имени — Tessarin V1.0\""; then
            echo "main window shown"; kill $pid; wait $pid 2>/dev/null; exit 0
        fi
        kill -0 $pid 2>/dev/null || { echo "program ended early"; exit 1; }
        sleep 0.5
    done
    echo "no main window"; kill $pid; exit 1' "$program"
