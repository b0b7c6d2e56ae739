#!/usr/bin/env bash
# Kills the game at each sync of a session that ends a run (and, by default, at each write too):
# one session per kill, always from the same player data, with the database checked after every
# kill. Each check is SQLite's integrity check, the records read back by the next launch never
# below what was saved before the run, and the run recorded whole or not at all.
#
#   scripts/fault-injection.sh [--binary PATH] [--calls "fdatasync pwrite64"] [--keep]
#
# The game must be built (Release is quickest: cmake --build --preset release --target kavorel).
# Needs strace (its syscall injection kills the game at the chosen call) and sqlite3.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

binary=build/release/app/kavorel
calls="fdatasync pwrite64"
keep=false
while [[ $# -gt 0 ]]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --calls) calls="$2"; shift 2 ;;
    --keep) keep=true; shift ;;
    *) echo "usage: $0 [--binary PATH] [--calls \"fdatasync pwrite64\"] [--keep]" >&2; exit 2 ;;
  esac
done
for tool in strace sqlite3; do
  command -v "$tool" >/dev/null || { echo "$0: needs $tool (apt-get install $tool)" >&2; exit 2; }
done
[[ -x "$binary" ]] || { echo "$0: no game at $binary; build it first" >&2; exit 2; }
# The leak checker cannot run under a tracer; a sanitizer build still checks everything else.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d "${TMPDIR:-/tmp}/kavorel-faults-XXXXXX")
$keep || trap 'rm -rf "$work"' EXIT

# A run of the game scene on the virtual clock: seed 8 dies after about 20 s with a better
# distance than before but not a better score, kills and coins to its name.
run_seconds=40
run_seed=8
play() {  # play DATA_DIR SEED SECONDS [game...]
  local data=$1 seed=$2 seconds=$3
  shift 3
  "$@" "$binary" --headless --scene "Level 1-1" --seed "$seed" --seconds "$seconds" \
    --data-dir "$data" 2>/dev/null
}

# The records as the next launch shows them, on one line.
records() {
  play "$1" 1 0 | awk -F': ' '/^(coin_balance|high_score|distance_high_score|distance_lifetime|kills_lifetime|coins_lifetime):/ {
    printf "%s=%s ", $1, $2 }'
}

# 1 when every record of $1 is at least that of $2.
no_less_than() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); split(b, y, " "); ok = 1
    for (i = 1; i <= n; i++) { split(x[i], p, "="); split(y[i], q, "="); if (p[2] + 0 < q[2] + 0) ok = 0 }
    print ok }'
}

# The player before the run: a first launch, then two runs.
base="$work/base"
"$binary" --headless --seconds 2 --data-dir "$base" >/dev/null 2>&1
play "$base" 7 "$run_seconds" >/dev/null
play "$base" 3 "$run_seconds" >/dev/null
fresh() { rm -rf "$work/data"; cp -a "$base" "$work/data"; }

fresh
before=$(records "$work/data")
fresh
play "$work/data" "$run_seed" "$run_seconds" >/dev/null
whole=$(records "$work/data")
echo "before the run: $before"
echo "the whole run:  $whole"
[[ "$before" != "$whole" ]] || { echo "$0: the run changed no record; nothing to test" >&2; exit 1; }

# How often the main thread makes a call in a session, and in one stopped before the ship dies.
count_calls() {  # count_calls CALL SECONDS
  fresh
  play "$work/data" "$run_seed" "$2" strace -f -qq -o "$work/trace" -e trace="$1" >/dev/null || true
  local main
  main=$(awk 'NR == 1 { print $1 }' "$work/trace")
  grep -c "^$main  *$1(" "$work/trace" || true
}

failures=0
start=$SECONDS
printf '\n%-10s %8s %8s %8s %8s %8s %8s %8s\n' call "session" "run end" kills absent whole partial unsound
for call in $calls; do
  total=$(count_calls "$call" "$run_seconds")
  before_death=$(count_calls "$call" 5)
  absent=0 complete=0 partial=0 unsound=0 kills=0
  for ((n = 1; n <= total; n++)); do
    fresh
    status=0
    # In a subshell of its own, so that the shell's "Killed" notice stays out of the figures.
    (play "$work/data" "$run_seed" "$run_seconds" \
      strace -f -qq -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" \
      >/dev/null) 2>/dev/null || status=$?
    [[ $status -eq 137 ]] && kills=$((kills + 1))
    check=$(sqlite3 "$work/data/player.sqlite3" "PRAGMA integrity_check" 2>&1 | head -1)
    after=$(records "$work/data")
    if [[ "$check" != ok || $(no_less_than "$after" "$before") != 1 ]]; then
      unsound=$((unsound + 1))
      echo "  $call #$n: integrity '$check', records $after" >&2
    elif [[ "$after" == "$before" ]]; then
      absent=$((absent + 1))
    elif [[ "$after" == "$whole" ]]; then
      complete=$((complete + 1))
    else
      partial=$((partial + 1))
      echo "  $call #$n: part of the run: $after" >&2
    fi
  done
  printf '%-10s %8d %8d %8d %8d %8d %8d %8d\n' "$call" "$total" $((total - before_death)) \
    "$kills" "$absent" "$complete" "$partial" "$unsound"
  failures=$((failures + partial + unsound))
done
echo
echo "$((SECONDS - start)) s; 'run end' counts the calls after the first 5 s of the run (the ship dies later)"
$keep && echo "data kept in $work"
if [[ $failures -gt 0 ]]; then
  echo "FAILED: $failures kills left a database unsound or held part of a run"
  exit 1
fi
echo "every kill left the database sound, no record went backwards, and the run whole or absent"
