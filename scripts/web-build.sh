#!/usr/bin/env bash
# Builds the browser game into build/web (Release); the site to serve is build/web/site.
# The first run also builds the web libraries into ~/.cache/mendrel-web (see web-deps.sh).
#   scripts/web-build.sh [JOBS]   (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web-deps.sh
jobs=${1:-$(nproc)}
MENDREL_WEB_JOBS=$jobs
prefix=$(mendrel_web_libs)
mendrel_web_env
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DMENDREL_WEB_PREFIX="$prefix" >/dev/null
cmake --build build/web -j "$jobs"
