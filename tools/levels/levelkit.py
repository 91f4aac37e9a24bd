"""Board pictures to level files: parsing, the starting colouring, the content checks.

Shared by make_levels.py (writes the shipped files) and tune.py (plays candidates with the bot).
A picture is drawn top row first, one character per cell:

    .  a cube whose colour the generator picks    ?  a random cube ("rand")
    r g b y  cubes of a fixed colour
    B  box ("bo")      S  stone ("s")      V  vase ("v")      I  ice ("ice")
    H  horizontal rocket   W  vertical rocket   T  TNT   Z  lightning   L  light ball
"""

import json
import random

CODES = {
    ".": None, "?": "rand", "r": "r", "g": "g", "b": "b", "y": "y",
    "B": "bo", "S": "s", "V": "v", "I": "ice",
    "H": "hro", "W": "vro", "T": "tnt", "Z": "zap", "L": "lb",
}
COLOURS = "rgby"
FIXED = set("BSI")
POWER_UPS = set("HWTZL")
HITS = {"B": 1, "S": 1, "V": 2, "I": 2}


def rows_of(picture):
    """The picture's rows, bottom row first (row 0 is the bottom of the board)."""
    rows = [line.strip() for line in picture.strip("\n").split("\n")]
    width = len(rows[0])
    for row in rows:
        if len(row) != width:
            raise SystemExit(f"ragged picture: {rows}")
        for ch in row:
            if ch not in CODES:
                raise SystemExit(f"unknown picture character {ch!r}")
    return [list(row) for row in reversed(rows)]


def _is_cube(ch):
    return ch in COLOURS


def _run_through(board, r, c, colour):
    """Longest straight run of `colour` cubes through (r, c), reading (r, c) as that colour. A random
    cube ('?') may turn out to be any colour, so it counts as this one."""
    height, width = len(board), len(board[0])

    def same(rr, cc):
        return 0 <= rr < height and 0 <= cc < width and board[rr][cc] in (colour, "?")

    best = 0
    for dr, dc in ((0, 1), (1, 0)):
        n = 1
        rr, cc = r + dr, c + dc
        while same(rr, cc):
            n, rr, cc = n + 1, rr + dr, cc + dc
        rr, cc = r - dr, c - dc
        while same(rr, cc):
            n, rr, cc = n + 1, rr - dr, cc - dc
        best = max(best, n)
    return best


def _square_through(board, r, c, colour):
    height, width = len(board), len(board[0])
    for r0 in (r - 1, r):
        for c0 in (c - 1, c):
            cells = [(r0, c0), (r0 + 1, c0), (r0, c0 + 1), (r0 + 1, c0 + 1)]
            if all(0 <= rr < height and 0 <= cc < width for rr, cc in cells) and all(
                    (rr, cc) == (r, c) or board[rr][cc] in (colour, "?") for rr, cc in cells):
                return True
    return False


def makes_match(board, r, c, colour):
    """Whether a cube of `colour` at (r, c) completes a run of three or a 2x2 square (or may, with
    the random cubes around it)."""
    return _run_through(board, r, c, colour) >= 3 or _square_through(board, r, c, colour)


def has_match(board):
    return any(_is_cube(board[r][c]) and makes_match(board, r, c, board[r][c])
               for r in range(len(board)) for c in range(len(board[0])))


def matching_swaps(board):
    """Swaps of neighbours that form a match (cubes and vases move; '?' counts as no cube)."""
    height, width = len(board), len(board[0])
    movable = set(COLOURS) | {"V"}
    swaps = 0
    for r in range(height):
        for c in range(width):
            for rr, cc in ((r, c + 1), (r + 1, c)):
                if rr >= height or cc >= width:
                    continue
                a, b = board[r][c], board[rr][cc]
                if a not in movable or b not in movable or a == b:
                    continue
                board[r][c], board[rr][cc] = b, a
                if (_is_cube(b) and makes_match(board, r, c, b)) or (_is_cube(a) and makes_match(board, rr, cc, a)):
                    swaps += 1
                board[r][c], board[rr][cc] = a, b
    return swaps


def _random_colouring(rows, rng):
    board = [row[:] for row in rows]
    for r in range(len(board)):
        for c in range(len(board[0])):
            if board[r][c] != ".":
                continue
            allowed = [k for k in COLOURS if not makes_match(board, r, c, k)]
            if not allowed:
                return None
            board[r][c] = rng.choice(allowed)
    return None if has_match(board) else board


def colour_board(rows, seed, most_swaps=4, rounds=3000):
    """Colours every '.' so the board holds no run of three and no 2x2 square of one colour, then
    recolours single cells while that lowers the number of matching swaps toward `most_swaps` (at
    least one swap always stays, so the board never needs the rescue shuffle). Deterministic for a
    seed."""
    rng = random.Random(seed)
    board = None
    for _ in range(1000):
        board = _random_colouring(rows, rng)
        if board is not None and matching_swaps(board) > 0:
            break
    else:
        raise SystemExit("no colouring without a ready-made match and with a move")
    free = [(r, c) for r in range(len(rows)) for c in range(len(rows[0])) if rows[r][c] == "."]
    swaps = matching_swaps(board)
    for _ in range(rounds):
        if swaps <= most_swaps or not free:
            break
        r, c = rng.choice(free)
        old = board[r][c]
        k = rng.choice([k for k in COLOURS if k != old])
        if makes_match(board, r, c, k):
            continue
        board[r][c] = k
        n = matching_swaps(board)
        if 1 <= n <= swaps:
            swaps = n
        else:
            board[r][c] = old
    return board


def reachable(rows):
    """True when every fixed obstacle can be hit in principle (bottom-first rows).

    Peels obstacles off repeatedly. A cell is live when it is not fixed and no fixed cell remains
    above it in its column (so it keeps being refilled); it can take part in a match when a straight
    run of 3 live cells passes through it, and can receive a rocket of either direction when a run of
    4 does. A box or ice goes when a matchable cell touches it; any obstacle, stones included, goes
    when a rocket cell shares its row or column. tests/Grid/LevelFilesTest.cpp checks the same rule.
    """
    height, width = len(rows), len(rows[0])
    fixed = {(r, c) for r in range(height) for c in range(width) if rows[r][c] in FIXED}

    def live(r, c):
        return (0 <= r < height and 0 <= c < width and (r, c) not in fixed
                and all((rr, c) not in fixed for rr in range(r + 1, height)))

    def count(r, c, dr, dc):
        n = 0
        r, c = r + dr, c + dc
        while live(r, c):
            n, r, c = n + 1, r + dr, c + dc
        return n

    def run(r, c):
        if not live(r, c):
            return 0
        return max(1 + count(r, c, 0, -1) + count(r, c, 0, 1), 1 + count(r, c, -1, 0) + count(r, c, 1, 0))

    changed = True
    while changed and fixed:
        changed = False
        for (r, c) in sorted(fixed):
            near = [(r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)]
            touch = rows[r][c] != "S" and any(run(rr, cc) >= 3 for rr, cc in near)
            line = any(run(r, cc) >= 4 for cc in range(width)) or any(run(rr, c) >= 4 for rr in range(height))
            if touch or line:
                fixed.discard((r, c))
                changed = True
    return not fixed


def grid_codes(board):
    """The level file's flat grid: bottom row first."""
    return [CODES[ch] if CODES[ch] is not None else ch for row in board for ch in row]


def level_json(number, moves, board):
    height, width = len(board), len(board[0])
    grid = grid_codes(board)
    lines = ["{",
             f'  "level_number": {number},',
             f'  "grid_width": {width},',
             f'  "grid_height": {height},',
             f'  "move_count": {moves},',
             '  "grid": [']
    # One board row per line, bottom row first as the format requires.
    for r in range(height):
        chunk = ", ".join(json.dumps(code) for code in grid[r * width:(r + 1) * width])
        lines.append(f"    {chunk}{',' if r < height - 1 else ''}")
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def hits_needed(board):
    return sum(HITS.get(ch, 0) for row in board for ch in row)


def live_cells(rows):
    """Cells the refill reaches at the start: not fixed, with nothing fixed above them."""
    height, width = len(rows), len(rows[0])
    live = 0
    for c in range(width):
        for r in range(height - 1, -1, -1):
            if rows[r][c] in FIXED:
                break
            live += 1
    return live
