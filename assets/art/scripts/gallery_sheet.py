#!/usr/bin/env python3
"""The twelve gallery pictures as the player meets them: each in its frame with every other
cover still on and the cut lines over it, three to a row, with its name under it.

usage: gallery_sheet.py ART_WORK OUT.png   (ART_WORK = <build>/art, where the PNGs are)
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from puzzle import FRAMES, margin  # noqa: E402
from gallery_pictures import PICTURES  # noqa: E402

TINTS = ["#FFA8C4", "#96D4F8", "#FFDA78", "#BAA6E2", "#96E4B4", "#FFBE8C"]


def main():
    work, out = sys.argv[1:3]
    cell_w, cell_h, pad = 760, 860, 30
    cols = 3
    rows = (len(PICTURES) + cols - 1) // cols
    W, H = cols * cell_w, rows * cell_h
    body = [f'<rect width="{W}" height="{H}" fill="#8E89A8"/>']
    for i, (name, frame, _) in enumerate(PICTURES):
        c, r = i % cols, i // cols
        fc, fr, fw, fh, _ = FRAMES[frame]
        ox = c * cell_w + (cell_w - fw) / 2
        oy = r * cell_h + pad + (cell_h - 120 - fh) / 2
        atlas = f"Atlas_Gallery_{i // 4 + 1}"
        pic = os.path.join("png", atlas, name + ".png")
        body.append(f'<rect x="{ox - 16}" y="{oy - 16}" width="{fw + 32}" height="{fh + 32}" rx="24" fill="#FFF6E4" '
                    f'stroke="#2B2440" stroke-width="8"/>')
        body.append(f'<image x="{ox}" y="{oy}" width="{fw}" height="{fh}" href="{pic}" preserveAspectRatio="none"/>')
        tag = frame.split("_")[1]
        m = margin(fc, fr, fw, fh)
        cw, ch = fw / fc, fh / fr
        tint_defs = []
        for slot in range(fc * fr):
            if (slot * 7 + i) % 2:
                continue
            rr, cc = slot // fc, slot % fc
            png = os.path.join("png", "Atlas_Gallery", f"cover_{tag}_{slot}.png")
            fid = f"t{i}_{slot}"
            col = TINTS[(rr * 2 + cc * 3 + slot // 5) % 6]
            rgb = [int(col[k:k + 2], 16) / 255 for k in (1, 3, 5)]
            tint_defs.append(f'<filter id="{fid}"><feColorMatrix type="matrix" values="{rgb[0]} 0 0 0 0 0 {rgb[1]} 0 0 0 '
                             f'0 0 {rgb[2]} 0 0 0 0 0 1 0"/></filter>')
            body.append(f'<image x="{ox + cc * cw - m}" y="{oy + rr * ch - m}" width="{cw + 2 * m}" height="{ch + 2 * m}" '
                        f'href="{png}" filter="url(#{fid})"/>')
        body.insert(0, "<defs>" + "".join(tint_defs) + "</defs>")
        line = os.path.join("png", "Atlas_Gallery", f"line_{tag}.png")
        body.append(f'<image x="{ox - 8}" y="{oy - 8}" width="{fw + 16}" height="{fh + 16}" href="{line}"/>')
        body.append(f'<text x="{c * cell_w + cell_w / 2}" y="{(r + 1) * cell_h - 40}" font-family="Noto Sans CJK JP" '
                    f'font-weight="bold" font-size="34" text-anchor="middle" fill="#FFFFFF">{name} ({frame})</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" height="{H}">'
           + "".join(body) + "</svg>")
    # librsvg reads only images below the document's own folder.
    tmp = os.path.join(work, "gallery_sheet.svg")
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-f", "png", "-o", out, tmp], check=True)
    os.remove(tmp)


if __name__ == "__main__":
    main()
