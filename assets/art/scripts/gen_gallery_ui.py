"""Atlas_Gallery: the gallery's own interface, loaded with the gallery only: the puzzle covers
and cut lines of the three frame shapes, the card's mount, the screen's backdrop, buttons,
counters, the reveal and unlock effects and the piece popups' art."""
import math
from svgkit import *
from uikit import panel, button, coin_icon, round_icon
from puzzle import FRAMES, piece_path, cut_lines, margin


def cover(name, r, c):
    """A cover in light greys on white: the game tints it, and the reveal's glow shows it untinted."""
    cols, rows, w, h, _ = FRAMES[name]
    m = margin(cols, rows, w, h)
    cw, ch = w / cols, h / rows
    sw_, sh_ = int(round(cw + 2 * m)), int(round(ch + 2 * m))
    ox, oy = m - c * cw, m - r * ch
    d = piece_path(name, r, c, ox, oy)
    cid = f"cv{r}{c}"
    defs = (lin_grad(f"g{cid}", [(0, "#FFFFFF"), (0.55, "#F1F0F7"), (1, "#D5D2E3")]) +
            clip_path(cid, f'<path d="{d}"/>'))
    k = min(cw, ch)
    cx, cy = sw_ / 2, sh_ / 2
    body = [f'<path d="{d}" fill="url(#g{cid})"/>',
            # A rim of light inside the edge and a soft shade along the bottom.
            group(f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="{f(k * 0.09)}" opacity="0.9"/>', clip=cid),
            group(ellipse(cx, cy + ch * 0.62, cw * 0.75, ch * 0.28, fill="#C4C0D6", opacity=0.55), clip=cid),
            text(cx, cy + k * 0.15, "?", k * 0.42, fill="#DCD9E8", weight="900"),
            soft_star(cx + cw * 0.26, cy - ch * 0.24, k * 0.05, fill="#FFFFFF"),
            f'<path d="{d}" fill="none" stroke="#B7B2CB" stroke-width="3"/>']
    return doc(sw_, sh_, group("".join(body), clip=None), defs)


def frame_line(name):
    cols, rows, w, h, _ = FRAMES[name]
    pad = 8
    cuts = "".join(f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" '
                   f'stroke-linejoin="round" opacity="0.85"/>' for d in cut_lines(name, pad, pad))
    hi = "".join(f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.55" '
                 f'transform="translate(0 3)"/>' for d in cut_lines(name, pad, pad))
    return doc(w + 2 * pad, h + 2 * pad, hi + cuts)


def mount():
    """The card's mount: a cream board with a dark rim; the picture sits in its middle."""
    s = 200
    out = [rrect(6, 14, s - 12, s - 18, 44, fill=OUTLINE, opacity=0.35),
           rrect(6, 6, s - 12, s - 18, 44, fill="#FFF6E4", sw=8),
           rrect(24, 22, s - 48, s - 52, 26, fill="#F3E4C6"),
           rrect(30, 28, s - 60, s - 64, 22, fill=OUTLINE, opacity=0.18)]
    return doc(s, s, "".join(out)), [64, 64, 64, 64]


def backdrop():
    w, h = 540, 960
    defs = lin_grad("bd", [(0, "#6F5BB5"), (0.45, "#B68BD8"), (1, "#FFC6D9")])
    out = [f'<rect width="{w}" height="{h}" fill="url(#bd)"/>']
    import random
    rnd = random.Random(31)
    for _ in range(46):
        out.append(circle(rnd.uniform(0, w), rnd.uniform(0, h * 0.6), rnd.choice((1.5, 2, 3)), fill="#FFFFFF",
                          opacity=rnd.uniform(0.35, 0.9)))
    for _ in range(7):
        out.append(soft_star(rnd.uniform(20, w - 20), rnd.uniform(20, h * 0.45), rnd.uniform(5, 9), fill="#FFF6C8"))
    # Soft hills of little boxes far below, the stack's home seen from the sky.
    for k, (col, y) in enumerate(((4, 820), (2, 860), (1, 900))):
        base = BOX[col]
        xs = [(-40 + i * 64 + (k * 23) % 64) for i in range(10)]
        for i, x in enumerate(xs):
            hh = 40 + (i * 37 + k * 11) % 50
            out.append(rrect(x, y - hh, 56, hh + 200, 14, fill=hexc(light(base, 0.45)), opacity=0.55))
    out.append(path(f"M0,{h - 40} Q{w / 2},{h - 90} {w},{h - 40} L{w},{h} L0,{h} Z", fill="#FFE3EC", opacity=0.7))
    return doc(w, h, "".join(out), defs)


def icon_house(s):
    return (poly([(s * 0.22, s * 0.5), (s * 0.5, s * 0.26), (s * 0.78, s * 0.5)], fill=WHITE, sw=s * 0.05) +
            rrect(s * 0.3, s * 0.48, s * 0.4, s * 0.28, s * 0.04, fill=WHITE, sw=s * 0.05) +
            rrect(s * 0.45, s * 0.58, s * 0.1, s * 0.18, s * 0.02, fill="#47C6F3", sw=s * 0.03))


def icon_globe(s):
    c = s / 2
    return (circle(c, c, s * 0.26, fill="#7BE0A0", sw=s * 0.05) +
            path(f"M{f(c - s * 0.26)},{f(c)} L{f(c + s * 0.26)},{f(c)} M{f(c)},{f(c - s * 0.26)} "
                 f"Q{f(c - s * 0.16)},{f(c)} {f(c)},{f(c + s * 0.26)} M{f(c)},{f(c - s * 0.26)} "
                 f"Q{f(c + s * 0.16)},{f(c)} {f(c)},{f(c + s * 0.26)}", stroke=OUTLINE, sw=s * 0.035) +
            ellipse(c - s * 0.09, c - s * 0.1, s * 0.05, s * 0.03, fill=WHITE, opacity=0.8))


def icon_save(s):
    return (path(f"M{f(s * 0.5)},{f(s * 0.24)} L{f(s * 0.5)},{f(s * 0.58)} M{f(s * 0.36)},{f(s * 0.46)} "
                 f"L{f(s * 0.5)},{f(s * 0.6)} L{f(s * 0.64)},{f(s * 0.46)}", stroke=WHITE, sw=s * 0.09) +
            path(f"M{f(s * 0.26)},{f(s * 0.62)} L{f(s * 0.26)},{f(s * 0.74)} L{f(s * 0.74)},{f(s * 0.74)} "
                 f"L{f(s * 0.74)},{f(s * 0.62)}", stroke=WHITE, sw=s * 0.08))


def plate():
    w, h = 200, 96
    return doc(w, h, rrect(4, 8, w - 8, h - 10, 42, fill=OUTLINE, opacity=0.3) +
               rrect(4, 4, w - 8, h - 12, 42, fill="#3A3454", sw=6, opacity=0.92) +
               rrect(16, 12, w - 32, 18, 9, fill=WHITE, opacity=0.12)), [48, 48, 48, 48]


def info_plate():
    w, h = 240, 200
    return doc(w, h, rrect(6, 14, w - 12, h - 18, 50, fill=OUTLINE, opacity=0.3) +
               rrect(6, 6, w - 12, h - 18, 50, fill="#FFF6E4", sw=8) +
               rrect(22, 18, w - 44, 30, 15, fill=WHITE, opacity=0.7)), [70, 70, 70, 70]


def btn_cover():
    """The veil over a price the player cannot pay: it stretches, so it holds no lock."""
    w, h = 240, 140
    return doc(w, h, rrect(4, 4, w - 8, h - 16, 50, fill="#2B2440", opacity=0.62)), [60, 60, 60, 60]


def lock():
    """The padlock that sits on the veiled button's icon, leaving its price readable."""
    s = 96
    return doc(s, s, path("M30,44 L30,34 Q48,6 66,34 L66,44", stroke=OUTLINE, sw=14) +
               path("M30,44 L30,34 Q48,6 66,34 L66,44", stroke="#FFFFFF", sw=7) +
               rrect(18, 40, 60, 48, 10, fill="#FFFFFF", sw=5) + circle(48, 62, 6, fill=OUTLINE))


def glow():
    s = 256
    defs = rad_grad("gl", [(0, "#FFFFFF", 1), (0.35, "#FFFBE0", 0.75), (1, "#FFF1A8", 0)])
    return doc(s, s, f'<circle cx="128" cy="128" r="127" fill="url(#gl)"/>', defs)


def spark():
    s = 96
    return doc(s, s, star(48, 48, 46, 12, n=4, fill=WHITE) + circle(48, 48, 10, fill=WHITE))


def dot():
    s = 64
    defs = rad_grad("dt", [(0, "#FFFFFF", 1), (0.6, "#FFFFFF", 0.9), (1, "#FFFFFF", 0)])
    return doc(s, s, '<circle cx="32" cy="32" r="31" fill="url(#dt)"/>', defs)


def rays():
    s = 600
    c = s / 2
    defs = rad_grad("ry", [(0, "#FFF6C8", 0.95), (0.5, "#FFE27A", 0.45), (1, "#FFD23F", 0)])
    out = []
    for k in range(14):
        a = k * 2 * math.pi / 14
        out.append(poly([(c, c), (c + c * math.cos(a - 0.1), c + c * math.sin(a - 0.1)),
                         (c + c * math.cos(a + 0.1), c + c * math.sin(a + 0.1))], fill="url(#ry)"))
    out.append(circle(c, c, c * 0.45, fill="url(#ry)"))
    return doc(s, s, "".join(out), defs)


def piece_coin(s=260):
    from gen_box import puzzle_piece
    c = s / 2
    return doc(s, s, circle(c, c + 8, s * 0.44, fill=OUTLINE, opacity=0.3) +
               circle(c, c, s * 0.44, fill="#2B8FC2", sw=s * 0.035) + circle(c, c, s * 0.36, fill="#BDEBFF") +
               puzzle_piece(c - s * 0.02, c + s * 0.04, s * 0.36, "#47C6F3", sw=s * 0.025) +
               ellipse(c - s * 0.17, c - s * 0.2, s * 0.08, s * 0.045, fill=WHITE, opacity=0.85))


def title_ribbon():
    w, h = 640, 150
    out = [path(f"M20,40 L80,30 L80,120 L20,112 L44,76 Z", fill="#C92D57", sw=7),
           path(f"M620,40 L560,30 L560,120 L620,112 L596,76 Z", fill="#C92D57", sw=7),
           rrect(70, 18, 500, 108, 30, fill="#FF4F79", sw=8), rrect(90, 28, 460, 26, 13, fill=WHITE, opacity=0.3)]
    return doc(w, h, "".join(out))


def build():
    S = []
    for name, (cols, rows, w, h, _) in FRAMES.items():
        tag = name.split("_")[1]
        for r in range(rows):
            for c in range(cols):
                S.append(dict(name=f"cover_{tag}_{r * cols + c}", svg=cover(name, r, c)))
        S.append(dict(name=f"line_{tag}", svg=frame_line(name)))
    svg, b = mount()
    S.append(dict(name="gal_mount", svg=svg, border=b))
    S.append(dict(name="gal_backdrop", svg=backdrop()))
    S.append(dict(name="gal_btn_home", svg=round_icon(150, "#47C6F3", icon_house(150))))
    S.append(dict(name="gal_btn_partner", svg=round_icon(150, "#FF8A3D", icon_globe(150))))
    S.append(dict(name="gal_btn_save", svg=round_icon(150, "#3BAA6E", icon_save(150))))
    svg, b = plate()
    S.append(dict(name="gal_plate", svg=svg, border=b))
    svg, b = info_plate()
    S.append(dict(name="gal_info", svg=svg, border=b))
    svg, b = btn_cover()
    S.append(dict(name="gal_btn_cover", svg=svg, border=b))
    S.append(dict(name="gal_lock", svg=lock()))
    S.append(dict(name="gal_glow", svg=glow()))
    S.append(dict(name="gal_spark", svg=spark()))
    S.append(dict(name="gal_dot", svg=dot()))
    S.append(dict(name="gal_rays", svg=rays()))
    S.append(dict(name="gal_piece_coin", svg=piece_coin()))
    S.append(dict(name="gal_ribbon", svg=title_ribbon()))
    # The frames and ribbons sit on roomy canvases: the page keeps only the
    # drawn parts (the nine-sliced panels stay whole).
    return {"name": "Atlas_Gallery", "sprites": S, "pack_trim": True}
