#!/usr/bin/env python3
"""Writes the pictures of the twelve background themes (resources/Themes/<theme>/*.svg) and the
theme catalogue (resources/AssetsData/AssetsDataTheme.json).

Usage: make_themes.py [--sheet OUT_DIR]   (--sheet also renders contact sheets for a look)
The output is deterministic: every theme draws with its own fixed random seed."""
import json
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import parts  # noqa: E402
from scenes import SCENES  # noqa: E402
from svg import Doc  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))

# Enumerator order and names are stored data: they must match ThemeType.
THEMES = ["Fantastic", "Stone", "Forest", "Garden", "Traffic", "Sky", "Winter", "Magic", "Seaside", "Suburb", "plant", "Island"]
TITLES = {"Fantastic": "Fantastic", "Stone": "Stone", "Forest": "Forest", "Garden": "Garden", "Traffic": "Traffic",
          "Sky": "Sky", "Winter": "Winter", "Magic": "Magic", "Seaside": "Seaside", "Suburb": "Suburb", "plant": "Plant",
          "Island": "Island"}

PICTURES = {"background": "Bg", "slot": "Plus", "bottom": "Bottom", "frame": "Frame", "thumbnail": "Little_BG", "card": "Falt_BG"}


def scene_doc(name, w, h, bold=False):
    d = Doc(w, h)
    SCENES[name](d, w, h, random.Random(f"{name}:{w}x{h}:{bold}"), bold)
    return d


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def build():
    for i, name in enumerate(THEMES):
        folder = os.path.join(ROOT, "Themes", name)
        write(os.path.join(folder, "background.svg"),
              scene_doc(name, 1080, 1920).text(f"{TITLES[name]}: the box floor and scene background; calm middle for the heap"))
        for pic, (doc, note, border) in parts.pictures(name, scene_doc).items():
            write(os.path.join(folder, pic + ".svg"), doc.text(note))
            if border:
                write(os.path.join(folder, pic + ".json"), json.dumps({"border": border}, separators=(",", ":")) + "\n")
    items = [{"ThemeType": name, "ThemeName": TITLES[name],
              **{field: f"Themes/{name}/{pic}" for pic, field in PICTURES.items()}} for name in THEMES]
    # fields in declared order: ThemeType, ThemeName, Bg, Plus, Bottom, Frame, Little_BG, Falt_BG
    order = ["ThemeType", "ThemeName", "Bg", "Plus", "Bottom", "Frame", "Little_BG", "Falt_BG"]
    items = [{k: it[k] for k in order} for it in items]
    write(os.path.join(ROOT, "AssetsData", "AssetsDataTheme.json"), json.dumps({"Items": items}, indent=2, ensure_ascii=False) + "\n")


def sheet(out_dir):
    """Renders everything to out_dir and lays each kind of picture out on one sheet."""
    os.makedirs(out_dir, exist_ok=True)
    for name in THEMES:
        for pic in PICTURES:
            src = os.path.join(ROOT, "Themes", name, pic + ".svg")
            subprocess.run(["rsvg-convert", "-o", os.path.join(out_dir, f"{name}_{pic}.png"), src], check=True)
    for pic, (cw, ch, cols, scale) in {"background": (1080, 1920, 6, 0.25), "thumbnail": (300, 420, 6, 1),
                                       "card": (600, 800, 6, 0.5), "slot": (140, 160, 12, 1),
                                       "bottom": (1080, 300, 3, 0.5), "frame": (300, 300, 6, 0.6)}.items():
        w, h = int(cw * scale), int(ch * scale)
        rows = (len(THEMES) + cols - 1) // cols
        W, H = cols * (w + 16) + 16, rows * (h + 16) + 16
        body = [f'<rect width="{W}" height="{H}" fill="#7DA7C9"/>']
        for i, name in enumerate(THEMES):
            x, y = 16 + (i % cols) * (w + 16), 16 + (i // cols) * (h + 16)
            body.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" href="{name}_{pic}.png"/>')
        svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">' + "".join(body) + "</svg>"
        write(os.path.join(out_dir, f"sheet_{pic}.svg"), svg)
        subprocess.run(["rsvg-convert", "-o", os.path.join(out_dir, f"sheet_{pic}.png"), os.path.join(out_dir, f"sheet_{pic}.svg")], check=True)


if __name__ == "__main__":
    build()
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        sheet(sys.argv[2])
