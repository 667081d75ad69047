#!/usr/bin/env bash
# Installs what is missing, builds Flurry (Release) into build/ and starts the game.
# Any arguments are passed to the game (try ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target flurry
exec build/flurry "$@"
