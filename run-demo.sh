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
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MSG'
run-demo: no display found (DISPLAY and WAYLAND_DISPLAY are not set): the point
of sale's window cannot open, so nothing was installed or built. Either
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
    exit 1
fi
./setup.sh build-demo -DLUDRAMEK_TESTS=OFF
demo/make-demo.sh --build build-demo "$@" demo-install
exec build-demo/bin/ludramek --install demo-install
