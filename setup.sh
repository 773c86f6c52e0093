#!/usr/bin/env bash
# Installs what is missing (Debian 12) and builds into ./build.
set -euo pipefail
cd "$(dirname "$0")"
need=(cmake g++ make ninja-build libsqlite3-dev libpq-dev postgresql postgresql-common libgtest-dev libgmock-dev libbenchmark-dev
      nlohmann-json3-dev qt6-base-dev fonts-liberation2)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
