#!/usr/bin/env bash
# Runs a command on a private D-Bus session bus with an accessibility (AT-SPI) bus beside it, as a
# desktop with a screen reader has them. A Qt program started inside with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 puts its accessibility tree on that bus, where an AT-SPI
# client inside reads it. Both find the accessibility bus through the session bus: Qt 6.4 given
# its address in AT_SPI_BUS_ADDRESS connects but never shows its program there. Run it under
# with-xvfb.sh: the accessibility bus belongs to the display.
#
# The session bus activates no service, so nothing of the machine's desktop starts; the
# accessibility bus starts its registry itself. Each bus runs in a process group of its own
# (job control), with whatever it starts, and each group is ended by its id when the command ends.
set -euo pipefail
set -m

dir=$(mktemp -d)
groups=()
end() {
    for g in "${groups[@]}"; do
        kill -TERM -- "-$g" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap end EXIT

mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR=$dir/runtime
cat >"$dir/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

dbus-daemon --config-file="$dir/session.conf" --nofork --nopidfile --print-address=3 \
    3>"$dir/address" 2>"$dir/bus.log" &
groups+=($!)
for _ in $(seq 200); do
    [ -s "$dir/address" ] && break
    sleep 0.05
done
[ -s "$dir/address" ] || { echo "the session bus did not start" >&2; cat "$dir/bus.log" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/address")
export DBUS_SESSION_BUS_ADDRESS

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || launcher=/usr/lib/at-spi2-core/at-spi-bus-launcher
"$launcher" --launch-immediately --a11y=1 2>"$dir/launcher.log" &
groups+=($!)

for _ in $(seq 200); do
    address=$(dbus-send --session --dest=org.a11y.Bus --print-reply=literal /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || true
    [ -n "$address" ] && break
    sleep 0.05
done
[ -n "$address" ] || { echo "the accessibility bus did not start" >&2; cat "$dir/launcher.log" >&2; exit 1; }

# The command itself stays in this script's process group, for whoever ends the script.
set +m
status=0
"$@" || status=$?
exit "$status"
