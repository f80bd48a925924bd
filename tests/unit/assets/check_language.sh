#!/usr/bin/env bash
# Checks the language table: every code in all eight columns, no empty text, the same
# placeholders ({0}, {1}, %s, %d) in every language as in English, and the table and
# docs/texts.md up to date with the sources in tools/language/.
# Usage: check_language.sh [REPOSITORY_ROOT]
# Exits non-zero and names every fault it finds.
set -uo pipefail

root=${1:-$(cd "$(dirname "$0")/../../.." && pwd)}
faults=0

python3 - "$root/resources/Language.json" <<'PY' || faults=$((faults + 1))
import json, re, sys
columns = ["zh-Hans", "en", "ja", "id", "ru", "pt", "de", "fr"]
marks = re.compile(r"\{\d+\}|%[sd]")
try:
    table = json.load(open(sys.argv[1], encoding="utf-8"))
except (OSError, ValueError) as err:
    sys.exit(f"FAIL: cannot read the table: {err}")
faults = []
for column in columns:
    if not isinstance(table.get(column), dict):
        faults.append(f"column {column} is missing")
codes = sorted({code for texts in table.values() if isinstance(texts, dict) for code in texts})
for code in codes:
    if not code.isdigit():
        faults.append(f"code {code!r} is not a string of digits")
    english = table.get("en", {}).get(code)
    for column in columns:
        text = table.get(column, {}).get(code)
        if not isinstance(text, str) or not text.strip():
            faults.append(f"{code}: no text in {column}")
        elif isinstance(english, str) and sorted(marks.findall(text)) != sorted(marks.findall(english)):
            faults.append(f"{code}: {column} placeholders {sorted(marks.findall(text))} "
                          f"differ from en {sorted(marks.findall(english))}")
for fault in faults:
    print(f"FAIL: {fault}", file=sys.stderr)
print(f"{len(codes)} codes in {len(table)} columns checked")
sys.exit(1 if faults else 0)
PY

python3 "$root/tools/language/merge.py" --check || { echo "FAIL: sources and table differ" >&2; faults=$((faults + 1)); }

if [ "$faults" -ne 0 ]; then echo "language table: $faults check(s) failed" >&2; exit 1; fi
echo "language table: ok"
