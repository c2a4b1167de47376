#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
cd "$root/build"
# One test at a time: the link tests talk to the simulator under the protocol's real
# time-outs, which a machine busy with parallel tests can stretch.
ctest --output-on-failure --timeout 600 "$@"
