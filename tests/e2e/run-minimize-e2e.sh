#!/usr/bin/env bash
# "Réduire" under a real window manager (openbox), at scale factors 1 and 2:
# Ctrl+M sends the whole program to the task bar, so another program can be
# seen; activating the window again (as a click on its task bar entry does)
# brings back the same screen as before, the simulation window over the
# launcher.
set -euo pipefail
program=$(realpath "$1")
build=$(realpath "$2")
fixtures=$3   # a folder whose anims/ holds panels
here=$(cd "$(dirname "$0")" && pwd)
out="$build/test-output"
mkdir -p "$out"
screencheck="$build/tests/screencheck"

source "$here/../../scripts/xvfb.sh"
trap 'kill ${wm:-} ${xvfb:-} 2>/dev/null || true; [ -n "${app:-}" ] && kill -9 $app 2>/dev/null || true' EXIT
export QT_QPA_PLATFORM=xcb LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8

fail() { echo "run-minimize-e2e: $*" >&2; exit 1; }
hidden() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }

cd "$fixtures"
# Each scale in a session of its own, as at each login.
for scale in 1 2; do
  start_xvfb 1280x800x24 "$out/xvfb-minimize-$scale.log"
  openbox >"$out/openbox-$scale.log" 2>&1 &
  wm=$!
  sleep 1
  QT_SCALE_FACTOR=$scale "$program" >"$out/bralune-minimize-$scale.log" 2>&1 &
  app=$!
  main=$(wait_for_window '^Bralune$') || fail "no window (scale $scale)"
  launcher=$(xdotool search --name '^FormLanceur$' | head -n1) || fail "no launcher (scale $scale)"
  sleep 2
  "$screencheck" grab "$out/minimize-$scale-before.png"
  # Ctrl+M typed in the window, typed again should the first press come
  # before the window has the keyboard.
  for _ in $(seq 5); do
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key ctrl+m
    for _ in $(seq 20); do
      hidden "$main" && hidden "$launcher" && break 2
      sleep 0.1
    done
  done
  hidden "$main" || fail "the simulation window was not minimised (scale $scale)"
  hidden "$launcher" || fail "the launcher was not minimised (scale $scale)"
  "$screencheck" differs "$out/minimize-$scale-before.png" "$out/minimize-$scale-minimised.png" \
    || fail "the screen still shows Bralune (scale $scale)"
  # What a click on the task bar entry asks of the window manager, asked
  # again should it come while the window manager is still busy.
  sleep 1
  for _ in $(seq 10); do
    xdotool windowactivate "$main" 2>/dev/null || true
    sleep 0.5
    hidden "$main" || break
  done
  "$screencheck" same "$out/minimize-$scale-before.png" "$out/minimize-$scale-after.png" \
    || fail "the screen did not come back as it was (scale $scale)"
  hidden "$launcher" && fail "the launcher stayed minimised (scale $scale)"
  kill -TERM $app
  wait $app || true
  app=
  kill $wm $xvfb
  wait $wm $xvfb 2>/dev/null || true
  wm= xvfb=
done
echo "run-minimize-e2e: Ctrl+M minimised launcher and window; both came back as they were, at scales 1 and 2"
