#!/usr/bin/env python3
"""The level road: the rules of the difficulty curve, the rows they generate, and the proof that
every level can be won.

  road.py check [--table FILE]      the rules over every row; prints the table, exit 1 on a fault
  road.py generate [--levels N]     rewrites the rows past the hand-made ones from the rules
  road.py prove --game BIN [...]    plays the levels with the game's own autoplay and checks the
                                    margins (see `road.py prove --help`)

A level's numbers: count (items), kinds (item kinds in its row), time (its countdown, seconds)
and pace (items per second the countdown asks for). Levels go in decades of ten: the ninth of
each ten is the hard level, the tenth the breather.
"""
import argparse
import json
import math
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
TABLE = TOP / "resources/AssetsData/AssetsDataRandomRewards.json"

# --- the rules ----------------------------------------------------------------------------------
LEVELS = 300            # rows 1..LEVELS are levels; row 0 is the tutorial
HAND_MADE = 60          # rows 1..60 are authored by hand and kept; the rules check them too
HARD, BREATHER = 9, 10  # places in each decade of ten
MIN_COUNT, MAX_COUNT = 27, 114
MAX_KINDS = 20
MAX_PACE = 0.5          # items per second: a countdown leaves at least 2 s an item
MIN_TIME = 60
MAX_COUNT_STEP = 9      # items more than the level before, at most
MAX_KINDS_STEP = 2
MAX_PACE_STEP = 1.10    # the pace the level before asked, times this, at most
BREATHER_DROP = 6       # the breather has at least this many items fewer than the hard level
# The proof: the autoplay wins each level at its first try with this share of the time left; the
# casual player (random among the items in reach, pairs first) wins each of the first levels,
# retrying as a player does, by this try at the latest.
MARGIN = 0.25
CASUAL_LEVELS, CASUAL_TRIES = 30, 2

# Generating (rows past HAND_MADE). A decade's shape, as items around its hard level:
SHAPE = [-9, -9, -6, -6, -12, -6, -3, -3, 0, -12]
# The hard level's items by decade (decade 5 is levels 51..60), growing and then holding.
HARD_COUNT = {5: 96, 6: 102, 7: 105, 8: 108, 10: 111, 12: 114}
# The pace rises from the hand-made rows' last towards PACE_END over TAU levels; the hard level
# asks HARD_PUSH of it (its time rounded down, the others' to the nearest 5 s), the breather
# BREATHER_EASE.
PACE_START, PACE_END, TAU = 0.392, 0.45, 60.0
HARD_PUSH, BREATHER_EASE = 1.04, 0.97
# Templates per kind: from the hand-made rows' 2.15 down to 1.9, so more kinds come into play.
SPREAD_START, SPREAD_END = 2.15, 1.9


def decade(level):
    return (level - 1) // 10


def place(level):
    return (level - 1) % 10 + 1


def hard_count(d):
    return HARD_COUNT[max(k for k in HARD_COUNT if k <= d)]


def pace_at(level):
    trend = PACE_END - (PACE_END - PACE_START) * math.exp(-(level - (HAND_MADE - 1)) / TAU)
    return trend * {HARD: HARD_PUSH, BREATHER: BREATHER_EASE}.get(place(level), 1.0)


def spread_at(level):
    t = (level - HAND_MADE) / (LEVELS - HAND_MADE)
    return SPREAD_START + (SPREAD_END - SPREAD_START) * min(1.0, max(0.0, t))


# --- reading the table ----------------------------------------------------------------------------
class Level:
    def __init__(self, number, row):
        self.number = number
        self.row = row
        self.count = 3 * sum(max(0, m["count"]) for m in row["Models"])
        self.kinds = len(row["Models"])
        self.time = row["levelTime"]
        self.pace = self.count / self.time

    def __repr__(self):
        return f"level {self.number}"


def load(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    return table, [Level(i, row) for i, row in enumerate(table["levelItems"])]


def templates_per_kind(table):
    return {t["modelType"]: len(t["GOs"]) for t in table["ModelTemplate"]}


# --- the check ----------------------------------------------------------------------------------
def check(table, levels):
    """Every rule over every row: a list of faults, each naming its level."""
    faults = []

    def fault(level, text):
        faults.append(f"level {level.number}: {text}")

    available = templates_per_kind(table)
    tutorial = levels[0]
    if tutorial.count != 9 or tutorial.kinds != 3:
        fault(tutorial, f"the tutorial row holds 3 kinds of one template each, not {tutorial.kinds} kinds, {tutorial.count} items")
    road = levels[1:]
    if len(road) < LEVELS:
        faults.append(f"the table has {len(road)} levels, fewer than {LEVELS}")

    for lv in road:
        if lv.row.get("level") != lv.number:
            fault(lv, f"its row is numbered {lv.row.get('level')}")
        if lv.row.get("SumModelCount") != lv.count:
            fault(lv, f"SumModelCount is {lv.row.get('SumModelCount')}, the row holds {lv.count} items")
        if not MIN_COUNT <= lv.count <= MAX_COUNT:
            fault(lv, f"{lv.count} items, outside {MIN_COUNT}..{MAX_COUNT}")
        if lv.kinds > MAX_KINDS:
            fault(lv, f"{lv.kinds} kinds, more than {MAX_KINDS}")
        names = [m["modelType"] for m in lv.row["Models"]]
        if len(set(names)) != len(names):
            fault(lv, "a kind is listed twice")
        for m in lv.row["Models"]:
            if not 1 <= m["count"] <= available.get(m["modelType"], 0):
                fault(lv, f"{m['count']} templates of {m['modelType']}, which has {available.get(m['modelType'], 0)}")
        if lv.time < MIN_TIME:
            fault(lv, f"{lv.time} s, less than {MIN_TIME}")
        if lv.pace > MAX_PACE:
            fault(lv, f"asks {lv.pace:.3f} items a second, more than {MAX_PACE}")

    # No cliff: from one level to the next nothing jumps.
    for before, lv in zip(road, road[1:]):
        if lv.count - before.count > MAX_COUNT_STEP:
            fault(lv, f"{lv.count - before.count} items more than level {before.number}, more than {MAX_COUNT_STEP}")
        if lv.kinds - before.kinds > MAX_KINDS_STEP:
            fault(lv, f"{lv.kinds - before.kinds} kinds more than level {before.number}, more than {MAX_KINDS_STEP}")
        if lv.pace > before.pace * MAX_PACE_STEP:
            fault(lv, f"asks {lv.pace / before.pace - 1:.0%} more pace than level {before.number}")

    # Waves: a hard level every ten, a breather after it, and the next ten rise again.
    decades = [road[i:i + 10] for i in range(0, len(road) - len(road) % 10, 10)]
    for ten in decades:
        hard, breather = ten[HARD - 1], ten[BREATHER - 1]
        for lv in ten:
            if lv.count > hard.count:
                fault(hard, f"the hard level has fewer items ({hard.count}) than level {lv.number} ({lv.count})")
            if lv.kinds > hard.kinds:
                fault(hard, f"the hard level has fewer kinds ({hard.kinds}) than level {lv.number} ({lv.kinds})")
            if lv is not breather and lv.pace > hard.pace:
                fault(hard, f"the hard level asks a slower pace than level {lv.number}")
        if breather.count > hard.count - BREATHER_DROP:
            fault(breather, f"a breather of {breather.count} items after a hard level of {hard.count}")
        if breather.pace > hard.pace:
            fault(breather, "the breather asks a faster pace than the hard level before it")
        if breather.time >= hard.time:
            fault(breather, "the breather lasts as long as the hard level before it")
    for ten, following in zip(decades, decades[1:]):
        if following[0].count <= ten[-1].count:
            fault(following[0], "does not rise again after the breather")

    # The trend: each ten at least as hard as the one before.
    def mean(values):
        return sum(values) / len(values)

    for ten, following in zip(decades, decades[1:]):
        at = following[HARD - 1]
        if following[HARD - 1].count < ten[HARD - 1].count:
            fault(at, "the hard level has fewer items than the hard level ten before")
        for name, value in (("items", lambda lv: lv.count), ("kinds", lambda lv: lv.kinds),
                            ("pace", lambda lv: lv.pace)):
            if mean([value(lv) for lv in following]) < mean([value(lv) for lv in ten]) - 1e-9:
                fault(at, f"levels {following[0].number}..{following[-1].number} have less {name} on average than the ten before")
    return faults


def print_table(levels, proof=None, out=sys.stdout):
    """One line a level: its numbers, and with a proof its margins."""
    head = f"{'level':>5} {'items':>5} {'kinds':>5} {'time':>5} {'pace':>6}"
    if proof:
        head += f" {'left':>6} {'margin':>6} {'hidden':>6} {'casual':>7}"
    print(head, file=out)
    for lv in levels[1:]:
        mark = {HARD: " hard", BREATHER: " breather"}.get(place(lv.number), "")
        line = f"{lv.number:>5} {lv.count:>5} {lv.kinds:>5} {lv.time:>5} {lv.pace:>6.3f}"
        if proof:
            solved = proof.solver.get(lv.number)
            if solved:
                line += f" {solved['left']:>6.1f} {solved['left'] / solved['time']:>6.0%} {solved['hidden']:>6.0%}"
            else:
                line += f" {'-':>6} {'-':>6} {'-':>6}"
            casual = proof.casual.get(lv.number)
            shown = "" if not casual else "lost" if not casual["tries"] else "won" if casual["tries"] == 1 else f"won/{casual['tries']}"
            line += f" {shown:>7}"
        print(line + mark, file=out)


# --- generating ---------------------------------------------------------------------------------
def generate_row(level, kinds_available):
    d = decade(level)
    count = hard_count(d) + SHAPE[place(level) - 1]
    if place(level) == HARD:
        time = 5 * math.floor(count / pace_at(level) / 5)
    else:
        time = 5 * round(count / pace_at(level) / 5)
    templates = count // 3
    chosen_kinds = min(MAX_KINDS, len(kinds_available), max(3, round(templates / spread_at(level))))
    rng = random.Random(level)
    names = rng.sample(sorted(kinds_available), chosen_kinds)
    counts = {name: 1 for name in names}
    for _ in range(templates - chosen_kinds):
        room = [n for n in names if counts[n] < kinds_available[n]]
        counts[rng.choice(room)] += 1
    return {"level": level, "levelTime": time, "SumModelCount": count, "RewardNum": (count + 6) // 9,
            "Models": [{"modelType": n, "count": counts[n]} for n in names]}


def write_rows(path, rows):
    """Rewrites the levelItems block, one row a line, leaving the rest of the file as it is."""
    text = path.read_text(encoding="utf-8")
    match = re.search(r'(  "levelItems": \[\n)(.*?)(\n  \])', text, re.S)
    if not match:
        sys.exit(f"{path}: no levelItems block")
    body = ",\n".join("    " + json.dumps(row, ensure_ascii=False) for row in rows)
    path.write_text(text[:match.start(2)] + body + text[match.end(2):], encoding="utf-8")


# --- the proof ----------------------------------------------------------------------------------
LINE = re.compile(r"^level=(\d+) result=(won|lost) .*?time=(\d+) left=([\d.]+) hidden=([\d.]+)")


class Proof:
    def __init__(self):
        self.solver, self.casual, self.errors = {}, {}, []


def play(game, player, first, count, seed, timeout):
    """Plays levels first..first+count-1 in one headless run, each until it is won (a lost level
    is retried, as a player does). Per level: its first try's outcome and numbers, and how many
    tries its win took (None when it never came)."""
    last = first + count - 1
    results, errors = {}, []
    with tempfile.TemporaryDirectory(prefix="road-") as data:
        # Room for every level to be lost twice; the run is stopped once the last level is won.
        command = [game, "--autoplay", "--player", player, "--level", str(first), "--levels", str(3 * count),
                   "--headless", "--fast", "--seed", str(seed), "--data-dir", data]
        run = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        expired = threading.Event()
        watchdog = threading.Timer(timeout, lambda: (expired.set(), run.kill()))
        watchdog.start()
        try:
            for line in run.stdout:
                m = LINE.match(line)
                if m:
                    level = int(m[1])
                    entry = results.setdefault(level, {"result": m[2], "time": int(m[3]), "left": float(m[4]),
                                                       "hidden": float(m[5]), "plays": 0, "tries": None})
                    entry["plays"] += 1
                    if m[2] == "won" and entry["tries"] is None:
                        entry["tries"] = entry["plays"]
                    if level == last and m[2] == "won":
                        run.kill()
                        break
                elif line.startswith("stuck:"):
                    errors.append(f"{player} from level {first}: {line.strip()}")
        finally:
            watchdog.cancel()
            run.stdout.close()
            code = run.wait()
        if expired.is_set():
            errors.append(f"{player} from level {first}: no end after {timeout} s")
        elif code not in (0, -signal.SIGKILL) and not errors:
            errors.append(f"{player} from level {first}: the game exited with {code}")
    return results, errors


def prove(args, levels):
    proof = Proof()
    last = min(args.last or len(levels) - 1, len(levels) - 1)
    jobs = []
    for first in range(args.first, last + 1, args.chunk):
        jobs.append(("solver", first, min(args.chunk, last - first + 1)))
    for first in range(1, args.casual + 1, args.chunk):
        jobs.append(("casual", first, min(args.chunk, args.casual - first + 1)))
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = [(player, pool.submit(play, args.game, player, first, n, args.seed, args.timeout))
                for player, first, n in jobs]
        for player, run in runs:
            results, errors = run.result()
            (proof.solver if player == "solver" else proof.casual).update(results)
            proof.errors += errors
    return proof, last


def judge(proof, levels, first, last, casual_levels, margin):
    faults = list(proof.errors)
    for lv in levels[first:last + 1]:
        solved = proof.solver.get(lv.number)
        if not solved:
            faults.append(f"level {lv.number}: the autoplay never played it")
        elif solved["result"] != "won":
            faults.append(f"level {lv.number}: the autoplay lost it")
        elif solved["left"] < margin * solved["time"]:
            faults.append(f"level {lv.number}: won with {solved['left']:.1f} s of {solved['time']} left, under {margin:.0%}")
    for number in range(1, casual_levels + 1):
        played = proof.casual.get(number)
        if not played or not played["tries"]:
            faults.append(f"level {number}: the casual player {'never won it' if played else 'never played it'}")
        elif played["tries"] > CASUAL_TRIES:
            faults.append(f"level {number}: the casual player won it at try {played['tries']}, later than try {CASUAL_TRIES}")
    # The heap hides more as the road goes on: each ten on average at least as much as two tens before.
    tens = {}
    for number, solved in proof.solver.items():
        tens.setdefault(decade(number), []).append(solved["hidden"])
    means = {d: sum(v) / len(v) for d, v in tens.items() if len(v) == 10}
    for d in sorted(means):
        if d - 2 in means and means[d] < means[d - 2] - 0.05:
            faults.append(f"levels {10 * d + 1}..{10 * d + 10}: hide {means[d]:.0%} of the heap, "
                          f"less than levels {10 * d - 19}..{10 * d - 10} ({means[d - 2]:.0%})")
    return faults


# --- the command line ---------------------------------------------------------------------------
def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    c = sub.add_parser("check", help="the rules over every row")
    c.add_argument("--table", type=Path, default=TABLE)
    c.add_argument("--quiet", action="store_true", help="print only the faults")
    g = sub.add_parser("generate", help="rewrite the rows past the hand-made ones")
    g.add_argument("--table", type=Path, default=TABLE)
    g.add_argument("--levels", type=int, default=LEVELS)
    p = sub.add_parser("prove", help="play the levels with the game's autoplay")
    p.add_argument("--table", type=Path, default=TABLE)
    p.add_argument("--game", default=str(TOP / "build/release/app/heaptrio"), help="a release build")
    p.add_argument("--first", type=int, default=1)
    p.add_argument("--last", type=int, help="default: the table's last level")
    p.add_argument("--casual", type=int, default=CASUAL_LEVELS, help="levels the casual player must win")
    p.add_argument("--margin", type=float, default=MARGIN, help="share of the time the autoplay must have left")
    p.add_argument("--seed", type=int, default=7)
    p.add_argument("--chunk", type=int, default=25, help="levels per run of the game")
    p.add_argument("--jobs", type=int, default=max(1, min(4, (os.cpu_count() or 2) - 1)))
    p.add_argument("--timeout", type=int, default=1800, help="seconds a run may take")
    args = parser.parse_args(argv)

    if args.command == "generate":
        table, levels = load(args.table)
        kinds = templates_per_kind(table)
        rows = table["levelItems"][:HAND_MADE + 1]
        rows += [generate_row(level, kinds) for level in range(HAND_MADE + 1, args.levels + 1)]
        write_rows(args.table, rows)
        print(f"{args.table}: {len(rows) - 1} levels, {len(rows) - 1 - HAND_MADE} generated")
        return 0

    table, levels = load(args.table)
    faults = check(table, levels)
    if args.command == "check":
        if not args.quiet:
            print_table(levels)
        for f in faults:
            print("fault:", f)
        print(f"{len(levels) - 1} levels, {len(faults)} faults")
        return 1 if faults else 0

    proof, last = prove(args, levels)
    faults += judge(proof, levels, args.first, last, args.casual, args.margin)
    print_table(levels[:last + 1], proof)
    for f in faults:
        print("fault:", f)
    won = [s for n, s in proof.solver.items() if args.first <= n <= last and s["result"] == "won"]
    if won:
        worst = min(won, key=lambda s: s["left"] / s["time"])
        print(f"autoplay: {len(won)} of {last - args.first + 1} levels won, the least time left {worst['left'] / worst['time']:.0%}")
    casual = [proof.casual[n] for n in range(1, args.casual + 1) if n in proof.casual]
    print(f"casual: {sum(1 for s in casual if s['tries'])} of {args.casual} levels won, "
          f"{sum(1 for s in casual if s['tries'] == 1)} at the first try")
    print(f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
