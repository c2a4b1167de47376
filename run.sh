#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console in build/bin. When no trainer answers
# on any port, it starts a simulated one (five targets, synthetic shooters) on Ports/COM1 of the
# program folder and the console with "Пять стрелков" loaded, ready for Space. Without a display it runs the unattended check (qorw --autopilot) instead:
# one series, results into Qorw.db, a picture in build/bin/autopilot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$root/build/xdg-runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A simulator left from an earlier run points Ports/COM1 at a pseudo-terminal that is gone.
if [ -L "$bin/Ports/COM1" ] && [[ "$(readlink "$bin/Ports/COM1")" == /dev/pts/* ]]; then
  rm -f "$bin/Ports/COM1"
fi
# A real trainer on any port wins (its port is saved); QORW_SIM=1 skips the search.
if [ "${QORW_SIM:-0}" != 1 ] && "$bin/qorw-cli" find --save; then
  echo "Тренажер найден: консоль работает с ним." >&2
else
  echo "Тренажер не найден: запускается имитатор (qorw-sim, пять мишеней) на Ports/COM1." >&2
  mkdir -p "$bin/Ports"
  "$bin/qorw-sim" --link "$bin/Ports/COM1" --targets 1,2,3,4,5 &
  sim=$!
  trap 'kill "$sim" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$bin/Ports/COM1" ] && break; sleep 0.1; done
  "$bin/qorw-cli" settings SerialPort=1 FlagAutoFindPort=0 AutoLoadExercise=1 \
    "LastExerciseName=$bin/Exercises/Пять стрелков.exc" >/dev/null
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/qorw" "$@"
else
  echo "Нет дисплея: проверка без оператора (qorw --autopilot)." >&2
  QT_QPA_PLATFORM=offscreen "$bin/qorw" --autopilot "$@"
fi
