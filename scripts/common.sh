# Shared by run.sh and test.sh: installs what is missing, builds, and starts
# (and later stops) the display and the Wine prefix the programs run in.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${CORVANE_BUILD_DIR:-$ROOT/build}
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
STARTED_XVFB_PID=""

log() { printf '== %s\n' "$*" >&2; }

# One of ImageMagick's programs (convert, import), printed with its path.
# Another program of the same name may come first on the PATH, so Debian's
# own names for ImageMagick's programs are tried first, and a program counts
# only when its -version names ImageMagick.
imagemagick_program() {  # name
  local name=$1 candidate version candidates
  mapfile -t candidates < <(type -ap "$name-im7.q16" "$name-im6.q16" "$name" 2>/dev/null)
  for candidate in "${candidates[@]}"; do
    version=$("$candidate" -version 2>/dev/null </dev/null)
    if [[ $version == "Version: ImageMagick "* ]]; then
      printf '%s\n' "$candidate"
      return 0
    fi
  done
  return 1
}

install_packages() {
  local need=()
  command -v cmake >/dev/null || need+=(cmake)
  command -v ninja >/dev/null || need+=(ninja-build)
  command -v g++ >/dev/null || need+=(g++)
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
  command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686-posix)
  [ -x "$WINE" ] || need+=(wine64)
  command -v Xvfb >/dev/null || need+=(xvfb)
  { imagemagick_program convert && imagemagick_program import; } >/dev/null || need+=(imagemagick)
  command -v python3 >/dev/null || need+=(python3)
  if [ ${#need[@]} -gt 0 ]; then
    log "installing: ${need[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null || return 1
  fi
  # The screenshots are taken and converted with these.
  CONVERT=$(imagemagick_program convert) || { log "ImageMagick's convert is missing"; return 1; }
  IMPORT=$(imagemagick_program import) || { log "ImageMagick's import is missing"; return 1; }
}

configure_and_build() {  # name toolchain-file extra-args...
  local name=$1 toolchain=$2
  shift 2
  local args=(-S "$ROOT" -B "$BUILD/$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ -n "$toolchain" ] && args+=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$toolchain")
  log "building $name"
  cmake "${args[@]}" "$@" >"$BUILD/$name.configure.log" 2>&1 || {
    cat "$BUILD/$name.configure.log" >&2
    return 1
  }
  local targets=()
  [ -n "${BUILD_TARGETS:-}" ] && targets=(--target $BUILD_TARGETS)
  cmake --build "$BUILD/$name" -j "$(nproc)" "${targets[@]}" 2>&1 | tail -n 40 >&2
  return "${PIPESTATUS[0]}"
}

start_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${CORVANE_OWN_DISPLAY:-0}" != 1 ]; then
    return 0
  fi
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  STARTED_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  log "Xvfb did not start on :$n"
  return 1
}

wine_env() {
  export WINEPREFIX="$BUILD/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
}

prepare_wine_prefix() {
  wine_env
  if [ ! -f "$WINEPREFIX/.corvane-ready-2" ]; then
    log "creating the Wine prefix"
    mkdir -p "$WINEPREFIX"
    timeout 300 "$WINE" wineboot -i >/dev/null 2>&1 || true
    # A virtual desktop: Wine then draws every frame itself and destroys
    # windows without the bare display's long wait.
    timeout 120 "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    timeout 120 "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    # A crashing program ends at once instead of waiting in Wine's debugger.
    timeout 120 "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
      /d 'C:\windows\system32\cmd.exe /c exit %ld %ld' /f >/dev/null 2>&1
    timeout 120 "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f >/dev/null 2>&1
    timeout 120 "$WINESERVER" -w || true
    touch "$WINEPREFIX/.corvane-ready-2"
  fi
  # One wineserver for the whole run: otherwise each program start pays for
  # a new server and desktop.
  "$WINESERVER" -p >/dev/null 2>&1 || true
  # Start Wine's own services and the desktop now, detached from our output:
  # a test runner would otherwise wait for them as if they were its tests.
  setsid "$WINE" explorer.exe /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 &
  timeout 60 "$WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}

stop_everything() {
  if [ -n "${WINEPREFIX:-}" ] && [ -x "$WINESERVER" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
  fi
  if [ -n "$STARTED_XVFB_PID" ]; then
    kill "$STARTED_XVFB_PID" >/dev/null 2>&1 || true
    wait "$STARTED_XVFB_PID" 2>/dev/null || true
    STARTED_XVFB_PID=""
  fi
}
