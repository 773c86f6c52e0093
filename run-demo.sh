#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests) into
# ./build-demo, makes the demonstration installation ./demo-install and starts
# the point of sale on it. The point of sale is a window: without a display
# it says how to run instead, before installing or building anything.
#
#   ./run-demo.sh [--fresh]     --fresh: the demonstration records anew
#
# CMAKE_BUILD_PARALLEL_LEVEL=N limits the build to N jobs (default: every core).
# Demo access keys: 1111 cashier, 2222 waiter, 3333 supervisor,
# 4444 quick-sale cashier (demo-install/LEAME.txt). What would go to the
# devices is written to demo-install/LOGS/dispositivos.log.
set -euo pipefail
cd "$(dirname "$0")"
# Why the window could not open, or nothing when a display is there. A local
# X display (":0") that nothing serves has no socket in /tmp/.X11-unix.
no_display() {
    [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ] && return 1
    if [ -z "${DISPLAY:-}" ]; then
        echo "no display found (DISPLAY and WAYLAND_DISPLAY are not set)"
    elif [[ $DISPLAY =~ ^(unix)?:([0-9]+)(\.[0-9]+)?$ ]] && [ ! -S "/tmp/.X11-unix/X${BASH_REMATCH[2]}" ]; then
        echo "no X server answers on DISPLAY=$DISPLAY"
    else
        return 1
    fi
}
if why=$(no_display); then
    {
        echo "run-demo: $why: the point of sale's window"
        echo "cannot open, so nothing was installed or built. Either"
        cat <<'MSG'
  - run ./run-demo.sh from a desktop session (or over ssh -X);
  - or on a virtual screen (Debian package xvfb), to look at with screenshots:
        xvfb-run -s "-screen 0 1024x768x24" ./run-demo.sh
  - or without a window: the headless runner plays a script of the demo
    (README.md, "Scripts"):
        ./setup.sh build-demo -DLUDRAMEK_TESTS=OFF
        demo/make-demo.sh --build build-demo --fresh demo-install
        build-demo/bin/ludramek --headless --install demo-install \
            --script demo/scripts/fiscal.txt --date 20240305 --time 120000
MSG
    } >&2
    exit 1
fi
./setup.sh build-demo -DLUDRAMEK_TESTS=OFF
demo/make-demo.sh --build build-demo "$@" demo-install
exec build-demo/bin/ludramek --install demo-install
