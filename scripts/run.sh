#!/usr/bin/env bash
# Installs what is missing, builds Quorvane X (Release, the program alone:
# no tests, no benchmarks) and starts it. The build runs as many jobs at
# once as CMAKE_BUILD_PARALLEL_LEVEL says, else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCHMARKS=OFF
cmake --build build-release --target QuorvaneX --parallel "$jobs"
exec build-release/bin/QuorvaneX "$@"
