#!/bin/sh
# Installs the build into a scratch prefix and drives Level0 with the installed game, started
# from / so nothing can come from the source tree or the build directory.
set -eu
build_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
cd /
env -u VELMARO_CONTENT "$scratch/prefix/games/velmaro" --headless --data-dir "$scratch/save" \
  --scene Level0 --autopilot --frames 600
