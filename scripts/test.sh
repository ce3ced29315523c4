#!/usr/bin/env bash
# Installs what is missing, builds Quorvane X in Debug with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test through CTest, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON \
      -DQX_BUILD_TESTS=ON -DQX_BUILD_BENCHMARKS=OFF
cmake --build build-test --parallel
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)"
