#!/usr/bin/env python3
"""Lays the nine episode frames of skyhop_story_frames (tools/storysheet) out as one review sheet: a 3 x 3 grid,
each frame scaled down, with its episode number and its moment in the tale under it.

usage: story_sheet.py FRAMES_DIR OUT_PNG [CELL_WIDTH_PX]
"""
import base64
import json
import os
import sys

from contact_sheet import save_sheet

FONT = "DejaVu Sans"
EPISODES = 9
COLUMNS = 3


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    frames_dir, out_png = sys.argv[1:3]
    cell_w = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    with open(os.path.join(frames_dir, "Story_Frames.json"), encoding="utf-8") as fh:
        index = json.load(fh)
    shots = {shot["episode"]: shot for shot in index["episodes"]}
    missing = [e for e in range(1, EPISODES + 1) if e not in shots]
    if missing:
        sys.exit(f"story sheet: no frame for episode(s) {missing} in {frames_dir}")

    aspect = index["height"] / index["width"]
    cell_h = round(cell_w * aspect)
    pad, label_h, header = 16, 54, 76
    rows = (EPISODES + COLUMNS - 1) // COLUMNS
    width = COLUMNS * (cell_w + pad) + pad
    height = header + rows * (cell_h + label_h + pad) + pad
    parts = [f'<rect width="{width}" height="{height}" fill="#3A3454"/>',
             f'<text x="{pad}" y="34" font-family="{FONT}" font-size="24" font-weight="bold" fill="#FFFFFF">'
             f'The story: the middle of each episode ({esc(index["language"])})</text>',
             f'<text x="{pad}" y="60" font-family="{FONT}" font-size="15" fill="#D8D4EA">'
             f'A first start opens the tale at frame {index["story_frame"]}; '
             f'--frames counts from the start scene</text>']
    for e in range(1, EPISODES + 1):
        shot = shots[e]
        with open(os.path.join(frames_dir, shot["file"]), "rb") as fh:
            data = base64.b64encode(fh.read()).decode("ascii")
        c, r = (e - 1) % COLUMNS, (e - 1) // COLUMNS
        x0 = pad + c * (cell_w + pad)
        y0 = header + r * (cell_h + label_h + pad)
        parts.append(f'<image x="{x0}" y="{y0}" width="{cell_w}" height="{cell_h}" '
                     f'preserveAspectRatio="none" xlink:href="data:image/png;base64,{data}"/>')
        parts.append(f'<text x="{x0 + cell_w / 2}" y="{y0 + cell_h + 28}" font-family="{FONT}" font-size="22" '
                     f'font-weight="bold" fill="#FFFFFF" text-anchor="middle">Episode {e}</text>')
        parts.append(f'<text x="{x0 + cell_w / 2}" y="{y0 + cell_h + 48}" font-family="{FONT}" font-size="14" '
                     f'fill="#D8D4EA" text-anchor="middle">{shot["tale_seconds"]:.2f} s into the tale, '
                     f'--frames {shot["frame"]}</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{width}" height="{height}">' + "".join(parts) + "</svg>")
    save_sheet(svg, out_png)
    print(f"story sheet {out_png}")


if __name__ == "__main__":
    main()
