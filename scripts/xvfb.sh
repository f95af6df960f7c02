# Sourced by the scripts that need an X server: start_xvfb SCREEN LOG starts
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
