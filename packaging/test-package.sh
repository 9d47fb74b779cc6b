#!/bin/bash
# Usage: test-package.sh PACKAGE.deb
# Installs the package into this machine, checks what it installed with the desktop's own
# validators, starts the installed program in a private X server, sees its window, and
# removes the package again.
set -euo pipefail

package="$(realpath "$1")"
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  $as_root apt-get remove -y -qq lookalike >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "test-package: $*" >&2
  exit 1
}

$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >"$work/apt.log" 2>&1 ||
  fail "the package does not install: $(tail -n 5 "$work/apt.log")"
[ -x /usr/bin/lookalike ] || fail "no /usr/bin/lookalike"
desktop-file-validate /usr/share/applications/io.github.lookalike.Lookalike.desktop
appstreamcli validate --no-net --pedantic \
  /usr/share/metainfo/io.github.lookalike.Lookalike.metainfo.xml >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$work/appstream.log")"
for size in 32x32 48x48 64x64 128x128 256x256 scalable; do
  ls /usr/share/icons/hicolor/$size/apps/io.github.lookalike.Lookalike.* >/dev/null ||
    fail "no $size icon"
done

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 -u "$displayfd" display || fail "Xvfb did not start"
DISPLAY=":$display" XDG_RUNTIME_DIR="$work" /usr/bin/lookalike >"$work/program.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 100); do
  window="$(DISPLAY=":$display" xdotool search --name '^frmMain$' 2>/dev/null | head -n1)" && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the installed program showed no window: $(cat "$work/program.log")"

# Docks group the window under the desktop entry by its class.
wm_class="$(grep '^StartupWMClass=' /usr/share/applications/io.github.lookalike.Lookalike.desktop | cut -d= -f2)"
DISPLAY=":$display" xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"$" ||
  fail "the window's class ($(DISPLAY=":$display" xprop -id "$window" WM_CLASS)) is not '$wm_class'"
echo "test-package: installed, validated, started, its class matched and removed: 1 passed, 0 failed"
