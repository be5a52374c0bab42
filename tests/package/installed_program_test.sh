#!/usr/bin/env bash
# The program as a Linux user gets it: installed with `cmake --install`, and
# packaged with `cpack -G DEB` and unpacked into a scratch root. Each copy
# must have the usual layout, and started as a normal user it must find its
# bundled skins and save its settings in the XDG folder, not beside itself.
#
# Usage: installed_program_test.sh BUILD_DIR ADAPTER_SIMULATOR APP_ID
set -euo pipefail
build_dir=$1
simulator=$2
app_id=$3

scratch=$(mktemp -d)
sim_pid=
program_pid=
cleanup() {
  for pid in $program_pid $sim_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts a command in the background as "nobody" when the test runs as root,
# as itself otherwise. The command is this shell's own child, so $! is its
# pid and killing that stops it: a function put in the background runs in a
# subshell of its own, and killing that subshell leaves the command running.
start_as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@" &
  else
    "$@" &
  fi
}

check_layout() {
  local prefix=$1
  for file in bin/ostrel libexec/ostrel/ostrel-adapter-sim share/man/man1/ostrel.1.gz \
              share/ostrel/icon.png share/ostrel/icon.ico \
              "share/applications/$app_id.desktop" \
              "share/icons/hicolor/256x256/apps/$app_id.png" \
              "share/metainfo/$app_id.metainfo.xml"; do
    [ -f "$prefix/$file" ] || fail "$prefix/$file is missing"
  done
  compgen -G "$prefix/share/ostrel/skins/*/skin.xml" >/dev/null ||
    compgen -G "$prefix/share/ostrel/skins/*/*/skin.xml" >/dev/null ||
    fail "no bundled skins in $prefix/share/ostrel/skins"
}

# Starts the installed program with --go on a simulated NES adapter, as a
# normal user with a home of its own, and waits for Go to save the selection.
check_saves_to_xdg() {
  local prefix=$1 home=$2
  mkdir -p "$home/.config/ostrel"
  echo "port=$home/adapter" >"$home/.config/ostrel/config.txt"
  [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$home"
  start_as_user "$simulator" --console nes --link "$home/adapter" >/dev/null 2>&1
  sim_pid=$!
  for _ in $(seq 50); do [ -e "$home/adapter" ] && break; sleep 0.1; done
  start_as_user env -i HOME="$home" QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=offscreen \
    "$prefix/bin/ostrel" --go --port "$home/adapter" >"$home/ostrel.out" 2>&1
  program_pid=$!
  for _ in $(seq 300); do
    grep -q '^skin=' "$home/.config/ostrel/config.txt" && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^skin=' "$home/.config/ostrel/config.txt" ||
    fail "no selection saved in $home/.config/ostrel/config.txt: $(cat "$home/ostrel.out")"
  grep -q "^port=$home/adapter\$" "$home/.config/ostrel/config.txt" || fail "port not kept"
  [ ! -e "$prefix/bin/config.txt" ] || fail "settings written beside the installed program"
  kill "$program_pid" "$sim_pid" 2>/dev/null || true
  wait "$program_pid" "$sim_pid" 2>/dev/null || true
  for pid in $program_pid $sim_pid; do
    ! kill -0 "$pid" 2>/dev/null || fail "process $pid still runs after it was stopped"
  done
  program_pid= sim_pid=
}

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
check_layout "$scratch/prefix"
check_saves_to_xdg "$scratch/prefix" "$scratch/home-install"

(cd "$scratch" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
deb=$(compgen -G "$scratch/package/*.deb") || fail "cpack made no .deb"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libqt6serialport6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 \
               fonts-dejavu-core; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
dpkg -x "$deb" "$scratch/root"
check_layout "$scratch/root/usr"
check_saves_to_xdg "$scratch/root/usr" "$scratch/home-deb"
echo "installed copy and Debian package save to the XDG folder"
