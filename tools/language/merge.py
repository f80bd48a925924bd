#!/usr/bin/env python3
"""Merges the text sources of this folder into the language table and writes the code list.

Every *.json file here holds one group of texts, keyed by text code:
    {"30101": {"screen": "Level screen", "where": "time booster button",
               "zh-Hans": "...", "en": "...", "ja": "...", "id": "...",
               "ru": "...", "pt": "...", "de": "...", "fr": "..."}}

The script reads the current resources/Language.json, adds or updates only the codes found in
these sources, keeps every other code (texts written by other screens) as it is, and writes the
table back with one line per language column. It also writes docs/texts.md from the same sources.

    merge.py            merge and write both files
    merge.py --check    write nothing; exit 1 if a source is invalid or a file is out of date
"""
import json
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
TABLE = ROOT / "resources" / "Language.json"
DOCS = ROOT / "docs" / "texts.md"

COLUMNS = ["zh-Hans", "en", "ja", "id", "ru", "pt", "de", "fr"]
NOTES = ["screen", "where"]
PLACEHOLDER = re.compile(r"\{\d+\}|%[sd]")


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def load_sources():
    """Returns ([(file stem, {code: entry})], errors)."""
    groups, errors, seen = [], [], {}
    for path in sorted(HERE.glob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except ValueError as err:
            errors.append(f"{path.name}: not valid JSON: {err}")
            continue
        if not isinstance(data, dict):
            errors.append(f"{path.name}: the top level must be an object keyed by code")
            continue
        for code, entry in data.items():
            where = f"{path.name} {code}"
            if not code.isdigit():
                errors.append(f"{where}: a code is a string of digits")
            if code in seen:
                errors.append(f"{where}: code also in {seen[code]}")
            seen[code] = path.name
            if not isinstance(entry, dict):
                errors.append(f"{where}: the entry must be an object")
                continue
            for key in entry:
                if key not in COLUMNS and key not in NOTES:
                    errors.append(f"{where}: unknown key {key!r}")
            for key in NOTES:
                if not str(entry.get(key, "")).strip():
                    errors.append(f"{where}: missing {key!r}")
            for column in COLUMNS:
                text = entry.get(column)
                if not isinstance(text, str) or not text.strip():
                    errors.append(f"{where}: no text for {column}")
            texts = {c: entry[c] for c in COLUMNS if isinstance(entry.get(c), str)}
            if "en" in texts:
                wanted = placeholders(texts["en"])
                for column, text in texts.items():
                    if placeholders(text) != wanted:
                        errors.append(f"{where}: {column} has placeholders {placeholders(text)}, "
                                      f"en has {wanted}")
        groups.append((path.stem, data))
    return groups, errors


def read_table():
    if not TABLE.exists():
        return {}
    table = json.loads(TABLE.read_text(encoding="utf-8"))
    if not isinstance(table, dict) or not all(isinstance(v, dict) for v in table.values()):
        raise SystemExit(f"{TABLE}: expected an object of language columns")
    return table


def merged_table(table, groups):
    columns = {c: dict(table.get(c, {})) for c in COLUMNS}
    for name, texts in table.items():  # columns of others, kept as they are
        if name not in columns:
            columns[name] = dict(texts)
    for _, data in groups:
        for code, entry in data.items():
            for column in COLUMNS:
                columns[column][code] = entry[column]
    ordered = {}
    for name, texts in columns.items():
        ordered[name] = dict(sorted(texts.items(),
                                    key=lambda kv: (not kv[0].isdigit(), int(kv[0]) if kv[0].isdigit() else 0, kv[0])))
    return ordered


def table_text(table):
    lines = [f"  {json.dumps(name, ensure_ascii=False)}: {json.dumps(texts, ensure_ascii=False)}"
             for name, texts in table.items()]
    return "{\n" + ",\n".join(lines) + "\n}\n"


def cell(text, limit=0):
    text = text.split("\n")[0]
    if limit and len(text) > limit:
        text = text[:limit - 3].rstrip() + "..."
    return text.replace("|", "\\|")


def docs_text(groups):
    out = [
        "# Texts of the game",
        "",
        "Every text a player sees is looked up by its code in the language table",
        "`resources/Language.json` (columns zh-Hans, en, ja, id, ru, pt, de, fr). Screens show a",
        "code with a `GetText` component in their template, or from code with",
        "`LanguageManager::Instance()->GetText(code)`. Use the codes below; do not write visible",
        "words into templates or code.",
        "",
        "- Placeholders: `{0}`, `{1}` are filled by the caller, in the same form in every language",
        "  (`Level {0}` with the level number). The daily task lines 30501 to 30505 are the",
        "  `describe` codes of `AssetData_SignIn`; the row fills `{0}` with the task's `condition`.",
        "- Terms used in every language: coins 30001, boosters 30002, level 30003.",
        "- Not in the table: the fixed strings that the game builds itself (`X` + multiplier,",
        "  `+` + amount, `{0}/{1}` task progress, `Loading.`) stay as they are; the level chip, the",
        "  score chip and the level cards are in it (30180, 30181, 30182). The player's own",
        "  leaderboard name is 30902.",
        "- Codes 900001 to 900005 belong to the panel demo and are written by its own screens.",
        "",
        "To add or change a text: edit the group file in `tools/language/`, run",
        "`python3 tools/language/merge.py` (it updates this page and the table, leaving other",
        "codes alone) and `tests/unit/assets/check_language.sh`, then commit all three.",
        "New codes: 30001 upward, one block per screen (common 300xx, level screen 301xx, pause",
        "menu 302xx, result 3025x, prize wheel 3030x, gold claim 3032x, level select 304xx,",
        "themes 3045x, daily tasks 305xx, settings 306xx, rating 3065x, loading 307xx,",
        "tutorial 3075x, test panel 308xx).",
        "",
    ]
    for stem, data in groups:
        screens = []
        for entry in data.values():
            for screen in entry["screen"].split(", "):
                if screen not in screens:
                    screens.append(screen)
        out += [f"## {', '.join(screens)} (`tools/language/{stem}.json`)", "",
                "| code | screen | where it shows | English |", "|---|---|---|---|"]
        for code, entry in data.items():
            out.append(f"| {code} | {cell(entry['screen'])} | {cell(entry['where'])} | {cell(entry['en'], 80)} |")
        out.append("")
    return "\n".join(out)


def main(argv):
    check = "--check" in argv[1:]
    groups, errors = load_sources()
    for error in errors:
        print(f"error: {error}", file=sys.stderr)
    if errors:
        return 1
    new_table = table_text(merged_table(read_table(), groups))
    new_docs = docs_text(groups)
    stale = []
    for path, text in ((TABLE, new_table), (DOCS, new_docs)):
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        if check:
            stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
            print(f"wrote {path.relative_to(ROOT)}")
    for path in stale:
        print(f"out of date: {path.relative_to(ROOT)} (run tools/language/merge.py)", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
