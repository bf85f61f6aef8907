"""Interface pieces shared by the interface atlases: buttons, panels and icons."""
import math
from svgkit import *

GOLD = "#FFD23F"


def panel(w, h, fill, r=40, sw=8, inner=None):
    out = [rrect(sw / 2, sw / 2 + 6, w - sw, h - sw - 6, r, fill=OUTLINE, opacity=0.35),
           rrect(sw / 2, sw / 2, w - sw, h - sw - 6, r, fill=fill, sw=sw)]
    if inner:
        out.append(rrect(sw + 10, sw + 10, w - 2 * sw - 20, (h - sw - 6) * 0.32, r * 0.6, fill=inner, opacity=0.6))
    return doc(w, h, "".join(out)), [int(r + sw), int(r + sw + 6), int(r + sw), int(r + sw)]


def button(w, h, top, bottom, r=None, label=None, size=0):
    """A chunky button: lighter face over a darker lip."""
    r = r if r is not None else h * 0.38
    out = [rrect(4, 12, w - 8, h - 16, r, fill=bottom, sw=8), rrect(4, 4, w - 8, h - 20, r, fill=top, sw=8),
           rrect(18, 14, w - 36, (h - 20) * 0.28, r * 0.5, fill=WHITE, opacity=0.35)]
    if label:
        out.append(text(w / 2, h / 2 + size * 0.30, label, size, fill=WHITE, sw=size * 0.16))
    return "".join(out)


def coin_icon(s=100):
    c = s / 2
    return (circle(c, c, s * 0.44, fill="#F5A300", sw=s * 0.07) + circle(c, c, s * 0.31, fill=GOLD) +
            rrect(c - s * 0.06, c - s * 0.18, s * 0.12, s * 0.36, s * 0.05, fill="#F5A300") +
            ellipse(c - s * 0.16, c - s * 0.2, s * 0.09, s * 0.05, fill=WHITE, opacity=0.85))


def speaker(on, s=120):
    out = [path(f"M{s*0.18},{s*0.40} L{s*0.34},{s*0.40} L{s*0.52},{s*0.24} L{s*0.52},{s*0.76} L{s*0.34},{s*0.60} L{s*0.18},{s*0.60} Z",
                fill=WHITE, sw=s * 0.06)]
    if on:
        for k, r in enumerate((0.14, 0.26)):
            out.append(path(f"M{f(s*0.62)},{f(s*(0.5-r))} Q{f(s*(0.62+r*1.1))},{f(s*0.5)} {f(s*0.62)},{f(s*(0.5+r))}",
                            stroke=WHITE, sw=s * 0.06))
    else:
        out.append(path(f"M{s*0.62},{s*0.36} L{s*0.86},{s*0.64} M{s*0.86},{s*0.36} L{s*0.62},{s*0.64}", stroke="#FF4F79", sw=s * 0.08))
    return "".join(out)


def phone_buzz(on, s=120):
    out = [rrect(s * 0.34, s * 0.18, s * 0.32, s * 0.64, s * 0.07, fill=WHITE, sw=s * 0.06),
           circle(s * 0.5, s * 0.72, s * 0.03, fill=OUTLINE)]
    if on:
        for side in (-1, 1):
            x = s * 0.5 + side * s * 0.27
            out.append(path(f"M{f(x)},{f(s*0.32)} l{f(side*s*0.06)},{f(s*0.06)} l{f(-side*s*0.06)},{f(s*0.06)} l{f(side*s*0.06)},{f(s*0.06)} l{f(-side*s*0.06)},{f(s*0.06)}",
                            stroke=WHITE, sw=s * 0.05))
    else:
        out.append(path(f"M{s*0.22},{s*0.22} L{s*0.78},{s*0.78}", stroke="#FF4F79", sw=s * 0.08))
    return "".join(out)


def round_icon(s, bg, inner):
    return doc(s, s, circle(s / 2, s / 2 + 4, s / 2 - 6, fill=OUTLINE, opacity=0.35) +
               circle(s / 2, s / 2, s / 2 - 6, fill=bg, sw=7) + inner)
