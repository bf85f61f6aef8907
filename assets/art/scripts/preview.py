#!/usr/bin/env python3
"""Quick look while drawing: python3 preview.py gen_box OUT.png [name-filter ...]
Rasterises the generator's sprites whose names contain a filter into one strip."""
import base64, importlib, os, subprocess, sys, tempfile
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
gen, out, *filters = sys.argv[1:]
atlas = importlib.import_module(gen).build()
tmp = tempfile.mkdtemp()
cells = []
for s in atlas["sprites"]:
    if filters and not any(k in s["name"] for k in filters):
        continue
    svg = os.path.join(tmp, s["name"] + ".svg"); png = svg[:-4] + ".png"
    open(svg, "w").write(s["svg"]); subprocess.run(["rsvg-convert", "-o", png, svg], check=True)
    import struct
    with open(png, "rb") as fh:
        d = fh.read()
    w, h = struct.unpack(">II", d[16:24])
    cells.append((s["name"], base64.b64encode(d).decode(), w, h))
cols = 6; cw = max(c[2] for c in cells) + 10; ch = max(c[3] for c in cells) + 30
rows = (len(cells) + cols - 1) // cols
parts = [f'<rect width="{cols*cw}" height="{rows*ch}" fill="#8E89A8"/>']
for i, (n, d, w, h) in enumerate(cells):
    x, y = (i % cols) * cw, (i // cols) * ch
    parts.append(f'<image x="{x+5}" y="{y+5}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{d}"/>')
    parts.append(f'<text x="{x+cw/2}" y="{y+ch-8}" font-size="12" text-anchor="middle" font-family="DejaVu Sans">{n}</text>')
svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{cols*cw}" '
       f'height="{rows*ch}">' + "".join(parts) + "</svg>")
open(out[:-4] + ".svg", "w").write(svg)
subprocess.run(["rsvg-convert", "-o", out, out[:-4] + ".svg"], check=True)
