#!/usr/bin/env bash
# Installs what Tarnwick needs, builds everything into build/bin (the program folder) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ -x build/bin/tarnwick ]; then
  exec build/bin/tarnwick "$@"
fi
echo "Built into build/bin: the program's windows are not built yet; the program folder holds:"
ls build/bin
