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
# Until the program's windows exist, show the conversion core at work: a generated 5-second clip is
# converted with the default AVI profile, and ffprobe shows the result.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc=size=320x240:rate=25:duration=5 \
  -f lavfi -i sine=frequency=440:duration=5 -c:v mpeg4 -c:a aac -shortest "$work/clip.mp4"
TARNWICK_DATA_DIR="$work/data" build/bin/jobrun --title "Test clip" \
  "build/bin/Profiles/AVI MPEG-4 320x240.pf" "$work/clip.mp4" "$work/clip.avi"
ffprobe -v error -show_entries format=format_name,duration:stream=codec_name,width,height,sample_rate,channels \
  -of compact "$work/clip.avi"
