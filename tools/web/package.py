#!/usr/bin/env python3
"""Packs the browser build's page from the linked game and the resources.

The page folder gets index.html (the page shell with its loader inlined, so the loading bar shows
from the first byte) and the four files it loads, gzip-compressed and named by their content so
that a browser keeps each one until it changes:

  heaptrio.<hash>.js.gz        the game's JavaScript side
  heaptrio.<hash>.wasm.gz      the game
  heaptrio.<hash>.data.gz      the resources, as the page's file system sees them
  heaptrio.<hash>.data.js.gz   where each resource lies in the data file

What goes into the data file: the authored resources (JSON), the generated pictures (large ones
quantised to a palette by pngquant, which keeps PNG and its alpha) and sounds, the display face
and the CJK face cut down to the characters of the game's own texts. Quantised pictures and the
cut face are kept in a cache beside the page, keyed by their inputs, so a repeat costs nothing.
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

# Faces the desktop reads from the system (platform/text/Font.cpp), and where the page has them.
DISPLAY_FACE = Path("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf")
CJK_FACE = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
PAGE_FACES = {"display": "Comfortaa-Bold.ttf", "cjk": "wqy-microhei-game.ttf"}

# Pictures smaller than this stay as they are: they are a small part of the bytes.
QUANTISE_FROM_BYTES = 32 * 1024
PNGQUANT_ARGS = ["--quality", "65-95", "--speed", "3", "--strip", "--skip-if-larger", "--force"]
# pngquant's exit codes for "kept the original": the result would be larger, or worse than the floor.
PNGQUANT_KEPT = {98, 99}


def fail(message):
    print("package.py: " + message, file=sys.stderr)
    sys.exit(1)


def digest(*parts):
    h = hashlib.sha256()
    for part in parts:
        h.update(part if isinstance(part, bytes) else str(part).encode())
    return h.hexdigest()


def copy_authored(source, stage):
    """The authored resources the game reads: every JSON file (SVG sources become PNG in the build)."""
    root = source / "resources"
    for file in sorted(root.rglob("*.json")):
        target = stage / file.relative_to(root)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(file, target)


def quantise(job):
    picture, target, cache, pngquant = job
    data = picture.read_bytes()
    cached = cache / (digest(data, PNGQUANT_ARGS) + ".png")
    if not cached.exists():
        out = cached.with_suffix(".tmp")
        run = subprocess.run([pngquant, *PNGQUANT_ARGS, "--output", str(out), "--", str(picture)],
                             capture_output=True, text=True)
        if run.returncode in PNGQUANT_KEPT or (run.returncode == 0 and not out.exists()):
            cached.write_bytes(data)
        elif run.returncode != 0:
            fail(f"pngquant failed on {picture}: {run.stderr.strip()}")
        else:
            out.replace(cached)
    shutil.copyfile(cached, target)
    return len(data), target.stat().st_size


def copy_generated(build, stage, cache, pngquant, jobs):
    root = build / "resources"
    quantise_jobs = []
    for file in sorted(root.rglob("*")):
        if not file.is_file() or file.suffix not in (".png", ".ogg", ".wav"):
            continue
        target = stage / file.relative_to(root)
        target.parent.mkdir(parents=True, exist_ok=True)
        if file.suffix == ".png" and file.stat().st_size >= QUANTISE_FROM_BYTES:
            quantise_jobs.append((file, target, cache, pngquant))
        else:
            shutil.copyfile(file, target)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        sizes = list(pool.map(quantise, quantise_jobs))
    before = sum(b for b, _ in sizes)
    after = sum(a for _, a in sizes)
    print(f"package.py: {len(sizes)} large pictures {before / 1e6:.1f} MB -> {after / 1e6:.1f} MB")


def game_characters(source):
    """Every character the game's texts can show: all JSON resources (the language table, names,
    rewards) and printable ASCII for typed input."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for file in (source / "resources").rglob("*.json"):
        chars.update(file.read_text(encoding="utf-8"))
    return "".join(sorted(c for c in chars if c.isprintable() or c == " "))


def copy_fonts(source, stage, cache, pyftsubset):
    for face in (DISPLAY_FACE, CJK_FACE):
        if not face.exists():
            fail(f"{face} is missing (scripts/setup installs the fonts)")
    stage.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(DISPLAY_FACE, stage / PAGE_FACES["display"])
    text = game_characters(source)
    cut = cache / (digest(text, CJK_FACE.stat().st_size, CJK_FACE.stat().st_mtime_ns) + ".ttf")
    if not cut.exists():
        chars_file = cache / "characters.txt"
        chars_file.write_text(text, encoding="utf-8")
        tmp = cut.with_suffix(".tmp")
        run = subprocess.run([pyftsubset, str(CJK_FACE), "--font-number=0", f"--text-file={chars_file}",
                              f"--output-file={tmp}", "--layout-features=*", "--notdef-outline"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            fail(f"pyftsubset failed: {run.stderr.strip()}")
        tmp.replace(cut)
    shutil.copyfile(cut, stage / PAGE_FACES["cjk"])
    print(f"package.py: CJK face cut to {len(text)} characters, "
          f"{CJK_FACE.stat().st_size / 1e6:.1f} MB -> {cut.stat().st_size / 1e6:.2f} MB")


def pack_data(file_packager, stage, out):
    mounts = [f"{stage / name}@/{name}" for name in ("resources", "generated", "fonts")]
    run = subprocess.run([file_packager, str(out / "heaptrio.data"), "--preload", *mounts,
                          f"--js-output={out / 'heaptrio.data.js'}"], capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"file_packager failed: {run.stderr.strip()}")


def publish(page, files):
    """Writes each file gzip-compressed under a name made of its content; returns the manifest."""
    page.mkdir(parents=True, exist_ok=True)
    manifest, keep = {}, {"index.html"}
    for key, file in files.items():
        data = file.read_bytes()
        base, _, ext = file.name.partition(".")
        name = f"{base}.{digest(data)[:12]}.{ext}.gz"
        target = page / name
        if not target.exists():
            tmp = page / (name + ".tmp")
            with open(tmp, "wb") as raw, gzip.GzipFile(fileobj=raw, mode="wb", compresslevel=9, mtime=0) as gz:
                gz.write(data)
            tmp.replace(target)
        manifest[key] = {"url": name, "bytes": target.stat().st_size, "size": len(data)}
        keep.add(name)
    for old in page.iterdir():
        if old.name not in keep:
            old.unlink()
    return manifest


def write_page(template_dir, page, manifest):
    html = (template_dir / "index.html").read_text(encoding="utf-8")
    loader = (template_dir / "loader.js").read_text(encoding="utf-8")
    loader = loader.replace("/*MANIFEST*/{}", json.dumps(manifest, sort_keys=True))
    if "<!--LOADER-->" not in html:
        fail("index.html has no <!--LOADER--> mark")
    (page / "index.html").write_text(html.replace("<!--LOADER-->", "<script>\n" + loader + "</script>"),
                                     encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", type=Path, required=True, help="the repository")
    parser.add_argument("--build", type=Path, required=True, help="the web build folder")
    parser.add_argument("--page", type=Path, required=True, help="where the page goes")
    parser.add_argument("--game", type=Path, required=True, help="the linked game without extension")
    parser.add_argument("--file-packager", required=True)
    parser.add_argument("--pngquant", required=True)
    parser.add_argument("--pyftsubset", required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()

    stage = args.build / "page-stage"
    cache = args.build / "page-cache"
    shutil.rmtree(stage, ignore_errors=True)
    (stage / "out").mkdir(parents=True)
    cache.mkdir(parents=True, exist_ok=True)

    copy_authored(args.source, stage / "resources")
    copy_generated(args.build, stage / "generated", cache, args.pngquant, args.jobs)
    copy_fonts(args.source, stage / "fonts", cache, args.pyftsubset)
    pack_data(args.file_packager, stage, stage / "out")

    game = args.game
    manifest = publish(args.page, {
        "js": game.with_suffix(".js"),
        "wasm": game.with_suffix(".wasm"),
        "data": stage / "out" / "heaptrio.data",
        "dataJs": stage / "out" / "heaptrio.data.js",
    })
    write_page(Path(__file__).parent, args.page, manifest)
    total = sum(f["bytes"] for f in manifest.values())
    print(f"package.py: page in {args.page}, {total / 1e6:.1f} MB to download")


if __name__ == "__main__":
    main()
