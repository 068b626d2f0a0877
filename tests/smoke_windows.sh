#!/usr/bin/env bash
# Starts the program with two files on a virtual display: each opens in a
# window of its own, and the program ends when the last one is closed.
set -u
program=$1
source "$(dirname "$0")/programsession.sh"
printf '<p>a</p>\r\n' >"$folder/a.html"
printf '<p>b</p>\r\n' >"$folder/b.html"
"$program" "$folder/a.html" "$folder/b.html" & pid=$!
window() { xdotool search --onlyvisible --name "^$1 — Tessarin V1.0\$" 2>/dev/null | head -1; }
for _ in $(seq 1 120); do
    [ -n "$(window a.html)" ] && [ -n "$(window b.html)" ] && break
    kill -0 $pid 2>/dev/null || { echo "program ended early"; exit 1; }
    sleep 0.5
done
[ -n "$(window a.html)" ] && [ -n "$(window b.html)" ] || { echo "not both windows"; kill $pid; exit 1; }
echo "both windows shown"
for name in a.html b.html; do
    id=$(window $name)
    xdotool windowfocus --sync "$id" key ctrl+q
    for _ in $(seq 1 40); do [ -z "$(window $name)" ] && break; sleep 0.25; done
    [ -z "$(window $name)" ] || { echo "$name did not close"; kill $pid; exit 1; }
    if [ $name = a.html ] && ! kill -0 $pid 2>/dev/null; then
        echo "program ended with a window still open"; exit 1
    fi
done
for _ in $(seq 1 40); do kill -0 $pid 2>/dev/null || { echo "program ended"; exit 0; }; sleep 0.25; done
echo "program still running"; kill $pid; exit 1
