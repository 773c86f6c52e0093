#!/usr/bin/env bash
# Installs what is missing (Debian 12) and builds.
#
#   ./setup.sh [FOLDER [CMAKE-OPTION...]]
#
# FOLDER defaults to ./build (the programs and the tests); the options go to
# cmake, e.g. ./setup.sh build-demo -DLUDRAMEK_TESTS=OFF for the programs
# alone. CMAKE_BUILD_PARALLEL_LEVEL=N limits the build to N jobs (default:
# every core). The Qt host's tests run on a real X server: Xvfb, driven with
# xdotool, with the fonts a workstation has (Liberation Sans, DejaVu Sans for
# what it lacks).
set -euo pipefail
cd "$(dirname "$0")"
folder=${1:-build}
(($#)) && shift
need=(cmake g++ make libsqlite3-dev libpq-dev nlohmann-json3-dev qt6-base-dev fonts-liberation2 fonts-dejavu-core)
# What only the tests need: GoogleTest, the benchmarks, a PostgreSQL server
# of their own, Ninja for the layer check, the real X display, iproute2 for
# a workstation's network cut off.
[[ " $* " == *" -DLUDRAMEK_TESTS=OFF "* ]] ||
  need+=(ninja-build postgresql postgresql-common libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool libx11-dev libxext-dev
         iproute2)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$folder" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
