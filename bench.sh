#!/usr/bin/env bash
# Builds the x86_64 program and runs the benchmarks under Wine, printing
# their figures: the console's hot paths, a 10,000-line script, the
# skinned frame's painting, what the skin costs the console window, and the
# deletions against a plain walk of the same tree.
set -uo pipefail
source "$(dirname "$0")/scripts/common.sh"

trap stop_everything EXIT
install_packages || { log "package installation failed"; exit 1; }
mkdir -p "$BUILD"
BUILD_TARGETS="corvane_console_bench corvane_script_bench corvane_frame_bench corvane_skin_bench corvane_deletion_bench" configure_and_build win64 mingw-x86_64.cmake || exit 1
CORVANE_OWN_DISPLAY=1 start_display || exit 1
prepare_wine_prefix
echo "== console hot paths"
"$WINE" "$BUILD/win64/corvane_console_bench.exe"
echo "== a 10,000-line script"
"$WINE" "$BUILD/win64/corvane_script_bench.exe"
echo "== painting the skinned frame"
"$WINE" "$BUILD/win64/corvane_frame_bench.exe"
echo "== the skin on the console window"
"$WINE" "$BUILD/win64/corvane_skin_bench.exe"
echo "== the deletions"
"$WINE" "$BUILD/win64/corvane_deletion_bench.exe"
