"""The gallery's twelve pictures: finished illustrations of the hero and the cubelets at the
beach, at sea, in the sky, in space, in fever and in scenes of the story. Each is drawn at the
shape of its frame (Frame_6 3:2, Frame_9 square, Frame_12 3:4) and at least 1024 px wide."""
import math
import random
import re
from svgkit import *
from hero import hero
from puzzle import FRAMES

SIZES = {"Frame_6": (1200, 800), "Frame_9": (1024, 1024), "Frame_12": (1050, 1400)}


def inner(svg):
    return re.sub(r"^<svg[^>]*>|</svg>\s*$", "", svg.strip())


def at(content, x, y, s=1.0, rotate=0.0):
    r = f" rotate({f(rotate)})" if rotate else ""
    return group(content, transform=f"translate({f(x)} {f(y)}){r} scale({f(s)})")


def cube(col, x, y, s, mood="happy", mouth="open", puzzle=False, tilt=0.0, uid=""):
    """A cubelet standing with its bottom centre at (x, y)."""
    from gen_box import creature
    body = inner(creature(col, puzzle, lid=1.0, mood=None if mood == "sleep" else mood,
                          mouth_kind=mouth, uid=uid))
    return at(at(body, -138, -196), x, y, s, tilt)


def hero_at(look, x, y, s, tilt=0.0, uid="", **kw):
    return at(at(hero(look, uid=uid, **kw), -120, -204), x, y, s, tilt)


def sky(w, h, gid, stops):
    return lin_grad(gid, stops), f'<rect width="{w}" height="{h}" fill="url(#{gid})"/>'


def cloud(x, y, s, fill="#FFFFFF", shade_fill="#E4EEFA", sw=8):
    return at(puffy([(-60, 10, 42), (-10, -14, 56), (50, 6, 40), (90, 18, 26)], fill, shade_fill, sw=sw), x, y, s)


def sun(x, y, r, rays=True):
    out = []
    if rays:
        for k in range(12):
            a = k * math.pi / 6
            out.append(path(f"M{f(x + math.cos(a) * r * 1.25)},{f(y + math.sin(a) * r * 1.25)} "
                            f"L{f(x + math.cos(a) * r * 1.6)},{f(y + math.sin(a) * r * 1.6)}", stroke="#FFB020", sw=r * 0.14))
    out.append(circle(x, y, r, fill="#FFD23F", sw=8))
    out.append(ellipse(x - r * 0.35, y - r * 0.4, r * 0.22, r * 0.12, fill=WHITE, opacity=0.7))
    return "".join(out)


def sea(w, y, h, col="#26C4BE", deep="#149C9F", phase=0.0):
    d = f"M0,{f(y)} " + " ".join(f"Q{f(x + 40)},{f(y - 16 + 6 * math.sin(phase + x))} {f(x + 80)},{f(y)}"
                                   for x in range(0, w + 80, 80)) + f" L{w + 80},{f(y + h)} L0,{f(y + h)} Z"
    out = [path(d, fill=col, sw=8), path(f"M0,{f(y + h * 0.45)} L{w},{f(y + h * 0.45)} L{w},{f(y + h)} L0,{f(y + h)} Z",
                                         fill=deep, opacity=0.55)]
    rnd = random.Random(int(y))
    for _ in range(w // 90):
        x0, y0 = rnd.uniform(0, w), rnd.uniform(y + 24, y + h * 0.8)
        out.append(path(f"M{f(x0)},{f(y0)} q18,-10 36,0", stroke=WHITE, sw=5))
    return "".join(out)


def sand(w, y, h):
    return (path(f"M0,{f(y)} Q{f(w * 0.3)},{f(y - 40)} {f(w * 0.6)},{f(y - 8)} T{w},{f(y - 20)} L{w},{f(y + h)} L0,{f(y + h)} Z",
                 fill="#F6DCA4", sw=8) +
            path(f"M0,{f(y + h * 0.5)} Q{f(w * 0.4)},{f(y + h * 0.38)} {w},{f(y + h * 0.52)} L{w},{f(y + h)} L0,{f(y + h)} Z",
                 fill="#EFC987"))


def stars(w, h, n, seed, big=6):
    rnd = random.Random(seed)
    out = [circle(rnd.uniform(0, w), rnd.uniform(0, h), rnd.choice((2, 3, 4)), fill=WHITE, opacity=rnd.uniform(0.45, 1))
           for _ in range(n)]
    out += [soft_star(rnd.uniform(30, w - 30), rnd.uniform(30, h - 30), rnd.uniform(10, 18), fill="#FFF6C8")
            for _ in range(big)]
    return "".join(out)


def planet(x, y, r, col, ring=None):
    out = []
    if ring:
        out.append(ellipse(x, y, r * 1.7, r * 0.42, fill="none", sw=0) + path(
            f"M{f(x - r * 1.7)},{f(y)} A{f(r * 1.7)},{f(r * 0.42)} 0 0 0 {f(x + r * 1.7)},{f(y)}", stroke=ring, sw=r * 0.16))
    out.append(circle(x, y, r, fill=col, sw=8))
    out.append(path(f"M{f(x - r)},{f(y + r * 0.2)} Q{f(x)},{f(y + r * 0.55)} {f(x + r)},{f(y + r * 0.2)}", stroke=hexc(shade(
        tuple(int(col[i:i + 2], 16) for i in (1, 3, 5)), 0.25)), sw=r * 0.12))
    out.append(ellipse(x - r * 0.4, y - r * 0.45, r * 0.25, r * 0.13, fill=WHITE, opacity=0.6))
    if ring:
        out.append(path(f"M{f(x - r * 1.7)},{f(y)} A{f(r * 1.7)},{f(r * 0.42)} 0 0 0 {f(x + r * 1.7)},{f(y)}",
                        stroke=ring, sw=r * 0.16))
    return "".join(out)


def stack(cols, x, base_y, s, top_mood="happy", uid=""):
    """Cubelets stacked from base_y upward; returns the drawing and the top's y."""
    out = []
    y = base_y
    for i, c in enumerate(cols):
        out.append(cube(c, x + (6 if i % 2 else -6) * s, y, s, mood=top_mood if i == len(cols) - 1 else "happy",
                        mouth="smile" if i % 2 else "open", uid=f"{uid}s{i}"))
        y -= 160 * s
    return "".join(out), y


def gull(x, y, s):
    return path(f"M{f(x - 30 * s)},{f(y)} Q{f(x - 15 * s)},{f(y - 18 * s)} {f(x)},{f(y)} Q{f(x + 15 * s)},{f(y - 18 * s)} "
                f"{f(x + 30 * s)},{f(y)}", stroke=OUTLINE, sw=6 * s)


def finish(w, h, body, defs=""):
    # A soft vignette ties every picture together.
    vid = "vg"
    defs += rad_grad(vid, [(0, "#000000", 0), (0.75, "#000000", 0), (1, "#2B2440", 0.28)])
    return doc(w, h, body + f'<rect width="{w}" height="{h}" fill="url(#{vid})"/>', defs)


# --- the twelve -----------------------------------------------------------------------------


def beach_morning(w, h):
    d, b = sky(w, h, "bm", [(0, "#8FD0F7"), (0.6, "#DDF4FF"), (1, "#FFF3D6")])
    out = [b, sun(w * 0.82, h * 0.2, 70), cloud(w * 0.2, h * 0.16, 1.1), cloud(w * 0.55, h * 0.1, 0.7),
           sea(w, h * 0.52, h * 0.2), sand(w, h * 0.7, h * 0.32)]
    s, top = stack([1, 2, 3], w * 0.62, h * 0.9, 0.95, uid="bm")
    out.append(ellipse(w * 0.62, h * 0.9, 130, 20, fill=OUTLINE, opacity=0.15))
    out.append(s)
    out.append(hero_at("normal", w * 0.62, top + 4, 1.05, mouth="open", arms="wave", eyes="happy", uid="bm"))
    out.append(cube(4, w * 0.25, h * 0.93, 0.85, mood="happy", mouth="open", tilt=-8, uid="bm4"))
    out.append(star(w * 0.1, h * 0.86, 26, 11, fill="#FF8A7A", sw=6))
    out.append(path(f"M{f(w * 0.42)},{f(h * 0.95)} q22,-38 44,0 z", fill="#FFD9E6", sw=6))
    out += [gull(w * 0.4, h * 0.3, 1.2), gull(w * 0.47, h * 0.26, 0.9)]
    return finish(w, h, "".join(out), d)


def out_at_sea(w, h):
    d, b = sky(w, h, "os", [(0, "#5EB8F0"), (0.55, "#BFE9FF"), (1, "#BFE9FF")])
    out = [b, cloud(w * 0.75, h * 0.14, 1.0), cloud(w * 0.18, h * 0.25, 0.8),
           path(f"M{f(w * 0.05)},{f(h * 0.5)} q60,-70 130,0 z", fill="#7CC9A0", sw=6),
           sea(w, h * 0.48, h * 0.55, phase=1.0)]
    # A raft of two cubelets with a sail, the hero at the helm.
    out.append(cube(2, w * 0.42, h * 0.72, 1.1, mood="happy", mouth="open", tilt=-4, uid="os1"))
    out.append(cube(3, w * 0.64, h * 0.73, 1.1, mood="happy", mouth="smile", tilt=3, uid="os2"))
    out.append(path(f"M{f(w * 0.53)},{f(h * 0.55)} L{f(w * 0.53)},{f(h * 0.2)}", stroke=OUTLINE, sw=12))
    out.append(path(f"M{f(w * 0.54)},{f(h * 0.22)} Q{f(w * 0.72)},{f(h * 0.32)} {f(w * 0.54)},{f(h * 0.5)} Z",
                    fill="#FF4F79", sw=8))
    out.append(hero_at("normal", w * 0.44, h * 0.55, 1.1, mouth="grin", arms="up", eyes="happy", uid="os"))
    out.append(sea(w, h * 0.78, h * 0.3, col="#1FB3B4", deep="#0F8A90", phase=2.0))
    for x, y in ((0.15, 0.86), (0.85, 0.9)):
        out.append(path(f"M{f(w * x)},{f(h * y)} q30,-26 60,0 q-30,26 -60,0 z M{f(w * x + 60)},{f(h * y)} l20,-14 l0,28 z",
                        fill="#FF8A3D", sw=6))
    out += [gull(w * 0.3, h * 0.12, 1.3), gull(w * 0.36, h * 0.16, 1.0)]
    return finish(w, h, "".join(out), d)


def above_clouds(w, h):
    d, b = sky(w, h, "ac", [(0, "#3C8FE0"), (0.5, "#86CCF6"), (1, "#D8F1FF")])
    out = [b, sun(w * 0.2, h * 0.12, 60, rays=False)]
    for x, y, s in ((0.8, 0.3, 1.2), (0.15, 0.45, 1.0), (0.7, 0.62, 1.5), (0.25, 0.85, 1.8), (0.85, 0.92, 1.6)):
        out.append(cloud(w * x, h * y, s))
    s, top = stack([4, 1, 2, 3, 1], w * 0.5, h * 1.02, 1.0, uid="ac")
    out.append(s)
    out.append(hero_at("normal", w * 0.5, top - 120, 1.15, mouth="open", arms="up", eyes="happy", feet="tuck", uid="ac"))
    out += [path(f"M{f(w * 0.5 + dx)},{f(top - 20)} l0,60", stroke=WHITE, sw=8) for dx in (-40, 0, 40)]
    out += [gull(w * 0.25, h * 0.25, 1.4), gull(w * 0.32, h * 0.2, 1.0), gull(w * 0.78, h * 0.16, 1.2)]
    out.append(cloud(w * 0.5, h * 0.95, 2.2))
    return finish(w, h, "".join(out), d)


def into_space(w, h):
    d, b = sky(w, h, "sp", [(0, "#120A2E"), (0.6, "#3A2470"), (1, "#6B4FB0")])
    out = [b, stars(w, h, 110, 4, big=8), planet(w * 0.78, h * 0.22, 90, "#FF8A7A", ring="#FFD23F"),
           planet(w * 0.15, h * 0.6, 46, "#47C6F3"), circle(w * 0.1, h * 0.15, 22, fill="#FFE7A8", sw=6)]
    s, top = stack([2, 4, 1], w * 0.48, h * 1.05, 1.05, uid="sp")
    out.append(s)
    out.append(hero_at("normal", w * 0.48, top + 4, 1.15, mouth="open", arms="wave", eyes="star", uid="sp"))
    out.append(path(f"M{f(w * 0.62)},{f(h * 0.12)} l-150,90", stroke=WHITE, sw=6, opacity=0.8))
    out.append(soft_star(w * 0.62, h * 0.12, 18, fill="#FFFFFF"))
    return finish(w, h, "".join(out), d)


def fever(w, h):
    d = rad_grad("fv", [(0, "#FFF6A8"), (0.4, "#FF8FB1"), (1, "#7A3FC2")], cx=0.5, cy=0.6, r=0.8)
    out = [f'<rect width="{w}" height="{h}" fill="url(#fv)"/>']
    cols = ["#FF4F79", "#FFC905", "#47C6F3", "#7BE0A0", "#8970B2", "#FF8A3D"]
    cx, cy = w * 0.5, h * 0.62
    for k in range(18):
        a = k * math.pi / 9
        out.append(poly([(cx, cy), (cx + 1400 * math.cos(a), cy + 1400 * math.sin(a)),
                         (cx + 1400 * math.cos(a + 0.16), cy + 1400 * math.sin(a + 0.16))], fill=cols[k % 6], opacity=0.35))
    rnd = random.Random(8)
    for i in range(4):
        out.append(cube(i % 4 + 1, w * (0.14 + 0.24 * i), h * (0.35 + 0.12 * (i % 2)), 0.8, mood="happy", mouth="open",
                        tilt=rnd.uniform(-25, 25), uid=f"fv{i}"))
    for _ in range(16):
        out.append(soft_star(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(10, 22), fill="#FFFFFF"))
    out.append(hero_at("guts", cx, h * 0.95, 1.8, mouth="grin", arms="up", eyes="star", uid="fv"))
    out.append(text(w * 0.5, h * 0.2, "FEVER!", 130, fill="#FFD23F", sw=18, weight="900"))
    out.append(text(w * 0.5, h * 0.2, "FEVER!", 130, fill="#FFD23F", weight="900"))
    return finish(w, h, "".join(out), d)


def cubelet_parade(w, h):
    d, b = sky(w, h, "cp", [(0, "#FF9A6B"), (0.45, "#FFC98A"), (1, "#FFE7C2")])
    out = [b, circle(w * 0.5, h * 0.52, 170, fill="#FFE066", opacity=0.9), sea(w, h * 0.55, h * 0.2, col="#F79A8C",
                                                                               deep="#D8708A"),
           sand(w, h * 0.72, h * 0.3)]
    for i, c in enumerate((1, 2, 3, 4)):
        x = w * (0.14 + 0.24 * i)
        s, top = stack([c] * (i + 1), x, h * 0.95, 0.62, uid=f"cp{i}")
        out.append(s)
    out.append(hero_at("normal", w * 0.86, h * 0.95 - 4 * 0.62 * 160 + 4, 0.75, mouth="open", arms="wave", eyes="happy",
                       uid="cp"))
    out += [gull(w * 0.3, h * 0.2, 1.2), gull(w * 0.4, h * 0.16, 0.9)]
    return finish(w, h, "".join(out), d)


def night_picnic(w, h):
    d, b = sky(w, h, "np", [(0, "#160C33"), (0.7, "#4B2D7E"), (1, "#9C8FDD")])
    out = [b, stars(w, h * 0.6, 70, 11), circle(w * 0.78, h * 0.2, 80, fill="#FFE7A8", sw=8),
           circle(w * 0.82, h * 0.17, 70, fill="#2E1A54"),
           path(f"M0,{f(h * 0.7)} Q{f(w * 0.5)},{f(h * 0.58)} {w},{f(h * 0.72)} L{w},{h} L0,{h} Z", fill="#2E9C94", sw=8),
           path(f"M{f(w * 0.2)},{f(h * 0.86)} L{f(w * 0.8)},{f(h * 0.86)} L{f(w * 0.9)},{f(h * 0.98)} L{f(w * 0.1)},{f(h * 0.98)} Z",
                fill="#FF4F79", sw=8),
           path(f"M{f(w * 0.3)},{f(h * 0.86)} L{f(w * 0.22)},{f(h * 0.98)} M{f(w * 0.5)},{f(h * 0.86)} L{f(w * 0.5)},{f(h * 0.98)} "
                f"M{f(w * 0.7)},{f(h * 0.86)} L{f(w * 0.78)},{f(h * 0.98)}", stroke=WHITE, sw=10, opacity=0.7)]
    out.append(cube(3, w * 0.28, h * 0.86, 0.8, mood="happy", mouth="smile", uid="np1"))
    out.append(cube(4, w * 0.72, h * 0.86, 0.8, mood="happy", mouth="open", uid="np2"))
    out.append(hero_at("normal", w * 0.5, h * 0.84, 1.1, mouth="smile", arms="down", eyes="happy", uid="np"))
    out.append(circle(w * 0.5, h * 0.93, 30, fill="#FFD23F", sw=6))
    for k in range(5):
        out.append(soft_star(w * (0.15 + 0.17 * k), h * (0.55 + 0.04 * (k % 2)), 8, fill="#C8FF7A"))
    return finish(w, h, "".join(out), d)


def sleepy_cloud(w, h):
    from gen_main import CLOUD_PUFFS, CLOUD
    d, b = sky(w, h, "sc", [(0, "#9AD7FA"), (1, "#F2FBFF")])
    out = [b, sun(w * 0.1, h * 0.14, 50)]
    body = (puffy(CLOUD_PUFFS, hexc(CLOUD), hexc(shade(CLOUD, 0.09)), sw=8) +
            path("M150,140 Q170,152 190,140", sw=7) + path("M240,140 Q260,152 280,140", sw=7) +
            ellipse(120, 168, 20, 11, fill="#FF9EC0", opacity=0.6) + ellipse(300, 168, 20, 11, fill="#FF9EC0", opacity=0.6) +
            path("M198,178 Q210,190 222,178", sw=6))
    out.append(at(body, w * 0.2, h * 0.1, 1.55))
    for k, (x, y, s) in enumerate(((0.78, 0.22, 60), (0.86, 0.12, 44), (0.92, 0.05, 30))):
        out.append(text(w * x, h * y, "z", s, fill=WHITE, sw=8, weight="900"))
    out.append(sea(w, h * 0.7, h * 0.1))
    out.append(sand(w, h * 0.8, h * 0.22))
    out.append(hero_at("normal", w * 0.35, h * 0.92, 1.0, mouth="open", arms="wave", eyes="open", uid="sc"))
    out.append(hero_at("guts", w * 0.65, h * 0.92, 1.0, mouth="grin", arms="up", eyes="happy", uid="sc2"))
    return finish(w, h, "".join(out), d)


def big_jump(w, h):
    d, b = sky(w, h, "bj", [(0, "#6FC3F4"), (0.7, "#CDEFFF"), (1, "#F6DCA4")])
    out = [b, cloud(w * 0.2, h * 0.12, 1.1), cloud(w * 0.82, h * 0.3, 0.9)]
    s, top = stack([3, 1, 4, 2], w * 0.5, h * 1.0, 1.0, uid="bj")
    out.append(s)
    # The next box slides in from the left while the hero flies over it.
    out.append(cube(1, w * 0.16, top + 10, 1.0, mood="happy", mouth="open", uid="bjn"))
    out += [path(f"M{f(w * 0.16 - 170 - 40 * k)},{f(top - 70 - 40 * k)} l-90,0", stroke=WHITE, sw=10) for k in range(3)]
    out.append(path(f"M{f(w * 0.5)},{f(top - 20)} Q{f(w * 0.5)},{f(top - 420)} {f(w * 0.5)},{f(top - 160)}", stroke=WHITE,
                    sw=8, opacity=0.0))
    out.append(hero_at("normal", w * 0.5, top - 300, 1.25, mouth="open", arms="up", eyes="open", feet="tuck", uid="bj"))
    out += [path(f"M{f(w * 0.5 + dx)},{f(top - 230)} l0,90", stroke=WHITE, sw=9, opacity=0.9) for dx in (-50, 0, 50)]
    return finish(w, h, "".join(out), d)


def starfall(w, h):
    d, b = sky(w, h, "sf", [(0, "#0E0726"), (0.6, "#2B1A5E"), (1, "#5A3E9E")])
    out = [b, stars(w, h, 120, 21, big=4)]
    rnd = random.Random(3)
    for _ in range(6):
        x, y = rnd.uniform(w * 0.3, w), rnd.uniform(0, h * 0.4)
        out.append(path(f"M{f(x)},{f(y)} l-220,130", stroke="#FFF6C8", sw=6, opacity=0.7))
        out.append(soft_star(x, y, 14, fill="#FFFFFF"))
    out.append(path(f"M0,{f(h * 0.85)} Q{f(w * 0.5)},{f(h * 0.74)} {w},{f(h * 0.86)} L{w},{h} L0,{h} Z", fill="#3A2A6A", sw=8))
    s, top = stack([4, 2], w * 0.5, h * 0.92, 0.95, uid="sf")
    out.append(s)
    out.append(hero_at("normal", w * 0.5, top + 4, 1.1, mouth="open", arms="up", eyes="star", uid="sf"))
    out.append(soft_star(w * 0.5, top - 230, 44, fill="#FFE066"))
    out.append(circle(w * 0.5, top - 230, 80, fill="#FFE066", opacity=0.25))
    return finish(w, h, "".join(out), d)


def treasure_puzzle(w, h):
    from gen_box import puzzle_piece
    d, b = sky(w, h, "tp", [(0, "#7FD3F7"), (1, "#E6F7FF")])
    out = [b, cloud(w * 0.8, h * 0.15, 0.9), sea(w, h * 0.5, h * 0.55, phase=3.0),
           ellipse(w * 0.5, h * 0.8, w * 0.36, h * 0.12, fill="#F6DCA4", sw=8)]
    from gen_background import palm
    out.append(palm(w * 0.25, h * 0.8, 1.1))
    out.append(circle(w * 0.58, h * 0.55, 150, fill="#FFF3A8", opacity=0.5))
    out.append(puzzle_piece(w * 0.58, h * 0.58, 200, "#47C6F3", sw=10))
    out.append(ellipse(w * 0.52, h * 0.5, 30, 16, fill=WHITE, opacity=0.7))
    out.append(hero_at("normal", w * 0.4, h * 0.84, 0.95, mouth="open", arms="up", eyes="star", uid="tp"))
    out.append(cube(2, w * 0.76, h * 0.85, 0.75, mood="happy", mouth="open", uid="tp2"))
    for k in range(6):
        a = k * math.pi / 3
        out.append(soft_star(w * 0.58 + 190 * math.cos(a), h * 0.58 + 150 * math.sin(a), 14, fill="#FFFFFF"))
    return finish(w, h, "".join(out), d)


def home_again(w, h):
    d, b = sky(w, h, "ha", [(0, "#5B3E9A"), (0.45, "#F08CA8"), (0.75, "#FFC98A"), (1, "#FFE7C2")])
    out = [b, stars(w, h * 0.3, 40, 17, big=2), circle(w * 0.5, h * 0.6, 150, fill="#FFD23F", opacity=0.95),
           sea(w, h * 0.6, h * 0.15, col="#E88AA0", deep="#B8608A"), sand(w, h * 0.72, h * 0.3)]
    out.append(cube(4, w * 0.22, h * 0.9, 0.85, mood="sleep", mouth="smile", uid="ha1"))
    out.append(cube(1, w * 0.78, h * 0.9, 0.85, mood="sleep", mouth="smile", uid="ha2"))
    out.append(cube(3, w * 0.5, h * 0.96, 1.0, mood="sleep", mouth="smile", uid="ha3"))
    out.append(hero_at("normal", w * 0.5, h * 0.96 - 160, 1.05, mouth="smile", arms="down", eyes="closed", uid="ha"))
    for k, (x, y) in enumerate(((0.6, 0.62), (0.66, 0.57), (0.72, 0.52))):
        out.append(text(w * x, h * y, "z", 34 + 10 * k, fill=WHITE, sw=6, weight="900"))
    out.append(gull(w * 0.2, h * 0.3, 1.1))
    return finish(w, h, "".join(out), d)


# file name, frame, drawing
PICTURES = [
    ("gallery_beachmorning", "Frame_6", beach_morning),
    ("gallery_outatsea", "Frame_9", out_at_sea),
    ("gallery_abovetheclouds", "Frame_12", above_clouds),
    ("gallery_intospace", "Frame_9", into_space),
    ("gallery_fever", "Frame_6", fever),
    ("gallery_cubeletparade", "Frame_12", cubelet_parade),
    ("gallery_nightpicnic", "Frame_9", night_picnic),
    ("gallery_sleepycloud", "Frame_6", sleepy_cloud),
    ("gallery_bigjump", "Frame_12", big_jump),
    ("gallery_starfall", "Frame_9", starfall),
    ("gallery_treasurepuzzle", "Frame_6", treasure_puzzle),
    ("gallery_homeagain", "Frame_12", home_again),
]


def build_set(k):
    """Atlas_Gallery_<k>: pictures 4k−3 … 4k, so that each atlas stays near 2048 × 2048."""
    S = []
    for name, frame, draw in PICTURES[(k - 1) * 4: k * 4]:
        w, h = SIZES[frame]
        S.append(dict(name=name, svg=draw(w, h)))
    return {"name": f"Atlas_Gallery_{k}", "sprites": S, "pot": False}
