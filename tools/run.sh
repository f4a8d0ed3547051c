#!/usr/bin/env bash
# Installs what Tarnwick needs, builds everything into build/bin (the program folder) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# Clang, as CI's Release build: it builds the tree in about half GCC's time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARNWICK_PCH=ON
cmake --build build -j"$(nproc)"
# The main window opens on the display DISPLAY names; without one the program says so and exits 1.
exec build/bin/tarnwick "$@"
