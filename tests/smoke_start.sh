#!/usr/bin/env bash
# Starts the program on a virtual display and waits for its main window.
set -u
program=$1
source "$(dirname "$0")/programsession.sh"
"$program" & pid=$!
for _ in $(seq 1 120); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"Без имени — Tessarin V1.0\""; then
        echo "main window shown"; kill $pid; wait $pid 2>/dev/null; exit 0
    fi
    kill -0 $pid 2>/dev/null || { echo "program ended early"; exit 1; }
    sleep 0.5
done
echo "no main window"; kill $pid; exit 1
