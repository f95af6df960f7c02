# Sourced by the scripts that need an X server. start_xvfb SCREEN LOG starts
# Xvfb on a display it chooses itself (never one that another X server
# holds), exports DISPLAY and sets xvfb to its process id.
start_xvfb() {
  local screen=$1 log=$2 numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$numfile" >"$log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$numfile" ] && break
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$numfile" ]; then
    rm -f "$numfile"
    echo "Xvfb did not start (see $log)" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$numfile")"
  rm -f "$numfile"
}

# wait_for_window NAME [SECONDS] prints the id of the first visible window
# whose name matches NAME, waiting up to SECONDS (30). It asks again and again
# rather than with xdotool's --sync, which gives up when a window closes
# while it looks (a dialog closing as the next one opens).
wait_for_window() {
  local name=$1 tries=$(( ${2:-30} * 10 )) id
  for _ in $(seq "$tries"); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
