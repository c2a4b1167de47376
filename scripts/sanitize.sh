#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# and runs every test there; any finding fails its test. Not part of ./test.sh: it takes many
# times as long. Arguments go to ctest (-R REGEX, -j N, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" sanitize
build="$root/build-sanitize"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize
fi
nice cmake --build "$build" -j "$(nproc)"
# Leaks inside the system's own libraries (fonts, the Qt platform plugin, ALSA) are theirs.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --timeout 1800 "$@"
