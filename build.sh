#!/usr/bin/env bash
# Set-up, build and run on Debian 12.
#   ./build.sh run    install what is missing, build, start the editor
#   ./build.sh test   install what is missing, build, run all tests headless
#   ./build.sh bench  install what is missing, build in Release, run the benchmarks
#   ./build.sh package  install what is missing, build in Release, make the Debian
#                       package tessarin_<version>_amd64.deb and check it
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools qt6-pdf-dev
    qt6-tools-dev qt6-l10n-tools
    qt6-svg-dev libqt6svg6 qt6-translations-l10n qt6-qpa-plugins libgl-dev
    fonts-sil-andika fonts-liberation
    libtidy-dev libhunspell-dev libenca-dev hunspell-ru hunspell-en-us)
# What makes and checks the Debian package (the tests make one too).
packaging=(file desktop-file-utils appstream lintian)
case "${1:-}" in
    test) packages+=(xvfb x11-utils xdotool xclip openbox acl poppler-utils libgumbo-dev "${packaging[@]}") ;;
    bench) packages+=(libbenchmark-dev xvfb libxtst-dev libxdamage-dev) ;;
    package) packages+=("${packaging[@]}") ;;
    run) ;;
    *) echo "usage: $0 run|test|bench|package" >&2; exit 2 ;;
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

# The package holds the program as the run preset builds it.
preset=$1
[ "$1" = package ] && preset=run
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
case "$1" in
    run) exec build-run/bin/tessarin ;;
    test) ctest --preset test -j "$jobs" ;;
    bench)
        export QT_QPA_PLATFORM=offscreen
        for b in build-release/bin/bench_*; do "$b"; done
        ;;
    package)
        cpack --config build-run/CPackConfig.cmake -B build-run/package
        deb=$(echo build-run/package/tessarin_*_amd64.deb)
        lintian --fail-on error,warning "$deb"
        desktop-file-validate resources/tessarin.desktop
        appstreamcli validate --no-net build-run/resources/*.metainfo.xml
        echo "The package: $deb"
        ;;
esac
