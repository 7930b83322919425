#!/usr/bin/env bash
# Sets up the machine, builds Kerunda and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target kerunda
exec build/app/kerunda "$@"
