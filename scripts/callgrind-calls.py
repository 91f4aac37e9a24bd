#!/usr/bin/env python3
"""Reads callgrind output files (the first event, instructions).

  callgrind-calls.py calls FILE PATTERN...    one line per pattern: PATTERN CALLS INCLUSIVE, summed over every
                                            function whose name contains PATTERN, over all call sites
                                            (calls from inside a matching function are not counted twice)
  callgrind-calls.py totals FILE...         one line per file: its total instructions
"""
import re
import sys

NAME = re.compile(r"^\((\d+)\)(?: (.*))?$")


def resolve(names, text):
    match = NAME.match(text)
    if not match:
        return text
    ident, name = match.groups()
    if name is not None:
        names[ident] = name
    return names.get(ident, "")


def calls(path, prefixes):
    names = {}
    result = {p: [0, 0] for p in prefixes}
    current = ""
    callee = ""
    pending = None  # the prefix of a call whose cost line comes next
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if pending is not None:
                fields = line.split()
                if len(fields) >= 2:
                    result[pending][1] += int(fields[1])
                pending = None
                continue
            if line.startswith("fn="):
                current = resolve(names, line[3:].rstrip("\n"))
            elif line.startswith("cfn="):
                callee = resolve(names, line[4:].rstrip("\n"))
            elif line.startswith("calls="):
                count = int(line[6:].split()[0])
                for p in prefixes:
                    if p in callee and p not in current:
                        result[p][0] += count
                        pending = p
                        break
                else:
                    pending = None
                if pending is None:
                    # The cost line of an unmatched call is skipped as well.
                    next(f, None)
    for p in prefixes:
        print(p, result[p][0], result[p][1])


def totals(paths):
    for path in paths:
        value = None
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("totals:") or (value is None and line.startswith("summary:")):
                    value = int(line.split()[1])
        print(path, value if value is not None else 0)


def main(argv):
    if len(argv) >= 3 and argv[1] == "calls":
        calls(argv[2], argv[3:])
    elif len(argv) >= 2 and argv[1] == "totals":
        totals(argv[2:])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
