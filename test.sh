#!/usr/bin/env bash
# Builds everything (native, x86_64 and i686 Windows) and runs every test:
# native, under Wine, and end to end. Prints "N passed, N failed" last.
set -uo pipefail
source "$(dirname "$0")/scripts/common.sh"

trap stop_everything EXIT
install_packages || { log "package installation failed"; exit 1; }
mkdir -p "$BUILD"

failed_build=0
configure_and_build native "" || failed_build=1
configure_and_build win64 mingw-x86_64.cmake || failed_build=1
configure_and_build win32 mingw-i686.cmake -DCORVANE_TESTS=OFF || failed_build=1
if [ -f "$BUILD/win32/Corvane-win32.zip" ]; then
  log "32-bit release: $BUILD/win32/Corvane-win32.zip"
fi

passed=0
failed=0
second_run_passes=()
run_ctest() {  # build-dir extra-args...
  local dir=$1
  shift
  local out
  out=$(cd "$BUILD/$dir" && ctest --output-on-failure "$@" 2>&1)
  local rc=$?
  # Passing tests are left out; a failing test's own output is printed whole.
  printf '%s\n' "$out" | grep -v -E '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed)'
  local line total bad
  line=$(printf '%s\n' "$out" | grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' | tail -n 1)
  if [ -n "$line" ]; then
    total=$(printf '%s' "$line" | sed -E 's/.*out of ([0-9]+).*/\1/')
    bad=$(printf '%s' "$line" | sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  elif [ $rc -ne 0 ]; then
    failed=$((failed + 1))
  fi
  [ $rc -eq 0 ] || failed_tests=1
  # Tests that failed and then passed on their second run.
  local name
  while IFS= read -r name; do
    [ -n "$name" ] && second_run_passes+=("$name")
  done < <(printf '%s\n' "$out" | awk '
    match($0, /Test +#[0-9]+: [^ ]+ /) {
      name = substr($0, RSTART, RLENGTH)
      sub(/^Test +#[0-9]+: /, "", name)
      sub(/ $/, "", name)
      if ($0 ~ /\*\*\*/) failed[name] = 1
      else if ($0 ~ / Passed /) { if (name in failed) print name }
    }')
}

failed_tests=0
if [ -d "$BUILD/native" ]; then
  log "native tests"
  run_ctest native -j "$(nproc)" --timeout 300
fi
if [ -d "$BUILD/win64" ]; then
  start_display || exit 1
  prepare_wine_prefix
  log "tests under Wine (display $DISPLAY)"
  # A Wine test that fails gets one more run: real input on a virtual display
  # now and then goes astray, and a test program can fail to start at all.
  # A test that fails for a real reason fails both times.
  run_ctest win64 --timeout 300 --repeat until-pass:2
  if ls "$BUILD"/win64/*.bmp >/dev/null 2>&1; then
    for shot in "$BUILD"/win64/*.bmp; do
      if "$CONVERT" "$shot" "${shot%.bmp}.png"; then
        log "screenshot: ${shot%.bmp}.png"
      else
        log "screenshot conversion failed: $shot"
      fi
    done
  fi
fi

stop_everything
if [ $failed_build -ne 0 ]; then
  log "a build failed"
  failed=$((failed + 1))
fi
# A flaky test is never silent.
for name in "${second_run_passes[@]}"; do
  echo "passed only on its second run: $name"
done
echo "$passed passed, $failed failed"
[ $failed_build -eq 0 ] && [ $failed_tests -eq 0 ] && [ $failed -eq 0 ]
