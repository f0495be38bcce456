# Starts and stops a private X11 desktop for the tests: Xvfb, a window manager and trayer as the
# system tray. Sourced by scripts/test and scripts/wm-matrix.
#
# TAVORIN_TEST_WM picks the window manager: openbox-test (the default: openbox with the
# project's own configuration, which leaves every key Tavorin uses free), openbox (its default
# configuration), xfwm4 (with its compositor, on a session bus of its own), fluxbox, metacity or
# icewm, each in its default configuration.

# The tests that depend on the window manager: run once per window manager of the matrix.
wm_matrix_tests='X11WindowsTest.*:X11TilingManagerTest.*'
# The window managers of the matrix, in the order of its table.
wm_matrix_managers=(openbox-test openbox fluxbox metacity icewm xfwm4)

# The program a window manager choice runs.
wm_program() {
  case $1 in
    openbox-test | openbox) echo openbox ;;
    *) echo "$1" ;;
  esac
}

test_desktop_pids=()

start_test_desktop() {
  local root=$1
  if ! command -v Xvfb >/dev/null; then
    echo "test desktop: Xvfb is not installed; X11 tests will skip" >&2
    return 0
  fi
  test_desktop_home=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-test-desktop.XXXXXX")
  mkdir -m 700 "$test_desktop_home/runtime"

  # Xvfb picks a free display number itself and reports it on the pipe.
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1920x1080x24 -nolisten tcp -noreset \
    +extension RANDR >"$test_desktop_home/xvfb.log" 2>&1 &
  test_desktop_pids+=($!)
  local number=""
  read -r -t 10 number <&"$displayfd" || true
  exec {displayfd}<&-
  if [ -z "$number" ]; then
    echo "test desktop: Xvfb did not start; X11 tests will skip" >&2
    cat "$test_desktop_home/xvfb.log" >&2 || true
    return 0
  fi
  export DISPLAY=":$number"
  export XDG_RUNTIME_DIR="$test_desktop_home/runtime"

  local wm=${TAVORIN_TEST_WM:-openbox-test}
  if ! command -v "$(wm_program "$wm")" >/dev/null; then
    echo "test desktop: window manager $wm is not installed" >&2
    return 1
  fi
  # The window managers keep their own settings in a home of their own, never the user's.
  mkdir -p "$test_desktop_home/home" "$test_desktop_home/wm-config"
  local wm_env=(env HOME="$test_desktop_home/home" XDG_CONFIG_HOME="$test_desktop_home/wm-config")
  # xfwm4 reads its settings from xfconfd, which a session bus starts on demand.
  if [ "$wm" = xfwm4 ] && command -v dbus-launch >/dev/null; then
    local bus
    bus=$(dbus-launch --sh-syntax) || true
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(printf '%s\n' "$bus" | sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';$/\1/p")
    test_desktop_bus_pid=$(printf '%s\n' "$bus" | sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p')
  fi
  case $wm in
    # In the C locale openbox reloads its keyboard (after every keymap change, also the ones
    # synthetic key presses cause) in milliseconds instead of seconds of reading compose tables.
    openbox-test)
      LC_ALL=C openbox --config-file "$root/tests/x11/openbox-rc.xml" ;;
    openbox) LC_ALL=C "${wm_env[@]}" openbox ;;
    xfwm4) "${wm_env[@]}" xfwm4 --compositor=on ;;
    *) "${wm_env[@]}" "$wm" ;;
  esac >"$test_desktop_home/wm.log" 2>&1 &
  test_desktop_pids+=($!)
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$test_desktop_home/trayer.log" 2>&1 &
  test_desktop_pids+=($!)

  # Wait until the window manager has announced itself.
  for _ in $(seq 1 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      break
    fi
    sleep 0.1
  done
  # Some (icewm) take their key grabs a moment after they announced themselves.
  [ "$wm" = openbox-test ] || sleep 0.5
  echo "test desktop: Xvfb on $DISPLAY with $wm and trayer" >&2
}

stop_test_desktop() {
  local pid
  for pid in "${test_desktop_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${test_desktop_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  test_desktop_pids=()
  if [ -n "${test_desktop_bus_pid:-}" ]; then
    kill "$test_desktop_bus_pid" 2>/dev/null || true
    test_desktop_bus_pid=""
    unset DBUS_SESSION_BUS_ADDRESS
  fi
  if [ -n "${test_desktop_home:-}" ]; then
    rm -rf "$test_desktop_home"
  fi
}
