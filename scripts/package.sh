#!/usr/bin/env bash
# Builds the Debian package build/qorw_<version>_<arch>.deb and checks it with lintian.
#   scripts/package.sh        then, as root:  apt install ./build/qorw_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" package
"$root/scripts/build.sh"
cd "$root/build"
cpack -G DEB
deb=$(ls -t "$root"/build/qorw_*_*.deb | head -n 1)
echo "== $deb"
# Errors fail the script; warnings are printed (README lists those that remain, and why).
lintian --fail-on error --info "$deb"
