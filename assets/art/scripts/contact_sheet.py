#!/usr/bin/env python3
"""Renders a packed atlas as a review sheet: every sprite, cut from the atlas texture itself (its
page's, for an atlas in pages), with its name under it.

usage: contact_sheet.py ATLAS_JSON OUT_PNG [CELL_PX]
"""
import base64
import json
import os
import subprocess
import sys

FONT = "DejaVu Sans"


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def tight_use(s):
    """The sprite's page, cut to what the atlas keeps of it: a tight sprite has only its trim there,
    and the rest of its rectangle would show its neighbours."""
    use = f'<use xlink:href="#tex{s.get("page", 0)}"/>'
    if not s.get("tight"):
        return use
    tx, ty, tw, th = s["trim"]
    x, y = s["x"] + tx, s["y"] + ty
    return f'<svg x="{x}" y="{y}" width="{tw}" height="{th}" viewBox="{x} {y} {tw} {th}">{use}</svg>'


def main():
    atlas_json, out_png = sys.argv[1:3]
    cell = int(sys.argv[3]) if len(sys.argv) > 3 else 170
    with open(atlas_json, encoding="utf-8") as fh:
        atlas = json.load(fh)
    # A single-page atlas names its texture at the top; an atlas in pages lists them all.
    pages = atlas.get("pages") or [{"texture": atlas["texture"], "width": atlas["width"],
                                    "height": atlas["height"]}]
    images = []
    for k, page in enumerate(pages):
        with open(os.path.join(os.path.dirname(atlas_json), page["texture"]), "rb") as fh:
            data = base64.b64encode(fh.read()).decode("ascii")
        images.append(f'<image id="tex{k}" width="{page["width"]}" height="{page["height"]}" '
                      f'xlink:href="data:image/png;base64,{data}"/>')
    sprites = atlas["sprites"]
    title = ", ".join(f'{p["texture"]} {p["width"]}×{p["height"]}' for p in pages) + f" — {len(sprites)} sprites"
    title_fs = 26 if len(title) <= 100 else max(12, int(26 * 100 / len(title)))  # many pages: smaller
    cols = max(1, min(10, int(2400 // (cell + 16))))
    label_h = 30
    pad = 10
    rows = (len(sprites) + cols - 1) // cols
    width = cols * (cell + pad) + pad
    header = 56
    height = header + rows * (cell + label_h + pad) + pad
    parts = [f'<rect width="{width}" height="{height}" fill="#3A3454"/>',
             f'<text x="{pad}" y="36" font-family="{FONT}" font-size="{title_fs}" font-weight="bold" fill="#FFFFFF">'
             f'{esc(title)}</text>']
    for i, s in enumerate(sprites):
        c, r = i % cols, i // cols
        x0 = pad + c * (cell + pad)
        y0 = header + r * (cell + label_h + pad)
        parts.append(f'<rect x="{x0}" y="{y0}" width="{cell}" height="{cell}" rx="8" fill="#8E89A8"/>')
        k = min(1.0, (cell - 8) / max(s["w"], s["h"]))
        w, h = s["w"] * k, s["h"] * k
        dx, dy = x0 + (cell - w) / 2, y0 + (cell - h) / 2
        parts.append(f'<svg x="{dx:.1f}" y="{dy:.1f}" width="{w:.1f}" height="{h:.1f}" '
                     f'viewBox="{s["x"]} {s["y"]} {s["w"]} {s["h"]}" preserveAspectRatio="none">'
                     + tight_use(s) + '</svg>')
        # pivot mark
        px, py = dx + s["pivot"][0] * w, dy + (1 - s["pivot"][1]) * h
        parts.append(f'<circle cx="{px:.1f}" cy="{py:.1f}" r="3" fill="#FF3B6B"/>')
        name = s["name"]
        fs = 13 if len(name) <= 24 else max(8, int(13 * 24 / len(name)))
        parts.append(f'<text x="{x0 + cell / 2}" y="{y0 + cell + 18}" font-family="{FONT}" font-size="{fs}" '
                     f'fill="#FFFFFF" text-anchor="middle">{esc(name)}</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{width}" height="{height}"><defs>{"".join(images)}</defs>'
           + "".join(parts) + "</svg>")
    save_sheet(svg, out_png)
    print(f"contact sheet {out_png}")


def save_sheet(svg, out_png):
    """Rasterises a sheet's SVG text into out_png, making its folder."""
    os.makedirs(os.path.dirname(os.path.abspath(out_png)), exist_ok=True)
    svg_path = out_png[:-4] + ".svg"
    with open(svg_path, "w", encoding="utf-8") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-f", "png", "-o", out_png, svg_path], check=True)
    os.remove(svg_path)


if __name__ == "__main__":
    main()
