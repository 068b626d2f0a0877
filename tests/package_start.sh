#!/usr/bin/env bash
# Makes the Debian package from this build, checks it with Debian's
# validators, unpacks it with dpkg -x into a folder of its own and starts the
# unpacked program from there: it answers --version and --help without a
# display, and on a virtual display opens a page in its window, shows the
# page's text and shows the page beside it with the browser module it
# brought along.
set -u
cpack=$1 config=$2
source "$(dirname "$0")/programsession.sh"
fail() { echo "$*"; exit 1; }

"$cpack" --config "$config" -B "$folder/out" >"$folder/cpack.log" 2>&1 \
    || { cat "$folder/cpack.log"; fail "no package made"; }
deb=$(echo "$folder"/out/tessarin_*_amd64.deb)
[ -f "$deb" ] || fail "no tessarin_<version>_amd64.deb in $(ls "$folder/out")"
version=$(dpkg-deb -f "$deb" Version)
lintian --fail-on error,warning "$deb" || fail "lintian finds faults"
root="$folder/unpacked"
dpkg -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/tessarin.desktop || fail "desktop file faulty"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "metainfo faulty"
program="$root/usr/bin/tessarin"

# On the terminal, with no display at all.
terminal() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"; }
answer=$(terminal --version) || fail "--version failed"
[ "$answer" = "Tessarin, версия $version" ] || fail "--version answered \"$answer\""
terminal --help | grep -q "^Использование: tessarin" || fail "--help gave no usage"

page="$folder/Проба.html"
printf '<html>\r\n<head><meta charset="utf-8"><title>Проба</title></head>\r\n<body><p>Привет из пакета</p></body>\r\n</html>\r\n' >"$page"
"$program" "$page" & pid=$!
window() { xdotool search --onlyvisible --name "^Проба.html — Tessarin V1.0\$" 2>/dev/null | head -1; }
for _ in $(seq 1 120); do
    [ -n "$(window)" ] && break
    kill -0 $pid 2>/dev/null || fail "program ended early"
    sleep 0.5
done
[ -n "$(window)" ] || { kill $pid; fail "no window for the page"; }
# The text the window shows, copied as the user copies it.
text=
for _ in $(seq 1 20); do
    xdotool windowfocus --sync "$(window)" key ctrl+a ctrl+c
    text=$(xclip -o -selection clipboard 2>/dev/null) && [ -n "$text" ] && break
    sleep 0.25
done
grep -q "<p>Привет из пакета</p>" <<<"$text" || { kill $pid; fail "the window shows: $text"; }
# The page beside the source comes from the module in the unpacked folder.
xdotool windowfocus --sync "$(window)" key F12
module() { grep -F "$root/usr/lib/" /proc/$pid/maps | grep -q "/tessarin/libtessarin_preview.so"; }
for _ in $(seq 1 120); do module && break; sleep 0.5; done
module || { grep tessarin_preview /proc/$pid/maps; kill $pid; fail "no browser module from $root"; }
echo "window shown with the page, module from the package"
for _ in $(seq 1 40); do
    [ -n "$(window)" ] && xdotool windowfocus --sync "$(window)" key ctrl+q 2>/dev/null
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
done
kill -0 $pid 2>/dev/null && { kill $pid; fail "program still running"; }
wait $pid || fail "program ended with $?"
