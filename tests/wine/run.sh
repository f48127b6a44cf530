#!/usr/bin/env bash
# Runs a command under Wine, in a Wine prefix of its own, on an X server of its own: how every
# test of the Windows build runs (CTest starts the Windows suites through it).
#
#   run.sh --template DIR [--path DIR]... [--user NAME] [--screen WxH] COMMAND [ARGUMENT...]
#
# A COMMAND ending in .exe runs under wine. Any other command runs here, as a driver of Windows
# programs: it finds WINEPREFIX and DISPLAY set, and starts them with wine itself.
#
# The prefix is a copy of a template that is made once with wineboot (DIR, shared by the tests
# of one build); --path adds folders to the Windows programs' search path (Qt, the MinGW
# runtime); --user runs as another user name, whose profile Wine makes on first use. Xvfb and
# the prefix's wineserver are started here and ended by their process ids, the Windows
# processes by their server. Exits 77 (skipped) where Wine or Xvfb is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

template=
paths=()
user=
screen=1280x1024
while [ $# -gt 0 ]; do
    case $1 in
    --template) template=$2 ;;
    --path) paths+=("$2") ;;
    --user) user=$2 ;;
    --screen) screen=$2 ;;
    *) break ;;
    esac
    shift 2
done
[ -n "$template" ] && [ $# -gt 0 ] && template=$(realpath -m "$template") || {
    echo "usage: $0 --template DIR [--path DIR]... [--user NAME] COMMAND..." >&2
    exit 2
}

for tool in wine wineserver wineboot Xvfb; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/deps.sh windows-test installs it)"
        exit 77
    fi
done

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here uses them, and asking to install them would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# Starts a wineserver for $WINEPREFIX; its process id goes to $server.
server=
start_server() {
    # Persistent between the programs a driver starts, and for 30 seconds at most after the last
    # one, should this script itself be killed before it can end it.
    wineserver -f -p30 &
    server=$!
}
# Ends every Windows process of the prefix, then the server.
stop_server() {
    [ -n "$server" ] || return 0
    wineserver -k 2>/dev/null || true
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
}

# Another user gets a template of its own, made under that name from the start, as Windows makes
# a profile when the user first logs in.
[ -n "$user" ] && template=$template-$(printf '%s' "$user" | od -An -tx1 | tr -d ' \n')
[ -n "$user" ] && export USER=$user LOGNAME=$user

# The template, made by the first test that needs it while the others wait.
mkdir -p "$(dirname "$template")"
exec 9>"$template.lock"
flock 9
if [ ! -f "$template/.complete" ]; then
    rm -rf "$template"
    mkdir -p "$template"
    export WINEPREFIX=$template
    start_server
    wineboot --init >/dev/null 2>&1
    stop_server
    # Debian's Wine does not load the fonts it ships (fonts-wine) from where it installs them;
    # in the Windows fonts folder they are the system's own fonts, Tahoma among them, as on
    # Windows.
    if [ -d /usr/share/wine/fonts ]; then
        cp /usr/share/wine/fonts/*.ttf "$template/drive_c/windows/Fonts/"
    fi
    touch "$template/.complete"
fi
flock -u 9
exec 9>&-

work=$(mktemp -d)
cleanup() {
    stop_server
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

cp -a "$template" "$work/prefix"
export WINEPREFIX=$work/prefix

if [ ${#paths[@]} -gt 0 ]; then
    windows_paths=()
    for p in "${paths[@]}"; do
        windows_paths+=("Z:${p//\//\\}")
    done
    WINEPATH=$(
        IFS=';'
        echo "${windows_paths[*]}"
    )
    export WINEPATH
fi

# Wine keeps the Unix side's QT_ variables to itself (they are meant for Wine's own Unix
# libraries): a Windows program sees one only when it is set as WINEQT_…. A test suite's own are
# set as on Linux (QT_QPA_PLATFORM=offscreen above all), so each is handed on under that name.
# A driver's programs, like a user's, see none of the desktop's.
if [[ $1 == *.exe ]]; then
    for name in $(compgen -e); do
        case $name in
        QT_*) export "WINE$name=${!name}" ;;
        esac
    done
fi

start_server
status=0
case $1 in
*.exe) "$here/../system/with-xvfb.sh" --screen "$screen" wine "$@" || status=$? ;;
*) "$here/../system/with-xvfb.sh" --screen "$screen" "$@" || status=$? ;;
esac
exit "$status"
