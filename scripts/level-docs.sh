#!/usr/bin/env bash
# Regenerates docs/balance.md (both bots' tables) and docs/levels.md (a picture of every level's
# starting board with its win rates) on a Release build of mendrel-tool.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LEVELS_BUILD:-build/levels-release}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target mendrel-tool >/dev/null
python3 tools/levels/docs.py --tool "$build/mendrel-tool"
