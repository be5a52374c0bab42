# Sourced by the scripts that need an X server of their own (tests/run-xvfb,
# the reliability and CPU benchmarks, the screenshot tool).
#
# startPrivateXServer DIR starts Xvfb with its files in DIR (which the caller
# removes), exports DISPLAY and XAUTHORITY for it, and puts its pid in
# x_server_pid; the caller stops it. On failure it stops the server, prints
# its log and returns 1.
#
# The server picks its own free display number (-displayfd). Choosing one from
# the lock files, as `xvfb-run --auto-servernum` does, races when tests start
# together: two runs can take the same number, and one then finds no server
# or another run's server behind its display.
startPrivateXServer() {
  local dir=$1 cookie
  # The server reads every cookie in its file whatever display the entry
  # names; clients look theirs up by the display number, which is known only
  # once the server has started.
  cookie=$(mcookie)
  touch "$dir/x-server-auth" "$dir/x-client-auth"
  xauth -q -f "$dir/x-server-auth" add :0 . "$cookie"

  Xvfb -displayfd 3 -auth "$dir/x-server-auth" -screen 0 1280x1024x24 -nolisten tcp \
    3>"$dir/x-display" >"$dir/x-server.log" 2>&1 &
  x_server_pid=$!

  for _ in $(seq 300); do
    [ -s "$dir/x-display" ] && break
    kill -0 "$x_server_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$dir/x-display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/x-server.log" >&2
    kill "$x_server_pid" 2>/dev/null || true
    x_server_pid=
    return 1
  fi

  export DISPLAY=":$(head -n1 "$dir/x-display")"
  export XAUTHORITY="$dir/x-client-auth"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
}
