#!/usr/bin/env bash
# Starts Bralune in a real window under Xvfb, on a French desktop, from a
# folder of fixture panels that launch a run and then switch windows on their
# own; checks screenshots of both windows, then ends the program with SIGTERM
# as a session would. Then once more over a warning box, which SIGTERM must
# close too.
set -euo pipefail
program=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
out="$build/test-output"
mkdir -p "$out"

source "$here/../../scripts/xvfb.sh"
trap 'kill ${xvfb:-} 2>/dev/null || true; [ -n "${app:-}" ] && kill -9 $app 2>/dev/null || true' EXIT
start_xvfb 1280x800x24 "$out/xvfb.log"

# A French desktop, as in most classrooms: decimal commas in the process locale.
export QT_QPA_PLATFORM=xcb LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8

# Sends SIGTERM and waits for the program to end; a generous limit, not a speed check.
terminate() {
  kill -TERM $app
  for _ in $(seq 100); do
    kill -0 $app 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $app 2>/dev/null; then
    echo "run-e2e: Bralune did not end on SIGTERM $1" >&2
    exit 1
  fi
  wait $app
  app=
}

cd "$here"
"$program" >"$out/bralune-e2e.log" 2>&1 &
app=$!
"$build/tests/screencheck" selection "$out/e2e-selection.png"
"$build/tests/screencheck" drift "$out/e2e-drift.png"
terminate ""

cd "$here/warning"
"$program" >"$out/bralune-e2e-warning.log" 2>&1 &
app=$!
if ! wait_for_window '^Attention$' >/dev/null; then
  echo "run-e2e: the warning box never opened" >&2
  exit 1
fi
terminate "over a warning box"
echo "run-e2e: both windows shown, program ended cleanly, also over a warning box"
