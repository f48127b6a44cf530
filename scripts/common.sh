# What the scripts share, in one place: sourced by them (". scripts/common.sh"), not run.

# Where Qt for Windows is cached: scripts/windows-qt.sh builds it there and
# scripts/unpack-windows-qt.sh unpacks an archive of it there; BRENMO_WINDOWS_QT names another.
windows_qt_version=6.4.2
windows_qt_prefix=${BRENMO_WINDOWS_QT:-${XDG_CACHE_HOME:-$HOME/.cache}/brenmo/qt-$windows_qt_version-mingw64}

# CI treats every compiler warning as an error; a build elsewhere only shows them.
werror=OFF
[ "${CI:-}" = true ] && werror=ON

# Builds the optimised program in build/. A first configuration leaves the tests and benchmarks
# out, so that none of their libraries is needed; a build folder that scripts/test.sh configured
# keeps them.
build_program() {
    local flags=()
    [ -f build/CMakeCache.txt ] || flags=(-DBUILD_TESTING=OFF -DBRENMO_BENCHMARKS=OFF)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${flags[@]}" >/dev/null
    cmake --build build --target brenmo
}
