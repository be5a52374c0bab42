# Shared by the reliability scripts in bench/: a private copy of a built
# program tree, a private X server, and readings taken from /proc.
# Source it after setting program_dir (the built tree, e.g. build/ostrel).
# OSTREL_BENCH_KEEP=1 keeps the scratch directory with the program's log.

work=$(mktemp -d)
pids=()
cleanup() {
  for (( i=${#pids[@]}-1; i>=0; i-- )); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  if [ -n "${OSTREL_BENCH_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

tools_dir=$(realpath "$program_dir/../bench")

source tests/support/private_x_server.sh

# A copy of the program tree whose config.txt selects the GameCube skin on
# $work/adapter, so that --go opens the display window at once.
prepareProgram() {
  cp -r "$program_dir"/. "$work/"
  cat >"$work/config.txt" <<CONFIG
type=GameCube
port=$work/adapter
skin=Ostrel GameCube
skin_dir=gamecube
background=Dark
CONFIG
}

startXvfb() {
  startPrivateXServer "$work"
  pids+=("$x_server_pid")
  unset QT_QPA_PLATFORM SDL_VIDEODRIVER
}

# Starts the program with debug lines (one per packet it shows) in $work/program.log.
startProgram() {
  "$work/ostrel" --port "$work/adapter" --go --debug >"$work/program.log" 2>&1 &
  program=$!
  pids+=("$program")
}

startSimulator() {
  "$work/ostrel-adapter-sim" --link "$work/adapter" "$@" >"$work/simulator.log" 2>&1 &
  simulator=$!
  pids+=("$simulator")
  for _ in $(seq 100); do
    [ -e "$work/adapter" ] && return 0
    sleep 0.05
  done
  echo "the simulator did not come up"; return 1
}

logSize() { stat -c %s "$work/program.log"; }

rssKb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
fdCount() { ls "/proc/$1/fd" | wc -l; }
alive() { kill -0 "$1" 2>/dev/null; }
nowMs() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits up to $2 seconds for the program to show a packet after byte offset $1.
awaitPacket() {
  local offset=$1 deadline=$(( $(nowMs) + ${2:-20} * 1000 ))
  while [ "$(nowMs)" -lt "$deadline" ]; do
    # Not a pipe: grep stops at the first match and pipefail would count
    # the writer's broken pipe as a failure.
    grep -q -m1 '^[01]\{8,\}$' < <(tail -c +"$(( offset + 1 ))" "$work/program.log") && return 0
    alive "$program" || return 1
    sleep 0.002
  done
  return 1
}

# The display window of the program: the visible one whose title is the
# display's caption, "... - PORT (WIDTHxHEIGHT)" (the launcher's windows may
# still be up for a moment after --go), or nothing after 20 s. A window that
# goes away while xdotool asks about it ends that search with an X error
# (and, under errexit, the whole script without a word), so a failed search
# is only a reason to look again.
displayWindow() {
  local window deadline=$(( SECONDS + 20 ))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window=$(xdotool search --onlyvisible --pid "$program" \
               --name "/adapter \([0-9]+x[0-9]+\)$" 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
}

# A random number of milliseconds from $1 to $2.
randomMs() { echo $(( $1 + RANDOM % ($2 - $1 + 1) )); }
sleepMs() { sleep "$(awk -v ms="$1" 'BEGIN { printf "%.3f", ms / 1000 }')"; }

# median and max of the numbers on standard input.
medianMax() { sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "median %d ms, max %d ms", v[int((NR + 1) / 2)], v[NR] }'; }
