"""The include checker on small trees: what it lets through and what it names."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "floors"))
import floors  # noqa: E402

FLOORS = """\
# lowest first
low grp/one
mid side
high
"""


def make_tree(root, files, floors_text=FLOORS):
    files = dict(files)
    files["docs/floors.txt"] = floors_text
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)
    readme = "# Title\n\n" + floors.readme_section(floors.Floors(floors_text)) + "\n\nMore.\n"
    with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as f:
        f.write(readme)


class IncludeDirections(unittest.TestCase):
    # (name, files, expected faults as (file:line, words the fault must name))
    CASES = [
        ("an include down a floor passes",
         {"low/A.h": "", "high/B.cpp": '#include "low/A.h"\n'}, []),
        ("an include of the own folder passes, beside the file or from the top",
         {"mid/A.h": "", "mid/B.cpp": '#include "A.h"\n#include "mid/A.h"\n'}, []),
        ("a library's header outside the tree is not placed",
         {"low/A.cpp": '#include "stb_image.h"\n#include <vector>\n'}, []),
        ("an include up a floor is named with its file and line",
         {"high/B.h": "", "low/A.h": '#pragma once\n\n#include "high/B.h"\n'},
         [("low/A.h:3", "up to high")]),
        ("an include across to a folder on the same floor is named",
         {"side/S.h": "", "mid/M.cpp": '#include "side/S.h"\n'},
         [("mid/M.cpp:1", "across to side")]),
        ("a file outside every floor's tree is not checked",
         {"high/B.h": "", "scripts/x.cpp": '#include "high/B.h"\n'}, []),
        ("a folder inside a listed tree but on no floor is named",
         {"grp/one/A.h": "", "grp/new/N.cpp": ""},
         [("grp/new/N.cpp", "on no floor")]),
    ]

    def test_cases(self):
        for name, files, expected in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root, files)
                faults = floors.check(root)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, (where, words) in zip(sorted(faults), sorted(expected)):
                    self.assertTrue(fault.startswith(where + ":"), fault)
                    self.assertIn(words, fault)

    def test_a_listed_exception_lets_its_include_through_and_a_stale_one_is_named(self):
        text = FLOORS + "except low/A.h -> high/B.h : the reason\nexcept low/A.h -> high/C.h : gone\n"
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {"high/B.h": "", "low/A.h": '#include "high/B.h"\n'}, text)
            faults = floors.check(root)
            self.assertEqual(len(faults), 1, faults)
            self.assertIn("low/A.h -> high/C.h is not needed", faults[0])

    def test_a_readme_list_out_of_step_with_the_floors_file_fails_until_rewritten(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {})
            with open(os.path.join(root, "docs/floors.txt"), "a", encoding="utf-8") as f:
                f.write("top\n")
            self.assertTrue(any("README.md" in fault for fault in floors.check(root)))
            floors.write_readme(root)
            self.assertEqual(floors.check(root), [])
            with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
                text = f.read()
            self.assertTrue(text.startswith("# Title\n") and text.endswith("More.\n"))
            self.assertIn("4. `top`", text)

    def test_a_folder_on_two_floors_is_refused(self):
        with self.assertRaisesRegex(floors.FloorsError, "low is already on floor 1"):
            floors.Floors("low\nlow mid\n")


if __name__ == "__main__":
    unittest.main()
