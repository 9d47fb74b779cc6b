#!/bin/bash
# Usage: test-package.sh lookalike-cli.deb lookalike.deb
# Installs the command line's package alone into this machine and checks that it needs neither
# the toolkit nor fonts, that the program checks a file and says it has no window, and that its
# manual page and completions are where man and the shells look; then installs the window's
# package on it, checks what it installed with the desktop's own validators, starts the
# installed program in a private X server, sees its window, and removes both packages again.
set -euo pipefail

cli_package="$(realpath "$1")"
window_package="$(realpath "$2")"
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  $as_root apt-get remove -y -qq lookalike lookalike-cli >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "test-package: $*" >&2
  exit 1
}
install_package() {
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$1" >"$work/apt.log" 2>&1 ||
    fail "$(basename "$1") does not install: $(tail -n 5 "$work/apt.log")"
}

depends="$(dpkg-deb -f "$cli_package" Depends)"
grep -qiE 'qt|font' <<<"$depends" && fail "lookalike-cli depends on the toolkit or fonts: $depends"
dpkg-deb -c "$cli_package" | grep -qE 'lookalike-window|applications/' &&
  fail "lookalike-cli holds the window's files"
dpkg-deb -c "$window_package" | grep -q 'usr/bin/lookalike$' &&
  fail "the window's package holds the program too"
dpkg-deb -f "$window_package" Depends | grep -q 'lookalike-cli (= ' ||
  fail "the window's package does not depend on lookalike-cli of its version"

$as_root apt-get remove -y -qq lookalike lookalike-cli >/dev/null 2>&1 || true
install_package "$cli_package"
[ -x /usr/bin/lookalike ] || fail "no /usr/bin/lookalike"
printf 'Всё в пoрядке.\n' >"$work/essay.txt"
status=0
/usr/bin/lookalike check "$work/essay.txt" >"$work/found.txt" || status=$?
[ "$status" -eq 1 ] && grep -q 'essay.txt:1:7:' "$work/found.txt" ||
  fail "the installed command line did not find the mixed word (exit $status): $(cat "$work/found.txt")"
# A PDF is read by the module the package carries, loaded only then.
status=0
/usr/bin/lookalike check "$(dirname "$(realpath "$0")")/../documents/testdata/libreoffice.pdf" \
  >"$work/pdf.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q 'кoлонтитул' "$work/pdf.txt" ||
  fail "the installed command line did not read a PDF (exit $status): $(head -c 300 "$work/pdf.txt")"
ldd /usr/bin/lookalike | grep -q poppler && fail "the installed program links poppler at its start"
status=0
/usr/bin/lookalike >/dev/null 2>"$work/no-window.txt" || status=$?
[ "$status" -eq 2 ] && grep -q 'lookalike' "$work/no-window.txt" ||
  fail "without the window's package the program did not say it has no window (exit $status)"
MANWIDTH=80 LC_ALL=C.UTF-8 man lookalike 2>&1 | grep -q 'EXIT STATUS' ||
  fail "man lookalike shows no page"
for completion in /usr/share/bash-completion/completions/lookalike \
  /usr/share/zsh/vendor-completions/_lookalike /usr/share/fish/vendor_completions.d/lookalike.fish \
  /usr/share/doc/lookalike-cli/copyright; do
  [ -f "$completion" ] || fail "no $completion"
done
grep -q 'License: Expat' /usr/share/doc/lookalike-cli/copyright || fail "the copyright names no licence"

install_package "$window_package"
[ -f /usr/share/doc/lookalike/copyright ] || fail "the window's package has no copyright file"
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
echo "test-package: the command line alone, then the window on it: installed, validated, started," \
  "its class matched and removed: 2 passed, 0 failed"
