#!/usr/bin/env bash
# A look at an exported workbook through LibreOffice, for a person (no test depends on it):
# installs LibreOffice Calc when missing, then converts FILE.xls to FILE.pdf (the frame and
# fonts as printed) and FILE.csv (the cell texts) beside it.
# Usage: scripts/check-xls.sh build/bin/Qor.xls
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FILE.xls" >&2; exit 2; }
if ! dpkg -s libreoffice-calc-nogui 2>/dev/null | grep -q '^Status: install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libreoffice-calc-nogui
fi
file=$(realpath "$1")
dir=$(dirname "$file")
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice -env:UserInstallation=file://"$profile" --headless --convert-to pdf --outdir "$dir" "$file" >/dev/null
soffice -env:UserInstallation=file://"$profile" --headless --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76' \
  --outdir "$dir" "$file" >/dev/null
echo "${file%.*}.pdf ${file%.*}.csv"
