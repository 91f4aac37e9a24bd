#!/usr/bin/env bash
# Instruction counts (callgrind, Release build in build/release) of the game's hot paths, one figure a
# line as `NAME VALUE`:
#   engine_turn      per turn, inside the tool session's swipe and tap (simulate --level all --runs 5 --jobs 1)
#   bot_choice       per move choice of the simulation's bot, in the same run
#   frame_540_*      per chain frame (update and software render) at 540 x 960: median, p99, max
#   frame_1080_*     the same at 1080 x 1920
#   server_action    per account action in the server's action route (token check, transaction, reply),
#                    one HTTPS client on SQLite
# Counts do not depend on the machine's load, so figures from two builds compare directly. Set
# MENDREL_CHAIN_FRAMES (default 600) for fewer frames, MENDREL_INSTRUCTIONS_ONLY=turn,frames,server for
# some of the figures. Needs valgrind and python3, installed like the build's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
mendrel_install_deps valgrind python3

build=build/release
frames=${MENDREL_CHAIN_FRAMES:-600}
only=${MENDREL_INSTRUCTIONS_ONLY:-turn,frames,server}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMENDREL_TESTS=OFF -DMENDREL_BENCH=ON >/dev/null
cmake --build "$build" -j "${MENDREL_JOBS:-4}" --target mendrel-tool chain-frames mendrel-server-load >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/mendrel-instructions-XXXXXX")
trap 'rm -rf "$work"' EXIT
calls="python3 scripts/callgrind-calls.py"
callgrind=(valgrind --tool=callgrind --quiet)

# Inclusive instructions divided by calls, over the given function-name patterns together.
per_call() {
    local file=$1
    shift
    $calls calls "$file" "$@" | awk '{calls += $(NF - 1); cost += $NF}
        END { if (calls == 0) { print "no calls" > "/dev/stderr"; exit 1 } printf "%.0f\n", cost / calls }'
}

if [[ $only == *turn* ]]; then
    (cd "$build" && "${callgrind[@]}" --callgrind-out-file="$work/simulate.out" \
        ./mendrel-tool simulate --level all --runs 5 --jobs 1 >/dev/null)
    echo "engine_turn $(per_call "$work/simulate.out" 'Match3::Tools::LevelSession::Swipe(' 'Match3::Tools::LevelSession::Tap(')"
    echo "bot_choice $(per_call "$work/simulate.out" 'Match3::Tools::Bot::Choose(')"
fi

if [[ $only == *frames* ]]; then
    for size in 540x960 1080x1920; do
        mkdir -p "$work/$size"
        # Counts are zeroed as each frame starts and written out as it ends: one file per frame.
        "${callgrind[@]}" --zero-before='*MeasuredFrame*' --dump-before='*FrameDone*' \
            --callgrind-out-file="$work/$size/frame.out" \
            "$build/bench/chain-frames" "${size%x*}" "${size#*x}" "$frames" >/dev/null
        # The file without a number holds what ran after the last frame.
        # Percentiles as the frame benchmark takes them: the sorted value at round(q x (n - 1)).
        $calls totals "$work/$size"/frame.out.* | awk '{print $2}' | sort -n |
            awk -v name="frame_${size%x*}" '{v[NR] = $1}
                END { printf "%s_median %d\n%s_p99 %d\n%s_max %d\n", name, v[int(0.5 * (NR - 1) + 0.5) + 1],
                             name, v[int(0.99 * (NR - 1) + 0.5) + 1], name, v[NR] }'
        rm -rf "${work:?}/$size"
    done
fi

if [[ $only == *server* ]]; then
    "${callgrind[@]}" --callgrind-out-file="$work/server.out" "$build/server/bench/mendrel-server-load" \
        --clients 1 --max-requests 1000 --seconds 60 --sign-ins 0 >/dev/null 2>&1
    echo "server_action $(per_call "$work/server.out" 'Match3::Server::(anonymous namespace)::Action(')"
fi
