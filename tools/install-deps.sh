#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Tarnwick needs.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libavcodec-extra ffmpeg \
  zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core \
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev xvfb xauth x11-utils x11-apps xdotool xclip imagemagick openbox xcompmgr \
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good \
  gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools \
  xdg-user-dirs xdg-utils \
  clang libclang-rt-dev lld python3
