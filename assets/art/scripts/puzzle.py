"""The gallery's frame shapes: a grid of interlocking jigsaw covers over a picture area.

The game lays the covers out from the same numbers (content/gallery/GalleryLayout.h): the area
in interface units, the grid, and for every cover a sprite centred on its cell, one pixel a unit.
"""
import random
from svgkit import f

# name: (columns, rows, area width, area height, seed of the tab pattern)
FRAMES = {
    "Frame_6": (3, 2, 660, 440, 6),
    "Frame_9": (3, 3, 600, 600, 9),
    "Frame_12": (3, 4, 555, 740, 12),
}


def knob_unit(cols, rows, w, h):
    return min(w / cols, h / rows)


def margin(cols, rows, w, h):
    """How far a cover reaches past its cell on every side: the knob and its outline."""
    return int(round(knob_unit(cols, rows, w, h) * 0.30 + 8))


def tabs(name):
    """+1 where the piece above (left) pushes a knob into the one below (right), -1 the other way."""
    cols, rows, _, _, seed = FRAMES[name]
    rnd = random.Random(seed)
    horiz = [[rnd.choice((1, -1)) for _ in range(cols)] for _ in range(rows - 1)]   # under row r
    vert = [[rnd.choice((1, -1)) for _ in range(cols - 1)] for _ in range(rows)]    # right of column c
    return horiz, vert


def _edge(p0, p1, sign, k):
    """Path commands from p0 to p1 (p0 already current) with a knob bulging by `sign` to the left of
    the travel direction in SVG coordinates (outward for a clockwise piece)."""
    (x0, y0), (x1, y1) = p0, p1
    if sign == 0:
        return f"L{f(x1)},{f(y1)} "
    dx, dy = x1 - x0, y1 - y0
    length = (dx * dx + dy * dy) ** 0.5
    ux, uy = dx / length, dy / length
    nx, ny = uy, -ux  # left of travel in y-down coordinates: outward when going clockwise
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2

    def pt(a, v):
        v *= sign
        return f"{f(mx + ux * a * k + nx * v * k)},{f(my + uy * a * k + ny * v * k)}"

    return (f"L{pt(-0.14, 0)} C{pt(-0.10, 0)} {pt(-0.07, 0.06)} {pt(-0.11, 0.12)} "
            f"C{pt(-0.17, 0.21)} {pt(-0.09, 0.27)} {pt(0, 0.27)} "
            f"C{pt(0.09, 0.27)} {pt(0.17, 0.21)} {pt(0.11, 0.12)} "
            f"C{pt(0.07, 0.06)} {pt(0.10, 0)} {pt(0.14, 0)} L{f(x1)},{f(y1)} ")


def piece_path(name, r, c, ox=0.0, oy=0.0):
    """The outline of cover (r, c) in area pixels (top-left origin) shifted by (ox, oy)."""
    cols, rows, w, h, _ = FRAMES[name]
    cw, ch = w / cols, h / rows
    k = knob_unit(cols, rows, w, h)
    horiz, vert = tabs(name)
    top = 0 if r == 0 else -horiz[r - 1][c]
    bottom = 0 if r == rows - 1 else horiz[r][c]
    left = 0 if c == 0 else -vert[r][c - 1]
    right = 0 if c == cols - 1 else vert[r][c]
    x0, y0 = c * cw + ox, r * ch + oy
    x1, y1 = x0 + cw, y0 + ch
    # Clockwise in y-down coordinates: the left of travel is outward.
    return (f"M{f(x0)},{f(y0)} " + _edge((x0, y0), (x1, y0), top, k) + _edge((x1, y0), (x1, y1), right, k) +
            _edge((x1, y1), (x0, y1), bottom, k) + _edge((x0, y1), (x0, y0), left, k) + "Z")


def cut_lines(name, ox=0.0, oy=0.0):
    """Every inner cut of the frame as open paths (each shared edge once)."""
    cols, rows, w, h, _ = FRAMES[name]
    cw, ch = w / cols, h / rows
    k = knob_unit(cols, rows, w, h)
    horiz, vert = tabs(name)
    out = []
    for r in range(rows - 1):
        for c in range(cols):
            y = (r + 1) * ch + oy
            a, b = (c * cw + ox, y), ((c + 1) * cw + ox, y)
            # Travelling right, the left of travel is up: a knob of the upper piece points down.
            out.append(f"M{f(a[0])},{f(a[1])} " + _edge(a, b, -horiz[r][c], k))
    for r in range(rows):
        for c in range(cols - 1):
            x = (c + 1) * cw + ox
            a, b = (x, r * ch + oy), (x, (r + 1) * ch + oy)
            # Travelling down, the left of travel is right: the left piece's knob points right.
            out.append(f"M{f(a[0])},{f(a[1])} " + _edge(a, b, vert[r][c], k))
    return out
