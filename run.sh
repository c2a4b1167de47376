#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console from build/bin.
# Without a display it says so and runs the console on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$root/build/xdg-runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/qorw" "$@"
fi
echo "Нет дисплея: консоль запускается на виртуальном дисплее (xvfb-run)." >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/qorw" "$@"
