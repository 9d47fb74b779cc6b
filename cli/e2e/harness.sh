# What the end-to-end scripts of the command line share: the program to run, natively or under
# Wine, a folder of their own to work in, and checks that count failures.
# Sourced with the script's arguments: PROGRAM, or PROGRAM.com PREFIX for the Windows build.

program=$(realpath "$1")
if [ $# -ge 2 ]; then
  export WINEPREFIX=$(realpath -m "$2") WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
  # Under POSIX, a container's default, Wine cannot pass a Cyrillic argument or file name on;
  # C.UTF-8 exists in every Debian, as scripts/run-wine knows.
  export LC_ALL=C.UTF-8
  wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver)
  # Runs that share the prefix take turns, as scripts/run-wine does.
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [ -f "$WINEPREFIX/system.reg" ] || { "$wine" wineboot --init >/dev/null 2>&1 9>&-; "$wineserver" -w; }
  # Wine needs a locale that exists; the program takes its language from LANGUAGE first.
  run_program() { LANGUAGE=${language:-ru} "$wine" "$program" "$@" 9>&-; }
  windows=1
else
  # The locale need not exist: the program only reads its name.
  run_program() { LC_ALL=${locale:-ru_RU.UTF-8} LANGUAGE= "$program" "$@"; }
  windows=0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"; [ "$windows" -eq 0 ] || "$wineserver" -k 2>/dev/null || true' EXIT
cd "$work"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run EXPECTED_STATUS ARGS...: runs the program with stdin from $input (or nothing), leaves its
# output in out and err.
run() {
  local expected=$1
  shift
  local status=0
  run_program "$@" <"${input:-/dev/null}" >out 2>err || status=$?
  [ "$status" -eq "$expected" ] || fail "$* exited $status, not $expected: $(cat err)"
}

expect_file() {  # expect_file FILE EXPECTED_BYTES (printf format)
  printf "$2" >expected
  cmp -s "$1" expected || fail "$1 is $(od -c "$1" | head -3), not $(od -c expected | head -3)"
}

# Ends the script: its status says whether every check passed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
  fi
  echo "all $1 passed"
}
