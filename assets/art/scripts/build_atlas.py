#!/usr/bin/env python3
"""Runs one atlas generator, writes its SVGs, rasterises the ones that changed and writes the
manifest that skyhop_atlas packs.

usage: build_atlas.py GENERATOR WORK_DIR MANIFEST
  GENERATOR  module name in this folder (gen_box, gen_unit, ...)
  WORK_DIR   <build>/art; SVGs go to WORK_DIR/svg/<Atlas>/, PNGs to WORK_DIR/png/<Atlas>/
  MANIFEST   where to write the manifest (paths inside are relative to it)
"""
import concurrent.futures
import importlib
import json
import os
import shutil
import subprocess
import sys


def write_if_changed(path, data):
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == data:
                return False
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(data)
    os.replace(tmp, path)
    return True


def rasterise(svg, png):
    tmp = png + ".tmp.png"
    subprocess.run(["rsvg-convert", "-f", "png", "-o", tmp, svg], check=True)
    os.replace(tmp, png)


def main():
    gen_name, work, manifest_path = sys.argv[1:4]
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    gen = importlib.import_module(gen_name)
    atlas = gen.build()
    name = atlas["name"]
    svg_dir = os.path.join(work, "svg", name)
    png_dir = os.path.join(work, "png", name)
    os.makedirs(svg_dir, exist_ok=True)
    os.makedirs(png_dir, exist_ok=True)
    if not shutil.which("rsvg-convert"):
        sys.exit("build_atlas: rsvg-convert is missing (package librsvg2-bin)")

    jobs = []
    entries = []
    seen = set()
    for s in atlas["sprites"]:
        if s["name"] in seen:
            sys.exit(f"build_atlas: {name}: sprite {s['name']} is drawn twice")
        seen.add(s["name"])
        svg = os.path.join(svg_dir, s["name"] + ".svg")
        png = os.path.join(png_dir, s["name"] + ".png")
        changed = write_if_changed(svg, s["svg"])
        if changed or not os.path.exists(png) or os.path.getmtime(png) < os.path.getmtime(svg):
            jobs.append((svg, png))
        entry = {"file": os.path.relpath(png, os.path.dirname(os.path.abspath(manifest_path))),
                 "name": s["name"], "pivot": list(s.get("pivot", (0.5, 0.5))), "ppu": s.get("ppu", 100)}
        if "border" in s:
            entry["border"] = list(s["border"])
        # Sprites of one page key go on one texture of their own (one box skin a page).
        if "page" in s:
            entry["page"] = s["page"]
        entries.append(entry)

    # Drop files of sprites that no longer exist so the contact sheet and the packer agree.
    for d, ext in ((svg_dir, ".svg"), (png_dir, ".png")):
        for fn in os.listdir(d):
            if fn.endswith(ext) and fn[: -len(ext)] not in seen:
                os.remove(os.path.join(d, fn))

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        list(pool.map(lambda j: rasterise(*j), jobs))

    # Atlases are cut to the height their sprites use ("pot": False): the bottom
    # of a square page is often empty, and every row of it costs memory and
    # upload time when a scene first draws. OpenGL ES 3 and WebGL 2 draw such
    # sizes as they draw powers of two.
    manifest = {"name": name, "padding": atlas.get("padding", 2), "max_size": 4096,
                "pot": atlas.get("pot", False), "sprites": entries,
                "animations": atlas.get("animations", {})}
    # Only the drawn part of each sprite goes on the page where the atlas asks:
    # a drawing on a big clear canvas then costs its drawing's memory alone.
    if atlas.get("pack_trim"):
        manifest["pack_trim"] = True
    os.makedirs(os.path.dirname(os.path.abspath(manifest_path)), exist_ok=True)
    write_if_changed(manifest_path, json.dumps(manifest, indent=1, ensure_ascii=False) + "\n")
    print(f"{name}: {len(entries)} sprites, {len(jobs)} rasterised")


if __name__ == "__main__":
    main()
