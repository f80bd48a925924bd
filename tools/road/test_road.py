"""The road's rules: the shipped table keeps them, the generator makes rows that keep them, and a
table bent out of the curve is caught, naming the level."""
import copy
import json
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import road  # noqa: E402


def levels_of(table):
    return [road.Level(i, row) for i, row in enumerate(table["levelItems"])]


class ShippedTable(unittest.TestCase):
    def setUp(self):
        self.table, self.levels = road.load(road.TABLE)

    def test_keeps_every_rule(self):
        self.assertEqual(road.check(self.table, self.levels), [])

    def test_rows_past_the_hand_made_ones_are_what_the_rules_generate(self):
        kinds = road.templates_per_kind(self.table)
        for lv in self.levels[road.HAND_MADE + 1:]:
            self.assertEqual(lv.row, road.generate_row(lv.number, kinds), lv)

    def test_a_curve_bent_anywhere_is_caught_at_its_level(self):
        def more_items(row, n):
            row["Models"].append({"modelType": next(k for k in road.templates_per_kind(self.table)
                                                    if k not in [m["modelType"] for m in row["Models"]]),
                                  "count": n})
            row["SumModelCount"] += 3 * n

        cases = [
            ("a cliff of items", lambda rows: more_items(rows[122], 4), "level 122: 12 items more than level 121"),
            ("a hard level lighter than its ten", lambda rows: more_items(rows[135], 5), "level 139: the hard level has fewer items"),
            ("a breather as big as the hard level", lambda rows: more_items(rows[140], 3), "level 140: a breather of"),
            ("a countdown that asks too quick a pace", lambda rows: rows[77].update(levelTime=150), "level 77: asks"),
            ("a kind listed twice", lambda rows: rows[12]["Models"].append(dict(rows[12]["Models"][0])), "level 12: a kind is listed twice"),
            ("a short table", lambda rows: rows.pop(), "fewer than 300"),
            ("the tutorial grown", lambda rows: more_items(rows[0], 1), "level 0: the tutorial row"),
        ]
        for name, bend, expected in cases:
            with self.subTest(name):
                table = copy.deepcopy(self.table)
                bend(table["levelItems"])
                faults = road.check(table, levels_of(table))
                self.assertTrue(any(expected in f for f in faults), f"{expected!r} not in {faults}")


class Proof(unittest.TestCase):
    def test_a_thin_margin_a_loss_and_an_unplayed_level_are_faults(self):
        table, levels = road.load(road.TABLE)
        proof = road.Proof()
        for n in range(1, 11):
            proof.solver[n] = {"result": "won", "time": 100, "left": 60.0, "hidden": 0.1, "plays": 1, "tries": 1}
            proof.casual[n] = {"result": "won", "time": 100, "left": 10.0, "hidden": 0.1, "plays": 1, "tries": 1}
        proof.solver[3]["left"] = 20.0
        proof.solver[4].update(result="lost", tries=2)
        del proof.solver[5]
        proof.casual[6].update(result="lost", plays=2, tries=2)  # won at the retry: a player's way
        proof.casual[7].update(result="lost", plays=3, tries=3)
        proof.casual[8].update(result="lost", plays=3, tries=None)
        faults = road.judge(proof, levels, 1, 10, 10, 0.25)
        self.assertEqual(faults, [
            "level 3: won with 20.0 s of 100 left, under 25%",
            "level 4: the autoplay lost it",
            "level 5: the autoplay never played it",
            "level 7: the casual player won it at try 3, later than try 2",
            "level 8: the casual player never won it",
        ])

    def test_reads_the_autoplay_line(self):
        m = road.LINE.match("level=62 result=won score=900 coins=35 seconds=60.1 time=235 left=171.3 hidden=0.52")
        self.assertEqual((m[1], m[2], m[3], m[4], m[5]), ("62", "won", "235", "171.3", "0.52"))


if __name__ == "__main__":
    unittest.main()
