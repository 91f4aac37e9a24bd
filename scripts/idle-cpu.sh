#!/usr/bin/env bash
# Processor time of the game's window on a still home screen, under a private Xvfb display (no GPU):
# builds Release in build/release, starts the game on a fresh data folder, waits for start-up, then
# prints the share of one core it used over the next seconds and its peak memory, as `NAME VALUE`:
#   first_frame_ms  renderer  home_cpu_percent  home_peak_kb
# first_frame_ms is the wall time from the launch to the first frame in the window; renderer names
# the one the game took (SDL_RENDER_DRIVER=opengl forces OpenGL). scripts/idle-cpu.sh [SECONDS]
# (default 6). The game gets an unreachable server address, so it never waits on the network.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
mendrel_install_deps xvfb xauth bc
seconds=${1:-6}
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMENDREL_TESTS=OFF >/dev/null
cmake --build "$build" -j "${MENDREL_JOBS:-4}" --target mendrel-match >/dev/null

data=$(mktemp -d "${TMPDIR:-/tmp}/mendrel-idle-XXXXXX")
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
    local status=$?
    if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$data"
    exit "$status"
}
trap cleanup EXIT
sleep 1
started=$(date +%s%N)
DISPLAY=$display MENDREL_DATA_DIR=$data MENDREL_SERVER_URL=https://127.0.0.1:9 "$build/mendrel-match" \
    >"$data/out.txt" 2>&1 &
game=$!
# The game logs its first frame in the window once; the wall time from the launch to that line.
shown=
for _ in $(seq 2000); do
    if grep -q 'First frame shown' "$data/out.txt" 2>/dev/null; then shown=$(date +%s%N); break; fi
    sleep 0.005
done
[ -n "$shown" ] || { echo "no first frame within 10 s:" >&2; cat "$data/out.txt" >&2; exit 1; }
echo "first_frame_ms $(( (shown - started) / 1000000 ))"
echo "renderer $(sed -n 's/.*First frame shown .*(\(.*\)).*/\1/p' "$data/out.txt" | tr ' ' '_')"
sleep 4
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
echo "home_cpu_percent $(echo "scale=1; ($after - $before) * 100 / $(getconf CLK_TCK) / $seconds" | bc)"
echo "home_peak_kb $(awk '/VmHWM/ {print $2}' "/proc/$game/status")"
