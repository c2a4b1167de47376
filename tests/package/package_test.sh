#!/usr/bin/env bash
# The package: built by CPack from the build folder ($1), its control fields and contents
# (dpkg-deb -I/-c), then unpacked (dpkg -x) into a temporary root, where qorw-cli tells its
# version and `qorw --autopilot` shoots one series against the unpacked qorw-sim with a fresh
# XDG data home: the user's program folder is made and filled, and a second start keeps a
# file the user changed.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
sim=""
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null && wait "$sim" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/pkg/qorw_*_*.deb)
[ -f "$deb" ] || fail "no qorw_<version>_<arch>.deb"
echo "package: $(basename "$deb")"

info=$(dpkg-deb -I "$deb")
field() { printf '%s\n' "$info" | sed -n "s/^ $1: //p"; }
[ "$(field Package)" = qorw ] || fail "Package: $(field Package)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# Computed from the binaries, plus what they do not name.
for d in libqt6widgets6 libsqlite3-0 libasound2 libc6 qt6-qpa-plugins fonts-liberation2; do
  [[ "$depends" == *"$d"* ]] || fail "Depends lacks $d: $depends"
done

contents=$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//')
for f in ./usr/bin/qorw ./usr/bin/qorw-cli ./usr/bin/qorw-cli-print ./usr/bin/qorw-sim \
         ./usr/share/qorw/Qorw.cmt ./usr/share/qorw/Targets/Квадраты.bmp ./usr/share/qorw/Sounds/Три_сигнала.WAV \
         "./usr/share/qorw/Exercises/Пять стрелков.exc" ./usr/share/applications/qorw.desktop \
         ./usr/share/icons/hicolor/scalable/apps/qorw.svg ./usr/share/doc/qorw/copyright ./usr/share/doc/qorw/changelog.gz \
         ./usr/share/man/man1/qorw.1.gz ./usr/share/man/man1/qorw-cli.1.gz ./usr/share/man/man1/qorw-sim.1.gz; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
# Only files of our own: nothing of the build tree (test output, archives, pictures) slips in.
if grep -E '\.(db|png|pdf)$|/Ports/|qorw\.cfg' <<<"$contents"; then fail "build leftovers in the package"; fi

root="$work/root"
dpkg -x "$deb" "$root"
grep -q '^Name\[ru\]=Пульт инструктора Qorw$' "$root/usr/share/applications/qorw.desktop" || fail "desktop entry"
[ "$("$root/usr/bin/qorw-cli" --version)" = "qorw-cli $(field Version)" ] || fail "qorw-cli --version"
zcat "$root/usr/share/man/man1/qorw-cli.1.gz" | grep -q 'archive list' || fail "the qorw-cli page lacks its commands"

# A user with nothing yet: the first start makes and fills the program folder. Only the port
# map and the settings are written before, as a technician would.
export XDG_DATA_HOME="$work/xdg" QT_QPA_PLATFORM=offscreen
unset QORW_HOME
mine="$XDG_DATA_HOME/qorw"
mkdir -p "$mine/Ports"
printf 'TargetTypes = 1 2\nTime = 2\nNumShoots = 10\n' >"$mine/Проверка.exc"
printf 'SerialPort = 1\nAutoLoadExercise = 1\nLastExerciseName = %s\n' "$mine/Проверка.exc" >"$mine/qorw.cfg"
"$root/usr/bin/qorw-sim" --link "$mine/Ports/COM1" --targets 1,2 &
sim=$!
for _ in $(seq 100); do [ -e "$mine/Ports/COM1" ] && break; sleep 0.1; done
status=0
out=$("$root/usr/bin/qorw" --autopilot 2>"$work/autopilot.err") || status=$?
[ "$status" -eq 0 ] || { cat "$work/autopilot.err" >&2; fail "qorw --autopilot: $status"; }
grep -Eq '^Мишень 1: [0-9]+ выстр\., сумма' <<<"$out" || fail "autopilot output: $out"
[ -f "$mine/Qorw.db" ] && [ -f "$mine/autopilot.png" ] || fail "the run's files are not in $mine"
for f in Qorw.cmt Targets/Квадраты.bmp Sounds/Три_сигнала.WAV "Exercises/Пять стрелков.exc"; do
  cmp -s "$root/usr/share/qorw/$f" "$mine/$f" || fail "$f not copied into the program folder"
done
[ ! -e "$root/usr/bin/qorw.cfg" ] && [ ! -e "$root/usr/bin/Qorw.db" ] || fail "files written beside the binaries"

# The second start keeps what the user changed, and brings back a shipped file that is missing.
printf 'Мой комментарий\n' >"$mine/Qorw.cmt"
rm "$mine/Targets/Квадраты.bmp"
"$root/usr/bin/qorw-cli" archive list >/dev/null || fail "qorw-cli archive list"
[ "$(cat "$mine/Qorw.cmt")" = "Мой комментарий" ] || fail "a changed file was overwritten"
cmp -s "$root/usr/share/qorw/Targets/Квадраты.bmp" "$mine/Targets/Квадраты.bmp" || fail "a missing file was not restored"
echo "package: ok"
