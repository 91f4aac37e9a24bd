#!/usr/bin/env python3
"""Regenerates docs/balance.md and docs/levels.md from the shipped levels.

    python3 tools/levels/docs.py [--tool build/levels-release/mendrel-tool] [--runs 1000]

docs/balance.md is the simulate table of both bots (seed 1, 1000 games a level: the levels are
tuned on these games; with fewer, the noise of the seeds blurs the curve). docs/levels.md shows
every level's starting board (drawn by `mendrel-tool preview` into docs/levels/level_NN.png,
180 x 320) in a grid with its number and both bots' win rates and near-miss shares, read from the
fresh balance table. Last it names every level that misses the tuning's aims (curve_problems).
scripts/level-docs.sh builds the tool and runs this.
"""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS = 40
COLUMNS = 5
WIDTH, HEIGHT = 180, 320


def tables(markdown):
    """{bot: {level: (win rate, near misses)}} from the balance markdown."""
    result = {}
    bot = None
    for line in markdown.splitlines():
        heading = re.match(r"^## The (\w+) bot$", line)
        if heading:
            bot = heading.group(1)
            result[bot] = {}
            continue
        row = re.match(r"^\| (\d+) \| \d+ \| ([\d.]+)% \| [^|]+ \| [^|]+ \| [^|]+ \| ([^|]+) \|$", line)
        if bot and row:
            result[bot][int(row.group(1))] = (row.group(2) + " %", row.group(3).strip().replace("%", " %"))
    return result


def curve_problems(rates):
    """What the tables break of the tuning's aims: at the casual bot the first four levels at least
    95 %, then a falling curve, every fifth level at least 10 points under both neighbours and none
    under 20 %, near misses at least 30 % of the losses from level 5 on; the strong bot at least 60 %."""
    casual = {n: float(r.split()[0]) for n, (r, _) in rates["casual"].items()}
    near = {n: v for n, (_, v) in rates["casual"].items()}
    problems = [f"level {n}: casual {casual[n]} % under 95 %" for n in range(1, 5) if casual[n] < 95.0]
    plain = [n for n in range(5, LEVELS + 1) if n % 5 != 0]
    problems += [f"level {b}: casual {casual[b]} % above level {a}'s {casual[a]} %"
                 for a, b in zip(plain, plain[1:]) if casual[b] > casual[a]]
    for n in range(5, LEVELS + 1, 5):
        for m in (n - 1, n + 1):
            if m in casual and casual[n] > casual[m] - 10.0:
                problems.append(f"level {n}: casual {casual[n]} % not 10 points under level {m}'s {casual[m]} %")
    problems += [f"level {n}: casual {casual[n]} % under 20 %" for n in casual if casual[n] < 20.0]
    problems += [f"level {n}: near misses {near[n]} of the casual losses" for n in range(5, LEVELS + 1)
                 if near[n] != "-" and float(near[n].split()[0]) < 30.0]
    problems += [f"level {n}: strong {r}" for n, (r, _) in rates["strong"].items() if float(r.split()[0]) < 60.0]
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "levels-release", "mendrel-tool"))
    parser.add_argument("--runs", type=int, default=1000)
    args = parser.parse_args()
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    balance = subprocess.run([args.tool, "simulate", "--level", "all", "--runs", str(args.runs), "--seed", "1",
                              "--bot", "strong,casual", "--markdown"],
                             capture_output=True, text=True, check=True, env=env).stdout
    with open(os.path.join(ROOT, "docs", "balance.md"), "w", encoding="utf-8") as f:
        f.write(balance)
    rates = tables(balance)
    if set(rates) != {"strong", "casual"} or any(len(rates[b]) != LEVELS for b in rates):
        sys.exit("docs.py: the balance table does not list both bots for every level")

    pictures = os.path.join(ROOT, "docs", "levels")
    os.makedirs(pictures, exist_ok=True)
    for n in range(1, LEVELS + 1):
        subprocess.run([args.tool, "preview", "--level", str(n), "--out", os.path.join(pictures, f"level_{n:02d}.png"),
                        "--width", str(WIDTH), "--height", str(HEIGHT)],
                       capture_output=True, text=True, check=True, env=env)

    lines = [
        "# The levels",
        "",
        "Every level's starting board as the level screen shows it (moves and goals in the bar above the",
        "board), with both bots' win rates and near-miss shares (the share of losses with at most 15 % of",
        "the goals left) from [balance.md](balance.md). Every fifth level is a hard one (\"ZOR\").",
        "Regenerate both files with `scripts/level-docs.sh`.",
        "",
        "<table>",
    ]
    for first in range(1, LEVELS + 1, COLUMNS):
        lines.append("<tr>")
        for n in range(first, min(first + COLUMNS, LEVELS + 1)):
            strong, casual = rates["strong"][n], rates["casual"][n]
            hard = " (ZOR)" if n % 5 == 0 else ""
            lines.append(
                f'<td align="center"><img src="levels/level_{n:02d}.png" width="{WIDTH}" '
                f'alt="Level {n}"><br><b>{n}</b>{hard}<br>casual {casual[0]}, near {casual[1]}<br>'
                f"strong {strong[0]}, near {strong[1]}</td>")
        lines.append("</tr>")
    lines += ["</table>", ""]
    with open(os.path.join(ROOT, "docs", "levels.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    # The files are written either way; what misses the aims is named, for the next tuning.
    for problem in curve_problems(rates):
        print(f"docs.py: {problem}")


if __name__ == "__main__":
    main()
