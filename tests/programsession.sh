# Sourced by the tests and benchmarks that start the real program: folders of
# their own for what programs keep under the user's home, and a virtual X
# server of their own (of $screen, else 1280x1024x24) on a display it picks
# itself, so that scripts started at once never share one. Both go when the
# script ends.
folder=$(mktemp -d)
export XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_STATE_HOME="$folder/state" \
    XDG_CACHE_HOME="$folder/cache" XDG_RUNTIME_DIR="$folder/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The server writes its display's number here once it takes connections.
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 "${screen:-1280x1024x24}" -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$folder"' EXIT
read -r display <"$folder/display" || { echo "no virtual display"; exit 1; }
export DISPLAY=:$display
unset QT_QPA_PLATFORM
