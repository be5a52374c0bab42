# Sourced by the scripts that need an X server of their own (tests/run-xvfb,
# the reliability and CPU benchmarks, the screenshot tool).
#
# startPrivateXServer DIR starts Xvfb with its files in DIR (which the caller
# removes), exports DISPLAY and XAUTHORITY for it, and puts its pid in
# x_server_pid; the caller stops it. On failure (three tries) it stops the
# server, prints its log and returns 1.
#
# The server picks its own free display number (-displayfd). Choosing one from
# the lock files, as `xvfb-run --auto-servernum` does, races when tests start
# together: two runs can take the same number, and one then finds no server
# or another run's server behind its display.
startPrivateXServer() {
  local dir=$1 attempt
  # Two servers starting in the same instant have been seen to leave one of
  # them unreachable ("could not connect to display"), so starts take turns
  # and each server must answer a client before it is handed out.
  local start_lock
  exec {start_lock}>"${TMPDIR:-/tmp}/ostrel-x-server-start-$(id -u).lock"
  flock "$start_lock"
  for attempt in 1 2 3; do
    if startOneXServer "$dir" "$start_lock" && xdpyinfo >/dev/null 2>&1; then
      flock -u "$start_lock"
      exec {start_lock}>&-
      return 0
    fi
    echo "Xvfb (attempt $attempt) did not answer:" >&2
    cat "$dir/x-server.log" >&2
    if [ -n "$x_server_pid" ]; then
      kill "$x_server_pid" 2>/dev/null || true
      wait "$x_server_pid" 2>/dev/null || true
    fi
    x_server_pid=
  done
  flock -u "$start_lock"
  exec {start_lock}>&-
  return 1
}

# One server start; the server does not keep the start lock's descriptor.
startOneXServer() {
  local dir=$1 start_lock=$2 cookie
  # The server reads every cookie in its file whatever display the entry
  # names; clients look theirs up by the display number, which is known only
  # once the server has started.
  cookie=$(mcookie)
  rm -f "$dir/x-server-auth" "$dir/x-client-auth" "$dir/x-display"
  touch "$dir/x-server-auth" "$dir/x-client-auth"
  xauth -q -f "$dir/x-server-auth" add :0 . "$cookie"

  Xvfb -displayfd 3 -auth "$dir/x-server-auth" -screen 0 1280x1024x24 -nolisten tcp \
    3>"$dir/x-display" >"$dir/x-server.log" 2>&1 {start_lock}>&- &
  x_server_pid=$!

  for _ in $(seq 300); do
    [ -s "$dir/x-display" ] && break
    kill -0 "$x_server_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$dir/x-display" ] || return 1

  export DISPLAY=":$(head -n1 "$dir/x-display")"
  export XAUTHORITY="$dir/x-client-auth"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
}

# Stops the server that startPrivateXServer started, taking the same turn as
# starts do, so that no server starts while another removes its files.
stopPrivateXServer() {
  local start_lock
  exec {start_lock}>"${TMPDIR:-/tmp}/ostrel-x-server-start-$(id -u).lock"
  flock "$start_lock"
  kill "$x_server_pid" 2>/dev/null || true
  wait "$x_server_pid" 2>/dev/null || true
  x_server_pid=
  flock -u "$start_lock"
  exec {start_lock}>&-
}
