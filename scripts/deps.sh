#!/usr/bin/env bash
# Installs every system package the console needs, and only what dpkg says is missing.
# Safe to run again and again; run.sh and test.sh call it first.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build git pkg-config python3 make
  # libraries
  qt6-base-dev qt6-qpa-plugins libsqlite3-dev libgsf-1-dev libasound2-dev libpq-dev
  # Qt's own dialogs (print, files) in Russian
  qt6-translations-l10n
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the yardstick of the archive benchmark; the archive server the tests start for themselves
  # (initdb, pg_ctl) and its own client, the yardstick of the server's benchmark
  sqlite3 postgresql postgresql-client
  # headless runs, reading PDFs and workbooks back, fonts, locales
  xvfb xauth poppler-utils python3-xlrd fonts-liberation2 locales
  # the package test: CPack's DEB generator computes dependencies with dpkg-shlibdeps and finds
  # the binaries with file; the permission test runs a command as another user with setpriv
  dpkg-dev file util-linux
)

# Optional groups, asked for by name: "sanitize" (scripts/sanitize.sh, scripts/fuzz.sh) brings
# clang with its libFuzzer and sanitizer runtimes and the symbolizer that names stack frames;
# "explore" brings what driving the real console on a virtual display by hand takes (key
# presses and clicks from a script, pictures of the screen); "package" (scripts/package.sh)
# brings lintian, which checks the package.
for group in "$@"; do
  case "$group" in
    sanitize) packages+=(clang libclang-rt-14-dev llvm-14) ;;
    explore) packages+=(xdotool x11-apps imagemagick) ;;
    package) packages+=(lintian) ;;
    *) echo "deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests prove that a Russian locale does not change how numbers are written to files.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if [ -f /etc/locale.gen ] && grep -q 'ru_RU.UTF-8 UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    $sudo locale-gen >/dev/null
  else
    $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
  fi
fi
