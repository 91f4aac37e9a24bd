#!/usr/bin/env python3
"""Writes Resources/Levels/level_01.json .. level_40.json from the board pictures below.

Edit a picture or a move budget here and run `python3 tools/levels/make_levels.py` from the
repository root. The script colours the cubes (levelkit.colour_board: no run of three, no 2x2
square, few matching swaps, so the starting board settles into nothing and hands out no free
power-ups), checks the content rules (sizes, budgets, obstacle introduction, reachability, level 3's
goals, every fifth level denser in hits per move than its neighbours) and prints a table. Picture
characters are listed in levelkit.py; '.' is a cube whose colour the script picks.

Difficulty comes mostly from how much of the board the refill reaches: a stone lid two rows under
the top leaves a thin strip of live cubes that must make rockets to break in; chimneys (gaps in a
lid) and ice or box lids are softer, lattices of stones and vases in the live strip harder. Stones
in the top strip, which only power-ups break, make a level end far from its goals more often than
close to them, so the late levels keep at most two there. The budgets are fitted to the casual bot
with tools/levels/tune.py; docs/balance.md holds the measured tables of both bots.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import levelkit  # noqa: E402

# (moves, picture top row first)
LEVELS = [
    # 1: first boxes on the floor; the first move to find lines up three yellows over a box
    (20, """
.......
.......
.......
.......
.......
..y....
B.gyy.B
BB.B.BB
"""),
    # 2: box steps; three random cubes on top, so the seed of a run still changes the board
    (20, """
?..?..?.
........
........
........
........
B......B
BB....BB
BBB..BBB
"""),
    # 3: vases arrive (6 boxes met first, then 4 vases)
    (45, """
.........
.........
.........
.........
..V...V..
...V.V...
.........
.........
B.......B
BB.....BB
"""),
    # 4: boxes and vases
    (20, """
.........
.........
.........
..V...V..
.........
V.......V
.........
B.BB.BB.B
BB.....BB
BBB...BBB
"""),
    # 5 (hard): the vase storeroom
    (32, """
.......
VVVVVVV
VVVVVVV
VVVVVVV
VVVVVVV
VVVVVVV
VVVVVVV
VVVVVVV
VVVVVVV
VVVVVVV
VVVVVVV
"""),
    # 6: stones arrive, a shelf of stones and boxes
    (28, """
.........
.........
SBSBSBSBS
.........
.B.....B.
.........
B.B...B.B
BBBBBBBBB
"""),
    # 7: a stone lid with one chimney
    (34, """
.........
..V...V..
SSSS.SSSS
B.......B
.B.B.B.B.
.........
B.B...B.B
BBBBBBBBB
"""),
    # 8: a box window in the lid
    (32, """
.........
.........
SSSSBSSSS
.V.....V.
.........
B.B.B.B.B
.........
BBBBBBBBB
"""),
    # 9: ice arrives, in the lid and below it
    (37, """
.........
.........
SSSSISSSS
.........
.I..V..I.
.........
I.I...I.I
IIIIIIIII
"""),
    # 10 (hard): the sealed cellar
    (36, """
.........
.........
SSSSSSSSS
.........
.I.I.I.I.
.........
SSSSSSSSS
.........
IIIIIIIII
BBBBBBBBB
"""),
    # 11: the frame
    (39, """
S.......S
S..V.V..S
SSSS.SSSS
.........
.I.....I.
I.I...I.I
IIIIIIIII
"""),
    # 12: ice windows in a stone lid
    (33, """
.........
.........
SISSSSSIS
.V.....V.
.B.B.B.B.
.........
B.......B
IIIIIIIII
"""),
    # 13: one chimney, an ice cellar
    (31, """
.........
.........
SSSS.SSSS
I...S...I
.I.I.I.I.
I.......I
.........
BBBBBBBBB
"""),
    # 14: the staircase
    (31, """
.........
SS.......
..SS.....
....SS...
......SSS
I........
II.....II
III...III
IIIIIIIII
"""),
    # 15 (hard): a row of vases over the lid
    (31, """
.........
V.V.V.V.V
SSSSSSSSS
.........
.I.I.I.I.
.........
I.I.I.I.I
IIIIIIIII
BBBBBBBBB
"""),
    # 16: the bowl
    (38, """
.........
SS.....SS
.SSSSSSS.
.........
I.......I
.I.I.I.I.
BBBBBBBBB
"""),
    # 17: the cellar
    (33, """
.........
.........
SSSSSSSSS
.........
IIII.IIII
.........
B.B.B.B.B
BBBBBBBBB
"""),
    # 18: boxed ice under a lid
    (36, """
.........
.........
SSSSSSSSS
BIB...BIB
BIB...BIB
BBB.S.BBB
.........
IIIIIIIII
"""),
    # 19: zigzag
    (38, """
.........
SSSS...V.
....SSSSS
.........
IIII.IIII
.........
.........
BBBBBBBBB
"""),
    # 20 (hard): the double lid
    (32, """
.........
.........
SSSSSSSSS
.........
II.I.I.II
SSSS.SSSS
I.......I
IIII.IIII
BBBBBBBBB
"""),
    # 21: the gate
    (38, """
.........
.........
SSSSSSSSS
I.......I
II.I.I.II
SSS...SSS
.........
IIIIIIIII
BBBBBBBBB
"""),
    # 22: stone rings
    (37, """
.........
.........
SSSSSSSSS
.SIS.SIS.
.SSS.SSS.
.........
I.I.I.I.I
BBBBBBBBB
"""),
    # 23: two floors
    (37, """
.........
..V...V..
SSSSSSSSS
.........
SS.SSS.SS
I.I...I.I
IIIIIIIII
BBBBBBBBB
"""),
    # 24: the hall
    (36, """
.........
.........
SSSSSSSSS
IIIS.SIII
I..S.S..I
I..SSS..I
.........
BBBBBBBBB
"""),
    # 25 (hard): a lattice over an ice floor
    (27, """
.........
.B.S.S.B.
.........
S.S.S.S.S
.........
.S.S.S.S.
I.......I
II.I.I.II
IIIIIIIII
IIIIIIIII
BBBBBBBBB
"""),
    # 26: battlements over a cellar
    (24, """
.........
.B.B.B.B.
.........
SSSSSSSSS
.I.I.I.I.
.........
SS.....SS
IIIIIIIII
BBBBBBBBB
"""),
    # 27: side vaults
    (25, """
.........
.........
SBSBSBSBS
I.I...I.I
.I.....I.
I.I...I.I
SSS...SSS
BBB...BBB
"""),
    # 28: teeth
    (28, """
.........
.B.S.S.B.
.........
S.S.S.S.S
.........
S.S.S.S.S
I.I.I.I.I
.........
BBBBBBBBB
"""),
    # 29: the island
    (23, """
.........
...BBB...
SSS...SSS
...SSS...
IIII.IIII
.........
IIIIIIIII
BBBBBBBBB
"""),
    # 30 (hard): the deep lattice
    (19, """
.........
.B.B.B.B.
.........
S.S.S.S.S
.I.I.I.I.
SS.S.S.SS
.........
S.S.S.S.S
I.I.I.I.I
IIIIIIIII
BBBBBBBBB
"""),
    # 31: the split
    (35, """
.........
....S....
SSSSSSSSS
....S....
I...S...I
II..S..II
III.S.III
BBBBBBBBB
"""),
    # 32: chambers
    (28, """
.........
.B.S.S.B.
.........
SS.SSS.SS
I.......I
I.I...I.I
SS.SSS.SS
.........
IIIIIIIII
"""),
    # 33: the funnel
    (20, """
.........
.B.B.B.B.
.........
SSSS.SSSS
...S.S...
.I.....I.
II.I.I.II
SSSSSSSSS
BBBBBBBBB
"""),
    # 34: rings under a lattice
    (19, """
.........
.B.B.B.B.
.........
.SSS.SSS.
.SIS.SIS.
.SSS.SSS.
S.......S
I.I.I.I.I
BBBBBBBBB
"""),
    # 35 (hard): the vault
    (19, """
.........
.B.B.B.B.
.........
SSSSSSSSS
S.......S
S.IIIII.S
S.......S
SSSSSSSSS
IIIIIIIII
BBBBBBBBB
"""),
    # 36: columns of stone
    (31, """
.........
.B.S.S.B.
.........
S.S.S.S.S
S.S.S.S.S
I.I.I.I.I
.........
SS.....SS
IIIIIIIII
"""),
    # 37: a lattice over boxes
    (21, """
.........
.B.S.S.B.
.........
S.S.S.S.S
.........
.S.S.S.S.
.........
B.B.B.B.B
BBBBBBBBB
"""),
    # 38: nested lids
    (19, """
.........
.B.B.B.B.
.........
SSSS.SSSS
.........
SSS...SSS
I.I...I.I
IIIIIIIII
BBBBBBBBB
"""),
    # 39: the fortress
    (26, """
.........
.B.S.S.B.
.........
S.SSSSS.S
S.I...I.S
S.I.S.I.S
S.I...I.S
S.SSSSS.S
IIIIIIIII
"""),
    # 40 (hard): the last stand
    (18, """
.........
.B.S.B.B.
.........
S.S.S.S.S
.I.I.I.I.
.S.S.S.S.
I.......I
S.S.S.S.S
I.I.I.I.I
IIIIIIIII
BBBBBBBBB
"""),
]

# First levels start with more ready moves; later boards offer only a few.
def most_swaps(number):
    return 8 if number <= 4 else 4


def boards_of(levels, numbers=None):
    """A function returning the coloured boards of `levels` (bottom row first), coloured once;
    `numbers` are the level numbers that seed the colouring (1, 2, ... by default)."""
    numbers = numbers or list(range(1, len(levels) + 1))
    cache = []

    def boards():
        if not cache:
            cache.extend(levelkit.colour_board(levelkit.rows_of(picture), seed=n, most_swaps=most_swaps(n))
                         for n, (_, picture) in zip(numbers, levels))
        return cache
    return boards


boards = boards_of(LEVELS)


def level_text(number, moves, board):
    return levelkit.level_json(number, moves, board)


def check(levels, boards_list):
    """The content rules; returns a list of complaints."""
    problems = []
    first_seen = {}
    density = []
    for number, ((moves, picture), board) in enumerate(zip(levels, boards_list), start=1):
        rows = levelkit.rows_of(picture)
        height, width = len(rows), len(rows[0])
        if width > 9 or height > 11:
            problems.append(f"level {number}: {width}x{height} does not fit a portrait screen")
        if moves < 18 or moves > 45:
            problems.append(f"level {number}: {moves} moves is not a human-sized budget (18..45)")
        cells = "".join("".join(row) for row in rows)
        for kind in "BVSI":
            if kind in cells:
                first_seen.setdefault(kind, number)
        if not levelkit.reachable(rows):
            problems.append(f"level {number}: an obstacle cannot be reached")
        if levelkit.has_match(board):
            problems.append(f"level {number}: the starting colours hold a match")
        if levelkit.matching_swaps(board) == 0 and not any(ch in levelkit.POWER_UPS for ch in cells):
            problems.append(f"level {number}: the starting board has no move")
        density.append(levelkit.hits_needed(rows) / moves)
    if first_seen != {"B": 1, "V": 3, "S": 6, "I": 9}:
        problems.append(f"obstacles first appear at {first_seen}, expected boxes 1, vases 3, stones 6, ice 9")
    three = levelkit.rows_of(levels[2][1])
    flat = [ch for row in three for ch in row]
    if (len(three[0]), len(three), levels[2][0]) != (9, 10, 45) or flat.count("B") != 6 or flat.count("V") != 4 \
            or set(flat) & set("SI") or next(ch for ch in flat if ch in "BVSI") != "B":
        problems.append("level 3 must stay 9x10 with 45 moves, 6 boxes met first and 4 vases")
    for number in range(5, len(levels) + 1, 5):
        neighbours = [density[n - 1] for n in (number - 1, number + 1) if 1 <= n <= len(levels)]
        if not all(density[number - 1] > d for d in neighbours):
            problems.append(f"level {number}: needs more hits per move than its neighbours")
    return problems


def main():
    out_dir = os.path.join(HERE, "..", "..", "Resources", "Levels")
    os.makedirs(out_dir, exist_ok=True)
    coloured = boards()
    for number, ((moves, picture), board) in enumerate(zip(LEVELS, coloured), start=1):
        with open(os.path.join(out_dir, f"level_{number:02d}.json"), "w", encoding="utf-8") as f:
            f.write(level_text(number, moves, board))
        rows = levelkit.rows_of(picture)
        hits = levelkit.hits_needed(rows)
        print(f"{number:2d} {len(rows[0])}x{len(rows):<2d} moves {moves:2d} hits {hits:3d} "
              f"per move {hits / moves:.2f} live {levelkit.live_cells(rows):2d} "
              f"swaps {levelkit.matching_swaps(board):2d}{'  hard' if number % 5 == 0 else ''}")
    problems = check(LEVELS, coloured)
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)


if __name__ == "__main__":
    main()
