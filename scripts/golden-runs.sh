#!/usr/bin/env bash
# The recorded tool runs of tests/Tools/Golden on a Release build.
#   scripts/golden-runs.sh          compare every recorded run (ctest compares a sample)
#   scripts/golden-runs.sh record   record them afresh from the current code: bot games on every level
#                                   (several seeds and streaks, wins and losses), hand-written move lists
#                                   and a few simulate tables. Only for a change meant to be seen.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${GOLDEN_BUILD:-build/golden}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DMENDREL_TESTS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target mendrel-tool test_tools >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
filter=--gtest_filter=*Golden*

if [ "${1:-}" != record ]; then
  MENDREL_GOLDEN=all "$build/tests/test_tools" "$filter"
  exit 0
fi

cases=$(mktemp)
trap 'rm -f "$cases"' EXIT
tab=$'\t'
# Bot games: one line per game, "L run R won|lost: --seed S --moves "..."".
games() {  # streak seed runs
  "$build/mendrel-tool" simulate --level all --runs "$3" --seed "$2" --streak "$1" --trace 2>&1 >/dev/null |
    sed -E 's/^([0-9]+) run ([0-9]+) (won|lost): --seed ([0-9]+) --moves "(.*)"$/\1\t\2\t\3\t\4\t\5/'
}
add_games() {  # streak seed runs
  while IFS=$'\t' read -r level run outcome seed moves; do
    printf 'replay-%02d-k%s-s%s-r%s%s' "$level" "$1" "$2" "$run" "$tab" >>"$cases"
    printf 'replay\t--level\t%s\t--seed\t%s\t--streak\t%s\t--verbose\t--moves\t%s\n' \
      "$level" "$seed" "$1" "$moves" >>"$cases"
  done < <(games "$1" "$2" "$3")
}
rm -f tests/Tools/Golden/*.txt
add_games 0 1 2    # plain boards: two games a level
add_games 3 5 1    # starter gifts
add_games 10 9 1   # four gifts and the stronger light ball

# Refused swaps, taps on cubes and off power-ups, a swap across the board, moves after the end.
{
  printf 'replay-hand-refusals\treplay\t--level\t1\t--seed\t3\t--verbose\t--moves\t'
  printf 'swap 0,0 1,0; tap 0,0; swap 0,0 0,1; swap 1,1 1,2; swap 2,2 3,2; tap 4,4; swap 3,3 3,4; swap 5,5 5,6\n'
  printf 'replay-hand-gifts\treplay\t--level\t12\t--seed\t77\t--streak\t12\t--verbose\t--moves\t'
  printf 'tap 0,0; tap 1,0; swap 2,0 3,0; swap 3,0 3,1; tap 2,0\n'
  printf 'replay-hand-edges\treplay\t--level\t40\t--seed\t0\t--verbose\t--moves\t'
  printf 'swap 0,0 1,0; swap 8,8 8,7; tap 0,0; swap 7,8 8,8; swap 0,8 0,7\n'
  # A won game and then more moves, which the board ignores.
  first=$(grep -m1 '^replay-01-k0-s1-r0' "$cases")
  printf '%s; tap 0,0; swap 1,1 1,2\n' "${first/replay-01-k0-s1-r0/replay-hand-after-end}"
  printf 'simulate-all\tsimulate\t--level\tall\t--runs\t3\t--seed\t1\t--trace\n'
  printf 'simulate-20-super\tsimulate\t--level\t20\t--runs\t40\t--seed\t5\t--streak\t10\t--trace\n'
  printf 'simulate-07-markdown\tsimulate\t--level\t7\t--runs\t25\t--seed\t2\t--markdown\n'
} >>"$cases"
MENDREL_GOLDEN_RECORD="$cases" "$build/tests/test_tools" --gtest_filter=GoldenRunTest.RecordWhenAsked
ls tests/Tools/Golden | wc -l
