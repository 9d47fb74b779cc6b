# What the end-to-end scripts share: a private X server, the real program's window found in it,
# and the end of every process that a script started. Source it, then call start_window.

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e: $*" >&2
  exit 1
}

# Polls a command every 100 ms for up to 10 s.
wait_for() {
  for _ in $(seq 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Starts the program, with the arguments given, on an X server of its own and sets X, Y, WIDTH
# and HEIGHT to its form's client area, below the menu bar, whose height is MENU_BAR: the X
# window holds both, and the form opens with a client area 492 high. The window is found by its
# title: window_title, or «frmMain».
start_window() {
  local program="$1" title="${window_title:-^frmMain\$}" display displayfd window
  shift
  exec {displayfd}<> <(:)
  Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 10 -u "$displayfd" display || fail "Xvfb did not start"
  export DISPLAY=":$display"
  export XDG_RUNTIME_DIR="$work"
  export XDG_CONFIG_HOME="$work"  # the list of recent files goes there, not into the user's
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  "$program" "$@" >"$work/program.log" 2>&1 &
  pids+=($!)
  wait_for xdotool search --name "$title" || fail "no window; program said: $(cat "$work/program.log")"
  window="$(xdotool search --name "$title" | head -n1)"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  MENU_BAR=$((HEIGHT - 492))
  Y=$((Y + MENU_BAR))
  HEIGHT=492
}

# The clipboard holds what the file holds, served by xclip until it is pasted once.
clipboard_from() {
  xclip -quiet -loops 1 -selection clipboard -i "$1" 2>/dev/null &
  pids+=($!)
  sleep 0.2
}
