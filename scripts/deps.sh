#!/usr/bin/env bash
# Makes sure the Debian packages that one task needs are installed:
#
#   scripts/deps.sh run       configuring, building and running the program
#   scripts/deps.sh package   that, and packing it as a Debian package
#   scripts/deps.sh [test]    all of that, and every tool the tests use
#   scripts/deps.sh windows   cross-building Qt and the program for Windows, the zip and installer
#   scripts/deps.sh windows-test   that, and running the Windows build's tests under Wine
#
# As root it installs what is missing; otherwise it prints the command to run and fails.
set -euo pipefail

# Configuring, building and running.
run_packages=(
    g++ cmake ninja-build
    qt6-base-dev libgl-dev
    # Under X11 the program asks the window manager for its frame before it shows its window.
    pkg-config libxcb1-dev
    # Loaded at run time, so nothing at build time asks for them: the X11 platform plugin, the
    # windows' font and Qt's translations of its own dialogs and buttons.
    qt6-qpa-plugins fonts-wine qt6-translations-l10n
)

# Packing: the package's library dependencies are read off the binary.
package_packages=(
    dpkg-dev file
)

# The tests, the fuzzers and the benchmarks, on top of both lists above.
test_packages=(
    # The tests' and benchmarks' libraries; Qt's platform headers for the tests' own input method.
    libgtest-dev libbenchmark-dev qt6-base-private-dev
    # The fuzzers and the formatting check.
    clang libclang-rt-14-dev clang-format
    # The real program under an X server with a window manager, read and driven from outside.
    xvfb xauth x11-utils openbox xdotool
    at-spi2-core dbus-daemon dbus-bin python3-pyatspi
    # Typing through real input methods: IBus on X11, and weston's text-input through Qt's
    # Wayland platform.
    ibus weston qt6-wayland
    # A real screen reader, whose speech the tests read from its debug output.
    orca
    # The checks of the Debian package.
    desktop-file-utils appstream lintian python3
)

# Cross-building for Windows (scripts/windows-qt.sh, scripts/windows.sh): the compiler, Qt's
# source package and Debian's Qt build tools of the same version, the icon and the installer.
windows_packages=(
    cmake ninja-build g++-mingw-w64-x86-64-posix
    qt6-base-dev-tools dpkg-dev xz-utils
    icoutils nsis zip
    # Qt's translations of its own texts, shipped beside the program.
    qt6-translations-l10n
)

# The Windows build's tests: GoogleTest's source, built with the same compiler; Wine on a
# private X server, driven with real keys and read through the X clipboard, with a window manager
# where the window's state is the point; the packages' checks.
windows_test_packages=(
    googletest wine wine64 xvfb xauth x11-utils xdotool xclip openbox python3 unzip
    # Loaded by Wine at run time, so recommended only: Tahoma, and the X extensions its display
    # driver uses.
    fonts-wine libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 libxcomposite1 libxfixes3
    # The offscreen suites' fonts besides Tahoma: the sans serif they meet on Linux.
    fonts-dejavu-core
)

task=${1:-test}
case $task in
run) packages=("${run_packages[@]}") ;;
package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
windows-test) packages=("${windows_packages[@]}" "${windows_test_packages[@]}") ;;
*)
    echo "usage: $0 [run|package|test|windows|windows-test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "    sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
install() { apt-get install -y -q --no-install-recommends "${missing[@]}"; }
# The package lists are read again only when they cannot serve the install, and at most once: a
# caller that has just read them (as CI does) is not made to wait for it a second time.
updated=
if ! apt-get install -s -q --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
    apt-get update -q
    updated=1
fi
if ! install; then
    [ -n "$updated" ] && exit 1
    echo "Reading the package lists again: they name files the archive no longer has"
    apt-get update -q
    install
fi
