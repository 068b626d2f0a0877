#!/usr/bin/env bash
# Set-up, build and run on Debian 12.
#   ./build.sh run    install what is missing, build, start the editor
#   ./build.sh test   install what is missing, build, run all tests headless
#   ./build.sh bench  install what is missing, build in Release, run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
    qt6-svg-dev libqt6svg6 qt6-translations-l10n qt6-qpa-plugins libgl-dev
    fonts-sil-andika fonts-liberation
    libtidy-dev libhunspell-dev hunspell-ru hunspell-en-us)
case "${1:-}" in
    test) packages+=(xvfb xauth x11-utils xdotool libgumbo-dev) ;;
    bench) packages+=(libbenchmark-dev) ;;
    run) ;;
    *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Please install these packages first (as root): apt-get install ${missing[*]}" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser engine will not start its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
jobs=$(nproc)

cmake --preset "$1"
cmake --build --preset "$1" -j "$jobs"
case "$1" in
    run) exec build-run/bin/tessarin ;;
    test) ctest --preset test -j "$jobs" ;;
    bench)
        export QT_QPA_PLATFORM=offscreen
        for b in build-release/bin/bench_*; do "$b"; done
        ;;
esac
