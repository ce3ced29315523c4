#!/usr/bin/env bash
# Installs what is missing, then builds Quorvane X and runs every test
# through CTest, headless, twice: in Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer, then optimised (Release, no sanitizers), which
# shows other faults (values left unset, order of evaluation) and is the
# configuration a user builds. The builds run as many jobs at once as
# CMAKE_BUILD_PARALLEL_LEVEL says, the tests as many as CTEST_PARALLEL_LEVEL
# says; each else one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
tests="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQX_SANITIZE=ON \
      -DQX_BUILD_TESTS=ON -DQX_BUILD_BENCHMARKS=OFF
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --parallel "$tests"

cmake -S . -B build-release-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_SANITIZE=OFF \
      -DQX_BUILD_TESTS=ON -DQX_BUILD_BENCHMARKS=OFF
cmake --build build-release-test --parallel "$jobs"
ctest --test-dir build-release-test --output-on-failure --parallel "$tests"
