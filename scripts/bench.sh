#!/usr/bin/env bash
# Builds and runs every benchmark under build/bench, printing their figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
shopt -s nullglob
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for b in "$root"/build/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@" | tee -a "$out" || echo "== $(basename "$b") failed"
done
# Every benchmark prints its yardsticks as "yardstick: what: figure (limit: ratio)", each the
# median of three runs where it varies from run to run.
echo
echo "== yardsticks ($(uptime | sed 's/.*load average/load average/'))"
grep '^yardstick:' "$out" | sed 's/^yardstick: /  /' || true
