#!/usr/bin/env bash
# Starts Bralune in a real window under Xvfb with the accessibility bus on, as
# a screen reader finds it on a French desktop, and walks its tree from
# outside (atspi-walk.py): names, focus, texts, results after a run, the
# announcement and the graph's description, in both windows, driven by keys.
# Runs in a private D-Bus session, so it touches no desktop of its own.
set -euo pipefail
program=$1
source=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${BRALUNE_IN_SESSION:-}" ]; then
  export BRALUNE_IN_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi

out=$(mktemp -d)
source "$here/../../scripts/xvfb.sh"
trap 'kill ${xvfb:-} 2>/dev/null || true; [ -n "${app:-}" ] && kill -9 $app 2>/dev/null || true; [ -n "${bus:-}" ] && kill $bus 2>/dev/null || true' EXIT
start_xvfb 1024x768x24 "$out/xvfb.log"

# The accessibility bus of this session; Qt finds it through the session bus.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$out/atspi.log" 2>&1 &
bus=$!
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
export NO_AT_BRIDGE=0 GTK_MODULES=

cd "$source"
"$program" >"$out/bralune.log" 2>&1 &
app=$!
# The system interpreter, where Debian installs pyatspi.
if ! /usr/bin/python3 "$here/atspi-walk.py"; then
  echo "run-atspi: see $out" >&2
  exit 1
fi
for _ in $(seq 100); do
  kill -0 $app 2>/dev/null || break
  sleep 0.1
done
if kill -0 $app 2>/dev/null; then
  echo "run-atspi: Alt+F4 did not end Bralune" >&2
  exit 1
fi
wait $app
app=
echo "run-atspi: both windows read from the accessibility bus"
