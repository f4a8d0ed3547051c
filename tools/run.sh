#!/usr/bin/env bash
# Installs what Tarnwick needs, builds the program, its tools and benchmarks into build/bin (the
# program folder) and starts it. The tests are tools/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# The release preset (CMakePresets.json): the configuration CI builds first.
cmake --preset release
cmake --build build -j"$(nproc)"
# The main window opens on the display DISPLAY names; without one the program says so and exits 1.
exec build/bin/tarnwick "$@"
