#!/usr/bin/env python3
"""Plays the level designs of make_levels.py with the bot, without touching the shipped files.

    python3 tools/levels/tune.py eval [--runs R] [--levels 1-40] [--moves N]
        win rate and near-miss share of every chosen level at its budget (or at N moves)
    python3 tools/levels/tune.py curve --budgets 18,24,30 [--runs R] [--levels ...]
        win rate at each of the given budgets
    python3 tools/levels/tune.py fit [--runs R] [--levels ...] [--write]
        per level, the budget (18..45) whose win rate comes closest to the level's target (target());
        --write stores the fitted budgets in make_levels.py
    --defs FILE plays the LEVELS of another Python file instead (NUMBERS there names the level number
        each design is played as, which seeds its colouring and its games)
    --bot strong|casual picks the bot (default casual: the levels are tuned for people); each bot has
        its own target curve. --jobs N runs N simulations at once (default 4).

Candidates are written to a temporary folder and played one process per level and budget through
`mendrel-tool simulate --level FILE --seed 1`, which gives the same games as the packaged level of
that number. --tool names the binary (default build/levels-release/mendrel-tool).
"""

import argparse
import concurrent.futures
import importlib.util
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import make_levels  # noqa: E402


# Level numbers of a --defs file's designs (its NUMBERS list), when they stand in for shipped levels.
NUMBERS = {}


BOT = "casual"


def target(number, bot=None):
    """The win rate each level is tuned toward. For the casual bot: the first four levels nearly
    always won, then a steady fall from about 85 % at level 6 to about 38 % at level 39, with every
    fifth level about 20 points under the curve (never under 25 %), so that the ten points it must
    stay under its neighbours hold beyond the noise of a few hundred games. For the strong bot (the old
    tuning): a fall from 97 % to about 45 %, every fifth level 14 points under."""
    if (bot or BOT) == "casual":
        if number <= 4:
            return 99.0
        base = 85.0 - 47.0 * (number - 6) / 33.0
        return max(25.0, base - 20.0) if number % 5 == 0 else base
    if number <= 4:
        return 100.0
    base = 97.0 - 50.0 * (number - 1) / 38.0
    return base - 14.0 if number % 5 == 0 else base


def goal(index):
    """The target of the design at `index` (its level number, or the one a --defs file gives it)."""
    return target(NUMBERS.get(index, index))


def parse_levels(text):
    chosen = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            chosen.extend(range(int(a), int(b) + 1))
        else:
            chosen.append(int(part))
    return chosen


def play(tool, folder, number, moves, runs):
    boards = make_levels.boards()
    path = os.path.join(folder, f"level_{number:02d}_{moves}.json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(make_levels.level_text(NUMBERS.get(number, number), moves, boards[number - 1]))
    out = subprocess.run([tool, "simulate", "--level", path, "--runs", str(runs), "--seed", "1", "--jobs", "1",
                          "--bot", BOT], capture_output=True, text=True, check=True).stdout
    fields = out.strip().split("\n")[-1].split()
    NEAR[(number, moves)] = fields[-1]
    return number, moves, float(fields[3])


# Near-miss share (percent, or "-") of every (level, budget) played.
NEAR = {}
JOBS = 4


def run_all(tool, jobs, runs):
    results = {}
    make_levels.boards()  # coloured once, before the workers share them
    with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        futures = [pool.submit(play, tool, folder, n, m, runs) for n, m in jobs]
        for f in concurrent.futures.as_completed(futures):
            n, m, rate = f.result()
            results[(n, m)] = rate
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["eval", "curve", "fit"])
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--levels", default="1-40")
    parser.add_argument("--moves", type=int)
    parser.add_argument("--budgets", default="18,24,30,36")
    parser.add_argument("--write", action="store_true", help="fit: store the fitted budgets in make_levels.py")
    parser.add_argument("--defs", help="a Python file with its own LEVELS list, played instead")
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "levels-release", "mendrel-tool"))
    parser.add_argument("--bot", choices=["strong", "casual"], default="casual")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    global make_levels, BOT, JOBS
    BOT, JOBS = args.bot, max(1, args.jobs)
    if args.defs:
        spec = importlib.util.spec_from_file_location("defs", args.defs)
        defs = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(defs)
        NUMBERS.update({i: n for i, n in enumerate(getattr(defs, "NUMBERS", []), start=1)})
        defs.boards = make_levels.boards_of(defs.LEVELS, [NUMBERS.get(i, i) for i in range(1, len(defs.LEVELS) + 1)])
        defs.level_text = make_levels.level_text
        make_levels = defs
    levels = parse_levels(args.levels)
    budgets = {n: m for n, (m, _) in enumerate(make_levels.LEVELS, start=1)}

    if args.mode == "eval":
        jobs = [(n, args.moves or budgets[n]) for n in levels]
        res = run_all(args.tool, jobs, args.runs)
        for n, m in jobs:
            mark = " ZOR" if n % 5 == 0 else ""
            print(f"{n:2d} moves {m:2d} win {res[(n, m)]:5.1f}%  near misses {NEAR[(n, m)]:>5}%  "
                  f"target {goal(n):5.1f}{mark}")
    elif args.mode == "curve":
        bs = [int(b) for b in args.budgets.split(",")]
        res = run_all(args.tool, [(n, b) for n in levels for b in bs], args.runs)
        print("lvl " + "".join(f"{b:>7d}" for b in bs) + "   target")
        for n in levels:
            print(f"{n:3d} " + "".join(f"{res[(n, b)]:7.1f}" for b in bs) + f"   {goal(n):5.1f}   near misses "
                  + " ".join(f"{NEAR[(n, b)]:>5}" for b in bs))
    else:
        # Bisection on the budget: win rates rise with the budget (up to the noise of the runs).
        lo = {n: 18 for n in levels}
        hi = {n: 45 for n in levels}
        rates = {}
        while any(hi[n] - lo[n] > 1 for n in levels):
            jobs = [(n, (lo[n] + hi[n]) // 2) for n in levels if hi[n] - lo[n] > 1]
            res = run_all(args.tool, jobs, args.runs)
            rates.update(res)
            for (n, m), rate in res.items():
                if rate < goal(n):
                    lo[n] = m
                else:
                    hi[n] = m
        ends = [(n, m) for n in levels for m in (lo[n], hi[n]) if (n, m) not in rates]
        rates.update(run_all(args.tool, ends, args.runs))
        fitted = {}
        for n in levels:
            best = min((lo[n], hi[n]), key=lambda m: abs(rates[(n, m)] - goal(n)))
            fitted[n] = best
            # A design the whole range of budgets cannot bring to its target needs redrawing.
            note = ""
            if rates[(n, lo[n])] > goal(n):
                note = "  TOO EASY even at 18 moves"
            elif rates[(n, hi[n])] < goal(n):
                note = "  TOO HARD even at 45 moves"
            print(f"{n:2d} budget {best:2d} win {rates[(n, best)]:5.1f}%  near misses {NEAR[(n, best)]:>5}%  "
                  f"target {goal(n):5.1f}  "
                  f"({lo[n]}: {rates[(n, lo[n])]:.1f}, {hi[n]}: {rates[(n, hi[n])]:.1f}){note}")
        if args.write and not args.defs:
            write_budgets(fitted)


def write_budgets(fitted):
    """Rewrites the budgets of the given levels in make_levels.py (each entry opens with '(N, \"\"\"')."""
    path = os.path.join(HERE, "make_levels.py")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    pattern = re.compile(r'^    \((\d+), """$', re.MULTILINE)
    matches = list(pattern.finditer(text))
    if len(matches) != len(make_levels.LEVELS):
        raise SystemExit("make_levels.py: cannot find every level's budget")
    for number in sorted(fitted, reverse=True):
        m = matches[number - 1]
        text = text[:m.start(1)] + str(fitted[number]) + text[m.end(1):]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
