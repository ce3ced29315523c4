#!/usr/bin/env bash
# Installs what is missing, builds Quorvane X (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCHMARKS=ON
cmake --build build-release --parallel
exec build-release/bin/QuorvaneX "$@"
