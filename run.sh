#!/usr/bin/env bash
# Builds Corvane and starts it under Wine. With a DISPLAY it opens there;
# without one it starts a virtual display, waits for the console window,
# saves a screenshot, prints its path and stops everything it started.
set -uo pipefail
source "$(dirname "$0")/scripts/common.sh"

trap stop_everything EXIT
install_packages || { log "package installation failed"; exit 1; }
mkdir -p "$BUILD"
# The program folder and the small tool that tells when the window is up.
BUILD_TARGETS=distributable configure_and_build win64 mingw-x86_64.cmake || exit 1

if [ -n "${DISPLAY:-}" ]; then
  prepare_wine_prefix
  cd "$BUILD/win64/dist" && "$WINE" Corvane.exe
  exit $?
fi

CORVANE_OWN_DISPLAY=1 start_display || exit 1
prepare_wine_prefix
cd "$BUILD/win64/dist" || exit 1
"$WINE" Corvane.exe >/dev/null 2>&1 &
app=$!
shot="$BUILD/corvane-run.png"
"$WINE" "$BUILD/win64/corvane_waitwindow.exe" 60000 || log "the console window did not appear"
sleep 1
status=0
if "$IMPORT" -window root "$shot"; then
  echo "screenshot: $shot"
else
  log "the screenshot could not be taken"
  status=1
fi
kill $app >/dev/null 2>&1 || true
exit $status
