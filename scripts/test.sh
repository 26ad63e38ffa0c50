#!/usr/bin/env bash
# Installs what is missing, builds the normal, sanitizer, fuzzing and
# Windows configurations, and runs every test: the unit and end-to-end tests
# of the normal and the sanitizer build, a short run of each fuzz target,
# the Debian package's checks, then the Windows build's unit and end-to-end
# tests under wine and its zip's and installer's checks.
# Every test runs once. Ends with the number of times the wine wrapper
# started a program again because wine's client lost its server at start-up
# (its only restart), then one summary line: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fuzz_seconds=${SORVANE_FUZZ_SECONDS:-60}

scripts/install-deps.sh windows || exit 1
for config in normal asan fuzz windows; do
  echo "== building: $config"
  scripts/build.sh "$config" || { echo "0 passed, 1 failed"; exit 1; }
done

passed=0
failed=0
count() {  # reads ctest's "N% tests passed, F tests failed out of T"
  local line
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$1" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  local f t
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f))
  failed=$((failed + f))
}

# The sanitizer build has no drawing tool of its own: its end-to-end tests
# draw their reference pictures with the normal build's.
export SORVANE_DRAW_PICTURES=$root/build/normal/tools/draw_pictures/sorvane_draw_pictures
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for config in normal asan; do
  echo "== tests: $config"
  ctest --test-dir "build/$config" --output-on-failure -j 2 2>&1 | tee "build/$config/ctest.log"
  count "build/$config/ctest.log"
done

echo "== fuzzing: ${fuzz_seconds} s a target"
if fuzz/run_fuzzers.sh build/fuzz "$fuzz_seconds"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

echo "== the Debian package"
tests/package/check_package.sh 2>&1 | tee build/package-checks.log
line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' build/package-checks.log | tail -n 1)
if [ -n "$line" ]; then
  passed=$((passed + $(cut -d' ' -f1 <<<"$line")))
  failed=$((failed + $(cut -d' ' -f3 <<<"$line")))
else
  failed=$((failed + 1))
fi

echo "== tests: windows (under wine)"
# wine needs an X server even for programs that show no window; the
# end-to-end tests start their own.
# One wine server serves the whole run of unit tests. Now and then wine
# drops a starting program's connection to its server ("wine client error:
# recvmsg"); the wrapper then starts that program again and notes it here.
export SORVANE_WINE_RESTARTS=$root/build/windows/wine-restarts.log
: >"$SORVANE_WINE_RESTARTS"
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash -c '
  build/windows/wine-run --serve
  ctest --test-dir build/windows --output-on-failure -j 2
  build/windows/wine-run --stop' 2>&1 | tee build/windows/ctest.log
count build/windows/ctest.log

echo "== the Windows zip and installer"
if scripts/package.sh windows >build/windows-package.log 2>&1; then
  tests/package/check_windows_package.sh 2>&1 | tee build/windows-package-checks.log
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' build/windows-package-checks.log | tail -n 1)
else
  tail -n 30 build/windows-package.log
  line=""
fi
if [ -n "$line" ]; then
  passed=$((passed + $(cut -d' ' -f1 <<<"$line")))
  failed=$((failed + $(cut -d' ' -f3 <<<"$line")))
else
  failed=$((failed + 1))
fi

restarts=$(wc -l <"$SORVANE_WINE_RESTARTS")
echo "$restarts wine start-up restarts"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
