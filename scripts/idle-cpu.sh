#!/usr/bin/env bash
# Processor time of the game's window on a still home screen, under a private Xvfb display (no GPU):
# builds Release in build/release, starts the game on a fresh data folder, waits for start-up, then
# prints the share of one core it used over the next seconds and its peak memory, as `NAME VALUE`:
#   first_frame_ms  renderer  home_cpu_percent  home_peak_kb  pause_cpu_percent
# pause_cpu_percent is the same share on the pause menu over level 7 (the escape key, sent by xdotool).
# first_frame_ms is the wall time from the launch to the first frame in the window; renderer names
# the one the game took (SDL_RENDER_DRIVER=opengl forces OpenGL). scripts/idle-cpu.sh [SECONDS]
# (default 6). The game gets an unreachable server address, so it never waits on the network.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
mendrel_install_deps xvfb xauth bc xdotool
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
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# The share of one core the game used over the next $seconds.
cpu_percent() {
    local before after
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    echo "scale=1; ($after - $before) * 100 / $(getconf CLK_TCK) / $seconds" | bc
}
# Starts the game with "$@" and waits until it logs its first frame in the window.
launch() {
    DISPLAY=$display MENDREL_DATA_DIR=$data MENDREL_SERVER_URL=https://127.0.0.1:9 "$build/mendrel-match" "$@" \
        >"$data/out.txt" 2>&1 &
    game=$!
    shown=
    for _ in $(seq 2000); do
        if grep -q 'First frame shown' "$data/out.txt" 2>/dev/null; then shown=$(date +%s%N); break; fi
        sleep 0.005
    done
    [ -n "$shown" ] || { echo "no first frame within 10 s:" >&2; cat "$data/out.txt" >&2; exit 1; }
}
stop_game() { kill "$game"; wait "$game" 2>/dev/null || true; game=; }
started=$(date +%s%N)
launch
# The game logs its first frame in the window once; the wall time from the launch to that line.
echo "first_frame_ms $(( (shown - started) / 1000000 ))"
echo "renderer $(sed -n 's/.*First frame shown .*(\(.*\)).*/\1/p' "$data/out.txt" | tr ' ' '_')"
sleep 4
echo "home_cpu_percent $(cpu_percent)"
echo "home_peak_kb $(awk '/VmHWM/ {print $2}' "/proc/$game/status")"
stop_game
# The pause menu over level 7, once the board has settled.
launch --scene LevelScene --level 7
sleep 4
DISPLAY=$display xdotool mousemove 540 960 key Escape
sleep 1
echo "pause_cpu_percent $(cpu_percent)"
