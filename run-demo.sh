#!/usr/bin/env bash
# Installs what is missing, builds, makes the demonstration installation
# ./demo-install and starts the point of sale on it.
#
#   ./run-demo.sh [--fresh]     --fresh: the demonstration records anew
#
# Demo access keys: 1111 cashier, 2222 waiter, 3333 supervisor,
# 4444 quick-sale cashier (demo-install/LEAME.txt). What would go to the
# devices is written to demo-install/LOGS/dispositivos.log.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
demo/make-demo.sh "$@" demo-install
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run-demo: no display found (DISPLAY is not set); start it from a desktop session" >&2
    exit 1
fi
exec build/bin/ludramek --install demo-install
