#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows, once, into a cache folder outside the source tree:
#
#   scripts/windows-qt.sh [prefix]     default: ~/.cache/brenmo/qt-6.4.2-mingw64
#
# From Debian alone: the source is Debian's own qt6-base source package (upstream qtbase less a
# few non-free files), fetched with apt-get source through deb-src entries made from this
# machine's apt sources; the compiler is Debian's mingw-w64; Qt's build tools are Debian's
# qt6-base-dev-tools of the same version. Only what the program and its tests use is built.
#
# A prefix that holds a finished build is reused as it is. An interrupted build goes on where it
# stopped the next time. Takes most of an hour on two cores; BRENMO_QT_JOBS sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

. scripts/common.sh

version=$windows_qt_version
prefix=${1:-$windows_qt_prefix}
stamp=$prefix/.brenmo-qt-complete

if [ -f "$stamp" ]; then
    echo "Qt $version for Windows: $prefix"
    exit 0
fi

scripts/deps.sh windows

# Debian's host tools must be the very version built here.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
case $host_version in
"$version"+*) ;;
*)
    echo "qt6-base-dev-tools is $host_version; Qt $version needs the same version's tools" >&2
    exit 1
    ;;
esac

work=$prefix.work
mkdir -p "$work"
started=$(date +%s)

# The source package, through a private apt configuration: the machine's own sources as deb-src
# entries, with lists of their own, so that nothing in /etc/apt changes.
source_dir=$work/qtbase
if [ ! -f "$source_dir/.brenmo-unpacked" ]; then
    apt_dir=$work/apt
    rm -rf "$apt_dir" "$work"/src
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$work/src"
    : >"$apt_dir/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
        echo >>"$apt_dir/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
    done
    apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=$(id -un)")
    mkdir -p "$apt_dir/cache/archives/partial"
    echo "Fetching Debian's qt6-base $host_version source"
    apt-get -q "${apt_options[@]}" update
    (cd "$work/src" && apt-get -q "${apt_options[@]}" source "qt6-base=$host_version")
    rm -rf "$source_dir"
    mv "$work/src/qt6-base-$version"*/ "$source_dir"
    rm -rf "$work/src" "$apt_dir"
    touch "$source_dir/.brenmo-unpacked"
fi

# Widgets and XML for the program, Test for its suites; the Windows platform plugin and style,
# and the offscreen plugin the GUI suites run on. The Windows platform plugin does not compile
# without OpenGL, which it takes from mingw's own opengl32. The source package leaves out the
# tablet headers, so no tablet support.
build_dir=$work/build
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_xml=ON -DFEATURE_testlib=ON \
    -DINPUT_opengl=desktop -DFEATURE_opengl=ON \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_opengles2=OFF -DFEATURE_dynamicgl=OFF
nice -n 19 cmake --build "$build_dir" -j "${BRENMO_QT_JOBS:-2}"
cmake --install "$build_dir"
# Qt's translations of its own texts, which a full Qt has beside its libraries: Debian's of the
# same version.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"
# What the packages ship beside Qt's libraries: the licence texts, and which source they came from.
scripts/windows-qt-notices.sh "$source_dir" "$prefix/notices"
echo "qt6-base $host_version" >"$prefix/notices/source-package"

echo "$version $(date -u +%Y-%m-%dT%H:%M:%SZ) $(($(date +%s) - started)) s" >"$stamp"
rm -rf "$work"
echo "Qt $version for Windows built into $prefix in $(($(date +%s) - started)) s"
