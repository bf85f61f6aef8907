"""The gallery's twelve pictures: finished illustrations of the hero and the cubelets at the
beach, at sea, in the sky, in space, in fever and in scenes of the story. Each is drawn at the
shape of its frame (Frame_6 3:2, Frame_9 square, Frame_12 3:4) and at least 1024 px wide.

Each picture shows what its caption says and has the depth of a run's background: a far layer
(horizon, islands, boats, planets), a middle one (sea, hills, cloud decks) and a near one (the
sand or blanket with small finds for a second look). Details are drawn shapes with the house
outline, never speckle or fine gradients: the pictures ship as lossy WebP, where noise costs
bytes and shows nothing."""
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


def cube(col, x, y, s, mood="happy", mouth="open", puzzle=False, tilt=0.0, uid="", lid=1.0, look=None):
    """A cubelet standing with its bottom centre at (x, y); lid 0 opens its eyes (looking at look)."""
    from gen_box import creature
    body = inner(creature(col, puzzle, lid=lid, mood=None if mood == "sleep" else mood,
                          mouth_kind=mouth, look=look, uid=uid))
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
    d = f"M-20,{f(y)} L0,{f(y)} " + " ".join(f"Q{f(x + 40)},{f(y - 16 + 6 * math.sin(phase + x))} {f(x + 80)},{f(y)}"
                                              for x in range(0, w + 80, 80)) + f" L{w + 80},{f(y + h)} L-20,{f(y + h)} Z"
    out = [path(d, fill=col, sw=8), path(f"M0,{f(y + h * 0.45)} L{w},{f(y + h * 0.45)} L{w},{f(y + h)} L0,{f(y + h)} Z",
                                         fill=deep, opacity=0.55)]
    rnd = random.Random(int(y))
    for _ in range(w // 90):
        x0, y0 = rnd.uniform(0, w), rnd.uniform(y + 24, y + h * 0.8)
        out.append(path(f"M{f(x0)},{f(y0)} q18,-10 36,0", stroke=WHITE, sw=5))
    return "".join(out)


def sand(w, y, h):
    return (path(f"M-20,{f(y + 6)} L0,{f(y)} Q{f(w * 0.3)},{f(y - 40)} {f(w * 0.6)},{f(y - 8)} T{w},{f(y - 20)} L{w + 20},{f(y - 22)} "
                 f"L{w + 20},{f(y + h)} L-20,{f(y + h)} Z",
                 fill="#F6DCA4", sw=8) +
            path(f"M0,{f(y + h * 0.5)} Q{f(w * 0.4)},{f(y + h * 0.38)} {w},{f(y + h * 0.52)} L{w},{f(y + h)} L0,{f(y + h)} Z",
                 fill="#EFC987"))


def stars(w, h, n, seed, big=6, shaped=0, y0=0):
    """A night sky's stars: n round points, big sparkles and shaped five-pointed stars. The points
    stay few and round, so the sky reads as drawn rather than as grain."""
    rnd = random.Random(seed)
    out = [circle(rnd.uniform(0, w), y0 + rnd.uniform(0, h), rnd.choice((3, 4, 5)), fill=WHITE,
                  opacity=rnd.choice((0.55, 0.8, 1))) for _ in range(n)]
    out += [soft_star(rnd.uniform(30, w - 30), y0 + rnd.uniform(30, h - 30), rnd.uniform(12, 20), fill="#FFF6C8")
            for _ in range(big)]
    for _ in range(shaped):
        r = rnd.uniform(12, 20)
        out.append(star(rnd.uniform(30, w - 30), y0 + rnd.uniform(30, h - 30), r, r * 0.48,
                        rot=-90 + rnd.uniform(-20, 20), fill=rnd.choice(("#FFE066", "#FFF6C8", "#FFC9E0")), sw=4))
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


# --- scenery shared by the pictures ---------------------------------------------------------


def far_island(x, y, wd, ht, col="#3FB5A8", dark="#2E9C94", palm_at=None, sw=6):
    """A low island on the horizon, its base at y; palm_at (0..1 across) plants a little palm."""
    d = f"M{f(x - wd / 2)},{f(y)} Q{f(x - wd * 0.2)},{f(y - ht * 1.3)} {f(x + wd * 0.05)},{f(y - ht * 0.8)} " \
        f"Q{f(x + wd * 0.3)},{f(y - ht * 1.1)} {f(x + wd / 2)},{f(y)} Z"
    out = []
    if palm_at is not None:
        from gen_background import palm
        px = x - wd / 2 + wd * palm_at
        out.append(palm(px, y - ht * 0.75, ht / 170))
    out += [path(d, fill=col, sw=sw), path(f"M{f(x - wd * 0.42)},{f(y)} Q{f(x)},{f(y - ht * 0.45)} {f(x + wd * 0.42)},{f(y)} Z",
                                           fill=dark), path(d, sw=sw)]
    return "".join(out)


def boat(x, y, s, hull="#FF4F79", sail=WHITE, flag="#FFC905", mirror=False):
    """A little sailing boat, waterline centre at (x, y)."""
    k = -1 if mirror else 1
    out = [path(f"M{f(x - 60 * s)},{f(y - 22 * s)} L{f(x + 60 * s)},{f(y - 22 * s)} Q{f(x + 44 * s)},{f(y + 6 * s)} "
                f"{f(x)},{f(y + 6 * s)} Q{f(x - 44 * s)},{f(y + 6 * s)} {f(x - 60 * s)},{f(y - 22 * s)} Z", fill=hull, sw=6 * s),
           path(f"M{f(x)},{f(y - 22 * s)} L{f(x)},{f(y - 120 * s)}", sw=6 * s),
           poly([(x + k * 6 * s, y - 116 * s), (x + k * 6 * s, y - 32 * s), (x + k * 64 * s, y - 32 * s)], fill=sail, sw=6 * s),
           poly([(x - k * 6 * s, y - 100 * s), (x - k * 6 * s, y - 34 * s), (x - k * 40 * s, y - 34 * s)], fill=sail, sw=6 * s),
           poly([(x, y - 120 * s), (x - k * 30 * s, y - 112 * s), (x, y - 104 * s)], fill=flag, sw=4 * s)]
    return "".join(out)


def steamer(x, y, s, hull="#3D5A8A", funnel="#EA1C43"):
    """A far-off liner: a hull, a white deck with portholes and a funnel breathing a puff."""
    out = [cloud(x + 40 * s, y - 150 * s, 0.35 * s, sw=6 * s),
           rrect(x + 8 * s, y - 120 * s, 34 * s, 60 * s, 6 * s, fill=funnel, sw=6 * s),
           rrect(x - 70 * s, y - 70 * s, 140 * s, 40 * s, 8 * s, fill=WHITE, sw=6 * s),
           path(f"M{f(x - 110 * s)},{f(y - 34 * s)} L{f(x + 110 * s)},{f(y - 34 * s)} L{f(x + 84 * s)},{f(y)} "
                f"L{f(x - 84 * s)},{f(y)} Z", fill=hull, sw=6 * s)]
    out += [circle(x + dx * s, y - 50 * s, 7 * s, fill="#8FD0F7", sw=4 * s) for dx in (-44, -16, 12, 40)]
    return "".join(out)


def crab(x, y, s, col="#FF6B4A", wave=False, sleepy=False, flag=None):
    """A beach crab, feet at y. wave lifts one claw; flag gives it a little flag to hold."""
    dark = hexc(shade(tuple(int(col[i:i + 2], 16) for i in (1, 3, 5)), 0.25))
    out = []
    for side in (-1, 1):
        for k in range(3):
            out.append(path(f"M{f(x + side * (20 + 12 * k) * s)},{f(y - 18 * s)} l{f(side * 16 * s)},{f(16 * s)}", sw=6 * s))
    for side in (-1, 1):
        up = wave and side > 0
        ax, ay = x + side * 46 * s, y - (70 if up else 34) * s
        out.append(path(f"M{f(x + side * 30 * s)},{f(y - 24 * s)} L{f(ax)},{f(ay + 10 * s)}", sw=7 * s))
        out.append(path(f"M{f(ax)},{f(ay + 12 * s)} q{f(side * 20 * s)},{f(-6 * s)} {f(side * 18 * s)},{f(-26 * s)} "
                        f"l{f(-side * 12 * s)},{f(10 * s)} l{f(-side * 2 * s)},{f(-14 * s)} q{f(-side * 14 * s)},{f(6 * s)} "
                        f"{f(-side * 4 * s)},{f(30 * s)} Z", fill=col, sw=5 * s))
        if flag and side < 0:
            out.append(path(f"M{f(ax - 8 * s)},{f(ay)} L{f(ax - 8 * s)},{f(ay - 90 * s)}", sw=5 * s))
            out.append(poly([(ax - 8 * s, ay - 90 * s), (ax + 40 * s, ay - 76 * s), (ax - 8 * s, ay - 62 * s)], fill=flag, sw=5 * s))
    out.append(ellipse(x, y - 24 * s, 40 * s, 24 * s, fill=col, sw=6 * s))
    out.append(ellipse(x, y - 14 * s, 32 * s, 10 * s, fill=dark, opacity=0.5))
    for side in (-1, 1):
        ex, ey = x + side * 13 * s, y - 62 * s
        out.append(path(f"M{f(x + side * 10 * s)},{f(y - 44 * s)} L{f(ex)},{f(ey)}", sw=5 * s))
        if sleepy:
            out.append(circle(ex, ey, 9 * s, fill=col, sw=4 * s) + path(f"M{f(ex - 6 * s)},{f(ey)} q{f(6 * s)},{f(5 * s)} {f(12 * s)},0",
                                                                          sw=3.5 * s))
        else:
            out.append(circle(ex, ey, 9 * s, fill=WHITE, sw=4 * s) + circle(ex + 1.5 * s, ey + 1 * s, 4.5 * s, fill=OUTLINE))
    out.append(path(f"M{f(x - 9 * s)},{f(y - 28 * s)} Q{f(x)},{f(y - 20 * s)} {f(x + 9 * s)},{f(y - 28 * s)}", sw=4 * s))
    return "".join(out)


def shell(x, y, s, col="#FFD9E6"):
    return (path(f"M{f(x - 20 * s)},{f(y)} Q{f(x - 22 * s)},{f(y - 30 * s)} {f(x)},{f(y - 32 * s)} Q{f(x + 22 * s)},{f(y - 30 * s)} "
                 f"{f(x + 20 * s)},{f(y)} Z", fill=col, sw=5 * s) +
            path(f"M{f(x - 8 * s)},{f(y - 2 * s)} L{f(x - 4 * s)},{f(y - 26 * s)} M{f(x + 8 * s)},{f(y - 2 * s)} "
                 f"L{f(x + 4 * s)},{f(y - 26 * s)}", sw=3 * s))


def fish(x, y, s, col="#FF8A3D", flip=False, tilt=0.0):
    k = -1 if flip else 1
    body = (path(f"M{f(-30)},0 q30,-24 60,0 q-30,24 -60,0 z M{f(-28)},0 l-20,-14 l0,28 z", fill=col, sw=5) +
            circle(16, -3, 4, fill=OUTLINE))
    return group(body, transform=f"translate({f(x)} {f(y)}) rotate({f(tilt)}) scale({f(k * s)} {f(s)})")


def glints(x, y, wd, n, col=WHITE, opacity=0.6, gap=20):
    """A sun's or moon's road on the water: short strokes narrowing towards the viewer's side."""
    out = []
    for i in range(n):
        hw = wd * (1 - i / (n + 1.5)) / 2
        off = (i % 2) * hw * 0.3
        out.append(path(f"M{f(x - hw + off)},{f(y + i * gap)} L{f(x + hw * 0.6 + off)},{f(y + i * gap)}", stroke=col,
                        sw=8 - i * 0.6, opacity=opacity))
    return "".join(out)


def face(x, y, r, wink=False, sleep=False, mouth_kind="smile", blush=True):
    """Eyes, mouth and cheeks for a planet, the moon or a star; r is the face's scale."""
    out = []
    for side in (-1, 1):
        ex, ey = x + side * r * 0.36, y - r * 0.1
        if sleep or (wink and side > 0):
            out.append(path(f"M{f(ex - r * 0.14)},{f(ey)} Q{f(ex)},{f(ey - r * 0.16 * (1 if wink and not sleep else -1))} "
                            f"{f(ex + r * 0.14)},{f(ey)}", sw=max(4, r * 0.07)))
        else:
            out.append(eye(ex, ey, r * 0.15, r * 0.18, look=(0.2, 0.1), sw=max(4, r * 0.06)))
    if mouth_kind == "smile":
        out.append(path(f"M{f(x - r * 0.2)},{f(y + r * 0.2)} Q{f(x)},{f(y + r * 0.42)} {f(x + r * 0.2)},{f(y + r * 0.2)}",
                        sw=max(4, r * 0.07)))
    elif mouth_kind == "open":
        out.append(path(f"M{f(x - r * 0.18)},{f(y + r * 0.18)} Q{f(x)},{f(y + r * 0.22)} {f(x + r * 0.18)},{f(y + r * 0.18)} "
                        f"Q{f(x)},{f(y + r * 0.5)} {f(x - r * 0.18)},{f(y + r * 0.18)} Z", fill="#6B1F3A", sw=max(4, r * 0.06)))
    if blush:
        out += [ellipse(x + side * r * 0.58, y + r * 0.18, r * 0.14, r * 0.08, fill="#FF6F91", opacity=0.55) for side in (-1, 1)]
    return "".join(out)


def face_star(x, y, r, col="#FFE066", rot_deg=-90, **kw):
    return star(x, y, r, r * 0.52, rot=rot_deg, fill=col, sw=max(5, r * 0.1)) + face(x, y + r * 0.1, r * 0.62, **kw)


def crescent(x, y, r, dx, dy, r2, **kw):
    """The part of the circle (x, y, r) that the circle (x + dx, y + dy, r2) leaves uncovered."""
    d = math.hypot(dx, dy)
    a = (r * r - r2 * r2 + d * d) / (2 * d)
    hh = math.sqrt(max(0.0, r * r - a * a))
    ux, uy = dx / d, dy / d
    mx, my = x + ux * a, y + uy * a
    p1 = (mx - uy * hh, my + ux * hh)
    p2 = (mx + uy * hh, my - ux * hh)
    return path(f"M{f(p1[0])},{f(p1[1])} A{f(r)},{f(r)} 0 1 1 {f(p2[0])},{f(p2[1])} A{f(r2)},{f(r2)} 0 0 0 {f(p1[0])},{f(p1[1])} Z",
                **kw)


def firefly(x, y, s=1.0):
    return (circle(x, y, 22 * s, fill="#E8FF9A", opacity=0.22) + circle(x, y, 7 * s, fill="#E8FF9A", sw=3) +
            ellipse(x - 7 * s, y - 8 * s, 7 * s, 4 * s, fill=WHITE, opacity=0.7) +
            ellipse(x + 7 * s, y - 8 * s, 7 * s, 4 * s, fill=WHITE, opacity=0.7))


def footprints(x0, y0, x1, y1, n, s=1.0):
    out = []
    for i in range(n):
        t = i / max(1, n - 1)
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        sc = s * (0.6 + 0.4 * t)
        out.append(ellipse(x + (10 if i % 2 else -10) * sc, y, 12 * sc, 6 * sc, fill="#D9B274", opacity=0.8))
    return "".join(out)


def bucket(x, y, s, col="#47C6F3"):
    return (path(f"M{f(x - 34 * s)},{f(y - 60 * s)} L{f(x + 34 * s)},{f(y - 60 * s)} L{f(x + 26 * s)},{f(y)} L{f(x - 26 * s)},{f(y)} Z",
                 fill=col, sw=6 * s) +
            path(f"M{f(x - 30 * s)},{f(y - 60 * s)} Q{f(x)},{f(y - 110 * s)} {f(x + 30 * s)},{f(y - 60 * s)}", sw=5 * s) +
            rrect(x - 34 * s, y - 64 * s, 68 * s, 12 * s, 6 * s, fill=hexc(light((71, 198, 243), 0.3)) if col == "#47C6F3" else col,
                  sw=5 * s))


def spade(x, y, s, tilt=20, col="#FFC905"):
    body = (path("M0,0 L0,-80", sw=14) + path("M0,0 L0,-80", stroke="#B07A4A", sw=6) +
            path("M-22,-2 L22,-2 L14,34 Q0,44 -14,34 Z", fill=col, sw=6))
    return group(body, transform=f"translate({f(x)} {f(y)}) rotate({f(tilt)}) scale({f(s)})")


def sandcastle(x, y, s):
    from gen_main import sandcastle as castle
    return at(at(inner(castle()), -130, -222), x, y, s)


def sleepy_puff(x, y, s, awake=False):
    """The big dozing cloud of the main screen, a little one of the sky's own."""
    from gen_main import CLOUD_PUFFS, CLOUD
    lids = (path("M150,140 Q170,152 190,140", sw=7) + path("M240,140 Q260,152 280,140", sw=7)) if not awake else (
        eye(170, 138, 16, 20, look=(0.3, 0.2), sw=6) + eye(260, 138, 16, 20, look=(0.3, 0.2), sw=6))
    body = (puffy(CLOUD_PUFFS, hexc(CLOUD), hexc(shade(CLOUD, 0.09)), sw=8) + lids +
            ellipse(120, 168, 20, 11, fill="#FF9EC0", opacity=0.6) + ellipse(300, 168, 20, 11, fill="#FF9EC0", opacity=0.6) +
            path("M198,178 Q210,190 222,178", sw=6))
    return at(body, x, y, s)


def balloon(x, y, s, col="#FF4F79", stripe="#FFC905", rider=3):
    """A hot-air balloon whose basket is a cubelet; (x, y) is the basket's bottom."""
    top = y - 360 * s
    env = (f"M{f(x)},{f(top + 250 * s)} C{f(x - 170 * s)},{f(top + 130 * s)} {f(x - 130 * s)},{f(top - 20 * s)} {f(x)},{f(top)} "
           f"C{f(x + 130 * s)},{f(top - 20 * s)} {f(x + 170 * s)},{f(top + 130 * s)} {f(x)},{f(top + 250 * s)} Z")
    cid = f"bl{int(x)}{int(y)}"
    out = [path(f"M{f(x - 40 * s)},{f(top + 228 * s)} L{f(x - 40 * s)},{f(y - 120 * s)} M{f(x + 40 * s)},{f(top + 228 * s)} "
                f"L{f(x + 40 * s)},{f(y - 120 * s)}", sw=5 * s),
           path(env, fill=col, sw=7 * s), clip_path(cid, path(env)),
           group(path(f"M{f(x - 40 * s)},{f(top - 20 * s)} Q{f(x - 70 * s)},{f(top + 130 * s)} {f(x - 12 * s)},{f(top + 260 * s)} "
                      f"L{f(x + 12 * s)},{f(top + 260 * s)} Q{f(x + 70 * s)},{f(top + 130 * s)} {f(x + 40 * s)},{f(top - 20 * s)} Z",
                      fill=stripe), clip=cid),
           path(env, sw=7 * s), ellipse(x - 60 * s, top + 70 * s, 20 * s, 36 * s, fill=WHITE, opacity=0.45),
           cube(rider, x, y, 0.5 * s, mood="happy", mouth="open", uid=cid)]
    return "".join(out)


def vee(x, y, s, n=5):
    """A flock flying in a V, the leader at (x, y)."""
    return "".join(gull(x - abs(i) * 42 * s, y + abs(i) * 26 * s * (1 if i > 0 else 0.8) + (i < 0) * -12 * s, s * 0.8)
                   for i in range(-(n // 2), n // 2 + 1))


def ridge(w, y, amp, fill, phase=0.0, sw=8, h=None, dark=None):
    """Rolling ground from y down to the bottom."""
    h = h or 4000
    d = f"M-20,{f(y)} L0,{f(y)} " + " ".join(f"Q{f(x + 120)},{f(y - amp * math.sin(phase + x / 170))} {f(x + 240)},{f(y)}"
                                             for x in range(0, w + 240, 240)) + f" L{w + 240},{f(y + h)} L-20,{f(y + h)} Z"
    out = path(d, fill=fill, sw=sw)
    if dark:
        out += path(f"M0,{f(y + 60)} Q{f(w / 2)},{f(y + 30)} {w},{f(y + 70)} L{w},{f(y + h)} L0,{f(y + h)} Z", fill=dark, opacity=0.6)
    return out


def cloud_deck(w, y, r, fill, shade_fill, seed, sw=7):
    """A sea of cloud seen from above: a row of puffs whose bodies run off the bottom."""
    rnd = random.Random(seed)
    puffs, x = [], -r
    while x < w + r:
        rr = r * rnd.uniform(0.7, 1.15)
        puffs.append((x, y + rnd.uniform(-0.25, 0.25) * r, rr))
        x += rr * 1.5
    body = puffy(puffs, fill, None, sw=sw, highlight=False)
    body += f'<rect x="-10" y="{f(y)}" width="{w + 20}" height="4000" fill="{fill}"/>'
    body += f'<rect x="-10" y="{f(y + r * 0.9)}" width="{w + 20}" height="4000" fill="{shade_fill}"/>'
    body += "".join(ellipse(px - pr * 0.3, py - pr * 0.55, pr * 0.3, pr * 0.12, fill=WHITE, opacity=0.7) for px, py, pr in puffs[1::2])
    return body


def pine(x, y, s, col="#1F5E5C"):
    return (poly([(x, y - 150 * s), (x + 46 * s, y - 60 * s), (x + 24 * s, y - 60 * s), (x + 58 * s, y), (x - 58 * s, y),
                  (x - 24 * s, y - 60 * s), (x - 46 * s, y - 60 * s)], fill=col, sw=6 * s) +
            rrect(x - 8 * s, y - 2 * s, 16 * s, 22 * s, 3 * s, fill="#6B4A3A", sw=5 * s))


def comet(x, y, s, ang=150, col="#FFF6C8"):
    a = math.radians(ang)
    tx, ty = x + math.cos(a) * 200 * s, y + math.sin(a) * 200 * s
    nx, ny = -math.sin(a) * 12 * s, math.cos(a) * 12 * s
    return (path(f"M{f(x + nx)},{f(y + ny)} L{f(tx)},{f(ty)} L{f(x - nx)},{f(y - ny)} Z", fill=col, opacity=0.55) +
            star(x, y, 20 * s, 9 * s, fill="#FFE066", sw=5 * s))


# --- the twelve -----------------------------------------------------------------------------


def beach_morning(w, h):
    # Far: the morning sun, a liner and an island on the horizon; middle: the sea with the sun's
    # road; near: the sand with the day's first tower, the castle it outgrew and a crab watching.
    d, b = sky(w, h, "bm", [(0, "#8FD0F7"), (0.6, "#DDF4FF"), (1, "#FFF3D6")])
    hz = h * 0.52
    out = [b, sun(w * 0.82, h * 0.2, 70), cloud(w * 0.2, h * 0.16, 1.1), cloud(w * 0.55, h * 0.1, 0.7),
           cloud(w * 0.38, h * 0.34, 0.45, fill="#F4FAFF", shade_fill="#E4EEFA", sw=6),
           far_island(w * 0.14, hz - 10, 260, 50, palm_at=0.62), steamer(w * 0.44, hz - 8, 0.42),
           sea(w, hz, h * 0.2), glints(w * 0.82, hz + 26, 150, 4), boat(w * 0.95, hz + 30, 0.45, hull="#FFC905", flag="#EA1C43"),
           sand(w, h * 0.7, h * 0.32),
           footprints(w * 0.5, h * 1.0, w * 0.56, h * 0.91, 4), sandcastle(w * 0.88, h * 0.9, 0.7),
           bucket(w * 0.75, h * 0.94, 0.7), spade(w * 0.8, h * 0.94, 0.7, tilt=28)]
    s, top = stack([1, 2, 3], w * 0.62, h * 0.9, 0.95, uid="bm")
    out.append(ellipse(w * 0.62, h * 0.9, 130, 20, fill=OUTLINE, opacity=0.15))
    out.append(s)
    out.append(hero_at("normal", w * 0.62, top + 4, 1.05, mouth="open", arms="wave", eyes="happy", uid="bm"))
    out.append(cube(4, w * 0.25, h * 0.93, 0.85, mood="happy", mouth="open", tilt=-8, uid="bm4"))
    out.append(crab(w * 0.42, h * 0.88, 0.8, wave=True))
    out.append(star(w * 0.1, h * 0.86, 26, 11, fill="#FF8A7A", sw=6))
    out.append(shell(w * 0.47, h * 0.97, 1.0))
    out += [gull(w * 0.4, h * 0.3, 1.2), gull(w * 0.47, h * 0.26, 0.9), gull(w * 0.7, h * 0.08, 0.7)]
    return finish(w, h, "".join(out), d)


def out_at_sea(w, h):
    # The raft rides the middle swell, a bow wave and spray ahead of it, with a lighthouse and a
    # second boat far behind and fish jumping in the near waves.
    d, b = sky(w, h, "os", [(0, "#5EB8F0"), (0.55, "#BFE9FF"), (1, "#BFE9FF")])
    hz = h * 0.48
    out = [b, cloud(w * 0.75, h * 0.14, 1.0), cloud(w * 0.18, h * 0.25, 0.8), cloud(w * 0.5, h * 0.33, 0.4, sw=6),
           far_island(w * 0.12, hz + 4, 230, 70, palm_at=0.3),
           rrect(w * 0.16, hz - 150, 26, 100, 6, fill=WHITE, sw=6), rrect(w * 0.16, hz - 120, 26, 20, 0, fill="#EA1C43"),
           poly([(w * 0.16 - 6, hz - 150), (w * 0.16 + 13, hz - 176), (w * 0.16 + 32, hz - 150)], fill="#EA1C43", sw=6),
           path(f"M{f(w * 0.16 + 30)},{f(hz - 160)} l80,-16 l0,32 z", fill="#FFF6A8", opacity=0.55),
           boat(w * 0.88, hz + 6, 0.4, hull="#8970B2"),
           sea(w, hz, h * 0.55, phase=1.0)]
    # A raft of two cubelets with a sail, the hero at the helm.
    out.append(path(f"M{f(w * 0.3)},{f(h * 0.72)} Q{f(w * 0.12)},{f(h * 0.7)} {f(w * 0.02)},{f(h * 0.74)}", stroke=WHITE, sw=10,
                    opacity=0.8))
    out.append(path(f"M{f(w * 0.32)},{f(h * 0.76)} Q{f(w * 0.16)},{f(h * 0.77)} {f(w * 0.06)},{f(h * 0.8)}", stroke=WHITE, sw=8,
                    opacity=0.6))
    out.append(cube(2, w * 0.42, h * 0.72, 1.1, mood="happy", mouth="open", tilt=-4, uid="os1"))
    out.append(cube(3, w * 0.64, h * 0.73, 1.1, mood="happy", mouth="smile", tilt=3, uid="os2"))
    out.append(path(f"M{f(w * 0.53)},{f(h * 0.55)} L{f(w * 0.53)},{f(h * 0.2)}", stroke=OUTLINE, sw=12))
    out.append(path(f"M{f(w * 0.54)},{f(h * 0.22)} Q{f(w * 0.72)},{f(h * 0.32)} {f(w * 0.54)},{f(h * 0.5)} Z",
                    fill="#FF4F79", sw=8))
    out.append(path(f"M{f(w * 0.58)},{f(h * 0.3)} Q{f(w * 0.64)},{f(h * 0.36)} {f(w * 0.58)},{f(h * 0.43)}", stroke=WHITE, sw=6,
                    opacity=0.6))
    out.append(poly([(w * 0.53, h * 0.2), (w * 0.47, h * 0.215), (w * 0.53, h * 0.23)], fill="#FFC905", sw=5))
    out.append(gull(w * 0.53, h * 0.185, 0.7))
    out.append(hero_at("normal", w * 0.44, h * 0.55, 1.1, mouth="grin", arms="up", eyes="happy", uid="os"))
    # spray off the bow
    for k, (dx, dy, r) in enumerate(((0.82, 0.69, 16), (0.86, 0.65, 11), (0.88, 0.71, 9), (0.8, 0.63, 8))):
        out.append(circle(w * dx, h * dy, r, fill=WHITE, sw=5))
    out.append(path(f"M{f(w * 0.76)},{f(h * 0.74)} Q{f(w * 0.86)},{f(h * 0.66)} {f(w * 0.92)},{f(h * 0.76)}", stroke=WHITE, sw=10))
    out.append(sea(w, h * 0.78, h * 0.3, col="#1FB3B4", deep="#0F8A90", phase=2.0))
    out.append(fish(w * 0.15, h * 0.86, 1.0, tilt=-10))
    out.append(fish(w * 0.85, h * 0.9, 1.0, col="#FFC905", flip=True))
    out.append(fish(w * 0.3, h * 0.79, 0.8, col="#FF4F79", tilt=-40))
    out.append(path(f"M{f(w * 0.27)},{f(h * 0.8)} q-6,-16 4,-26 M{f(w * 0.35)},{f(h * 0.82)} q10,-10 6,-24", stroke=WHITE, sw=5))
    out += [gull(w * 0.3, h * 0.12, 1.3), gull(w * 0.36, h * 0.16, 1.0)]
    return finish(w, h, "".join(out), d)


def above_clouds(w, h):
    # The higher, the deeper the blue: the first stars show at the top. Three cloud decks give
    # the depth; a balloon, an aeroplane's trail and the dozing cloud share the sky.
    d, b = sky(w, h, "ac", [(0, "#1E4FA8"), (0.35, "#3C8FE0"), (0.7, "#86CCF6"), (1, "#D8F1FF")])
    out = [b, stars(w, h * 0.18, 10, 5, big=3, shaped=3), sun(w * 0.2, h * 0.14, 60, rays=False),
           path(f"M{f(w * 0.3)},{f(h * 0.128)} L{f(w * 0.48)},{f(h * 0.108)}", stroke=WHITE, sw=10, opacity=0.55),
           group(path("M-30,0 L30,0 L40,-6 L30,8 L-30,8 Z M-4,0 L-14,-22 L6,0 Z M-4,8 L-14,24 L6,8 Z", fill=WHITE, sw=4),
                 transform=f"translate({f(w * 0.52)} {f(h * 0.105)}) rotate(-8) scale(1.1)")]
    # the far deck: a flat sea of pale cloud
    out.append(cloud_deck(w, h * 0.6, 46, "#DCEBFA", "#CADDF2", 1, sw=6))
    out.append(balloon(w * 0.82, h * 0.5, 0.55))
    for x, y, s in ((0.85, 0.28, 0.8), (0.12, 0.42, 0.9)):
        out.append(cloud(w * x, h * y, s, fill="#F6FBFF"))
    out.append(cloud_deck(w, h * 0.72, 80, "#F6FBFF", "#E4EEFA", 2))
    out.append(sleepy_puff(w * 0.02, h * 0.52, 0.62))
    out.append(text(w * 0.3, h * 0.52, "z", 40, fill=WHITE, sw=7, weight="900"))
    s, top = stack([4, 1, 2, 3, 1], w * 0.5, h * 1.02, 1.0, uid="ac")
    out.append(s)
    out.append(hero_at("normal", w * 0.5, top - 120, 1.15, mouth="open", arms="up", eyes="happy", feet="tuck", uid="ac"))
    out += [path(f"M{f(w * 0.5 + dx)},{f(top - 20)} l0,60", stroke=WHITE, sw=8) for dx in (-40, 0, 40)]
    out += [vee(w * 0.28, h * 0.24, 1.1), gull(w * 0.78, h * 0.16, 1.2)]
    # the near deck the tower has just broken through
    for x, y, s in ((0.1, 0.88, 1.8), (0.88, 0.9, 1.7), (0.5, 0.97, 2.4)):
        out.append(cloud(w * x, h * y, s))
    return finish(w, h, "".join(out), d)


def into_space(w, h):
    # The hero waves; the ringed planet winks. Behind: a swirl of a galaxy, the story's striped
    # planet far away, a satellite and a comet; below, the curve of home the tower rose from.
    d, b = sky(w, h, "sp", [(0, "#120A2E"), (0.6, "#3A2470"), (1, "#6B4FB0")])
    out = [b, stars(w, h * 0.8, 34, 4, big=6, shaped=6)]
    gx, gy = w * 0.2, h * 0.2
    arms = "".join(path("M0,0 q50,-34 96,-6 q-30,-20 -60,-6", stroke="#C9B8FF", sw=8, opacity=0.55, extra=f' transform="rotate({a})"')
                   for a in (0, 180))
    out.append(group(ellipse(0, 0, 90, 34, fill="#8A6FD0", opacity=0.35) + arms, transform=f"translate({f(gx)} {f(gy)}) rotate(-24)"))
    out.append(circle(gx, gy, 12, fill="#FFF6C8"))
    out.append(group(circle(0, 0, 50, fill="#F59A5A", sw=6) + path("M-48,-12 Q0,-24 48,-12 M-44,18 Q0,6 44,18", stroke="#C9533A",
                                                                    sw=9, opacity=0.8),
                     transform=f"translate({f(w * 0.1)} {f(h * 0.5)})"))
    # satellite
    out.append(group(rrect(-18, -14, 36, 28, 6, fill="#DADFEA", sw=5) + rrect(-66, -10, 40, 20, 2, fill="#47C6F3", sw=5) +
                     rrect(26, -10, 40, 20, 2, fill="#47C6F3", sw=5) + path("M0,-14 L0,-34", sw=5) + circle(0, -38, 6, fill="#EA1C43", sw=4),
                     transform=f"translate({f(w * 0.2)} {f(h * 0.72)}) rotate(-20)"))
    out.append(comet(w * 0.6, h * 0.1, 1.0))
    px, py, pr = w * 0.76, h * 0.3, 110
    out.append(planet(px, py, pr, "#FF8A7A", ring="#FFD23F"))
    out.append(face(px, py - 6, pr, wink=True, mouth_kind="open"))
    hx, hy = px + pr * 0.78, py - pr * 0.62
    out.append(path(f"M{f(hx)},{f(hy)} c-8,-16 -30,-8 -22,10 c4,8 14,14 22,22 c8,-8 18,-14 22,-22 c8,-18 -14,-26 -22,-10 z",
                    fill="#FF6F91", sw=5))
    out.append(soft_star(px + pr * 0.36, py - pr * 0.5, 20, fill="#FFFFFF"))
    # home below: the blue rim of the world with the top of the tower's beach
    out.append(path(f"M{-40},{f(h * 1.04)} Q{f(w / 2)},{f(h * 0.8)} {w + 40},{f(h * 1.04)} Z", fill="#47C6F3", sw=8))
    out.append(path(f"M{f(w * 0.1)},{f(h * 0.97)} Q{f(w / 2)},{f(h * 0.83)} {f(w * 0.9)},{f(h * 0.97)}", stroke="#B8ECFF", sw=16,
                    opacity=0.7))
    s, top = stack([2, 4, 1], w * 0.48, h * 1.05, 1.05, uid="sp")
    out.append(s)
    out.append(hero_at("normal", w * 0.48, top + 4, 1.15, mouth="open", arms="wave", eyes="star", uid="sp"))
    out += [path(f"M{f(w * 0.48 + 60 + 18 * k)},{f(top - 170 - 10 * k)} q16,12 6,30", stroke=WHITE, sw=6, opacity=0.8) for k in range(2)]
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
    # the rainbow the perfects paint, arching over the whole world
    for k, c in enumerate(("#FF4F79", "#FF8A3D", "#FFC905", "#7BE0A0", "#47C6F3", "#8970B2")):
        r = 560 - 34 * k
        out.append(path(f"M{f(cx - r)},{f(h * 1.02)} A{r},{r * 0.9} 0 0 1 {f(cx + r)},{f(h * 1.02)}", stroke=c, sw=36, opacity=0.85))
    for rx, ry in ((578, 522), (372, 333)):  # the bands' outer and inner edges
        out.append(path(f"M{f(cx - rx)},{f(h * 1.02)} A{rx},{ry} 0 0 1 {f(cx + rx)},{f(h * 1.02)}", sw=7))
    out.append(cloud(cx - 520, h * 0.98, 1.3))
    out.append(cloud(cx + 520, h * 0.98, 1.3))
    rnd = random.Random(8)
    for i in range(4):
        out.append(cube(i % 4 + 1, w * (0.14 + 0.24 * i), h * (0.35 + 0.12 * (i % 2)), 0.8, mood="happy", mouth="open",
                        tilt=rnd.uniform(-25, 25), uid=f"fv{i}"))
    for _ in range(16):
        out.append(soft_star(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(10, 22), fill="#FFFFFF"))
    from gen_main import coin
    for k, (x, y, s) in enumerate(((0.07, 0.62, 0.6), (0.93, 0.6, 0.55), (0.3, 0.75, 0.45), (0.72, 0.78, 0.5))):
        out.append(at(at(inner(coin(k % 2, 6)), -45, -45), w * x, h * y, s))
    out.append(hero_at("guts", cx, h * 0.95, 1.8, mouth="grin", arms="up", eyes="star", uid="fv"))
    out.append(text(w * 0.5, h * 0.2, "FEVER!", 130, fill="#FFD23F", sw=18, weight="900"))
    out.append(text(w * 0.5, h * 0.2, "FEVER!", 130, fill="#FFD23F", weight="900"))
    return finish(w, h, "".join(out), d)


def cubelet_parade(w, h):
    # A race at sunset: four stacks by height, a crab with the flag for referee, a sailing boat
    # and a far island against the setting sun, whose road lies on the sea.
    d, b = sky(w, h, "cp", [(0, "#8A5AB8"), (0.2, "#FF9A6B"), (0.45, "#FFC98A"), (1, "#FFE7C2")])
    hz = h * 0.55
    out = [b, stars(w, h * 0.1, 6, 6, big=2), cloud(w * 0.2, h * 0.12, 0.9, fill="#FFD1B8", shade_fill="#F6A98E"),
           cloud(w * 0.78, h * 0.22, 0.7, fill="#FFD1B8", shade_fill="#F6A98E"),
           circle(w * 0.5, h * 0.52, 170, fill="#FFE066", opacity=0.9),
           far_island(w * 0.16, hz - 4, 260, 60, col="#C7708E", dark="#A85A7E", palm_at=0.6),
           boat(w * 0.8, hz + 2, 0.5, hull="#6B3F8A", sail="#FFE7C2", flag="#EA1C43"),
           sea(w, hz, h * 0.2, col="#F79A8C", deep="#D8708A"), glints(w * 0.5, hz + 30, 260, 6, col="#FFE066", opacity=0.8),
           sand(w, h * 0.72, h * 0.3),
           path(f"M{f(w * 0.03)},{f(h * 0.955)} L{f(w * 0.97)},{f(h * 0.955)}", stroke=WHITE, sw=8, opacity=0.6),
           path(f"M{f(w * 0.07)},{f(h * 0.78 - 112)} Q{f(w * 0.12)},{f(h * 0.5)} {f(w * 0.32)},{f(h * 0.36)}", stroke=OUTLINE, sw=3),
           group(poly([(0, -60), (40, 0), (0, 70), (-40, 0)], fill="#47C6F3", sw=6) + poly([(0, -60), (40, 0), (-40, 0)], fill="#FF4F79") +
                 poly([(0, -60), (40, 0), (0, 70), (-40, 0)], sw=6) + path("M0,70 q-20,30 0,50 q20,20 0,50", sw=4) +
                 poly([(-10, 112), (10, 112), (0, 124)], fill="#FFC905", sw=3),
                 transform=f"translate({f(w * 0.32)} {f(h * 0.36)}) rotate(20)"),
           sandcastle(w * 0.07, h * 0.78, 0.55), shell(w * 0.62, h * 0.99, 1.0), star(w * 0.36, h * 0.985, 22, 10, fill="#FF8A7A", sw=5)]
    for i, c in enumerate((1, 2, 3, 4)):
        x = w * (0.14 + 0.24 * i)
        out.append(ellipse(x, h * 0.95, 100, 14, fill=OUTLINE, opacity=0.15))
        s, top = stack([c] * (i + 1), x, h * 0.95, 0.62, uid=f"cp{i}")
        out.append(s)
    out.append(hero_at("normal", w * 0.86, h * 0.95 - 4 * 0.62 * 160 + 4, 0.75, mouth="open", arms="wave", eyes="happy",
                       uid="cp"))
    out.append(hero_at("guts", w * 0.14, h * 0.95 - 0.62 * 160 + 4, 0.7, mouth="yell", arms="up", eyes="open", uid="cp2"))
    out.append(crab(w * 0.5, h * 0.985, 0.9, flag="#FFFFFF"))
    out.append(soft_star(w * 0.86, h * 0.95 - 4 * 0.62 * 160 - 150, 18, fill=WHITE))
    out += [gull(w * 0.3, h * 0.2, 1.2), gull(w * 0.4, h * 0.16, 0.9), vee(w * 0.72, h * 0.34, 0.6, n=3)]
    return finish(w, h, "".join(out), d)


def night_picnic(w, h):
    # Far: the crescent moon (asleep on its back), pine hills and a pond holding its reflection;
    # near: the blanket with a basket, a sandwich and a mug of cocoa, fireflies all round.
    d, b = sky(w, h, "np", [(0, "#160C33"), (0.7, "#4B2D7E"), (1, "#9C8FDD")])
    mx, my = w * 0.78, h * 0.2
    out = [b, stars(w, h * 0.55, 24, 11, big=4, shaped=5), comet(w * 0.3, h * 0.1, 0.7, ang=160),
           circle(mx, my, 110, fill="#FFE7A8", opacity=0.12), crescent(mx, my, 80, 41, -31, 70, fill="#FFE7A8", sw=8),
           path(f"M{f(mx - 60)},{f(my + 4)} q10,8 20,0", sw=5), ellipse(mx - 44, my + 26, 10, 6, fill="#FF9EC0", opacity=0.6),
           text(mx + 70, my + 80, "z", 34, fill="#FFE7A8", sw=6, weight="900"),
           ridge(w, h * 0.6, 30, "#2A1E5C", phase=1.0, sw=6)]
    out += [pine(w * x, h * 0.62, s, col="#1E3F5A") for x, s in ((0.06, 0.8), (0.14, 1.0), (0.86, 0.9), (0.94, 0.7))]
    out.append(path(f"M-20,{f(h * 0.7)} Q{f(w * 0.5)},{f(h * 0.58)} {w + 20},{f(h * 0.72)} L{w + 20},{h + 20} L-20,{h + 20} Z", fill="#2E9C94", sw=8))
    out.append(ellipse(w * 0.89, h * 0.74, 90, 20, fill="#3A2E7A", sw=6))
    out.append(crescent(w * 0.89 + 10, h * 0.74 + 2, 13, 7, 5, 11, fill="#FFE7A8", opacity=0.8))
    out.append(path(f"M{f(w * 0.2)},{f(h * 0.86)} L{f(w * 0.8)},{f(h * 0.86)} L{f(w * 0.9)},{f(h * 0.98)} L{f(w * 0.1)},{f(h * 0.98)} Z",
                    fill="#FF4F79", sw=8))
    out.append(path(f"M{f(w * 0.3)},{f(h * 0.86)} L{f(w * 0.22)},{f(h * 0.98)} M{f(w * 0.5)},{f(h * 0.86)} L{f(w * 0.5)},{f(h * 0.98)} "
                    f"M{f(w * 0.7)},{f(h * 0.86)} L{f(w * 0.78)},{f(h * 0.98)} M{f(w * 0.16)},{f(h * 0.92)} L{f(w * 0.84)},{f(h * 0.92)}",
                    stroke=WHITE, sw=10, opacity=0.7))
    # the basket, lid up
    bx, by = w * 0.12, h * 0.9
    out.append(path(f"M{f(bx - 40)},{f(by - 50)} Q{f(bx)},{f(by - 120)} {f(bx + 40)},{f(by - 50)}", sw=10))
    out.append(path(f"M{f(bx - 40)},{f(by - 50)} Q{f(bx)},{f(by - 120)} {f(bx + 40)},{f(by - 50)}", stroke="#C98B4A", sw=4))
    out.append(rrect(bx - 56, by - 56, 112, 70, 12, fill="#C98B4A", sw=6))
    out.append(path(f"M{f(bx - 50)},{f(by - 34)} L{f(bx + 50)},{f(by - 34)} M{f(bx - 50)},{f(by - 12)} L{f(bx + 50)},{f(by - 12)}",
                    stroke="#9A6534", sw=5))
    out.append(poly([(w * 0.38, h * 0.93), (w * 0.44, h * 0.93), (w * 0.41, h * 0.895)], fill="#FFE7A8", sw=5))
    out.append(path(f"M{f(w * 0.382)},{f(h * 0.925)} L{f(w * 0.438)},{f(h * 0.925)}", stroke="#7BD65A", sw=5))
    out.append(rrect(w * 0.58, h * 0.9, 34, 36, 8, fill="#47C6F3", sw=5))
    out.append(path(f"M{f(w * 0.58 + 34)},{f(h * 0.9 + 8)} q14,2 0,20", sw=5))
    out.append(path(f"M{f(w * 0.58 + 12)},{f(h * 0.9 - 8)} q-6,-12 4,-22", stroke=WHITE, sw=4, opacity=0.6))
    out.append(cube(3, w * 0.28, h * 0.86, 0.8, mood="happy", mouth="smile", uid="np1"))
    out.append(cube(4, w * 0.72, h * 0.86, 0.8, mood="happy", mouth="open", uid="np2"))
    out.append(hero_at("normal", w * 0.5, h * 0.84, 1.1, mouth="smile", arms="down", eyes="happy", uid="np"))
    out.append(circle(w * 0.5, h * 0.93, 30, fill="#FFD23F", sw=6))
    for k, (x, y, s) in enumerate(((0.15, 0.55, 1.0), (0.32, 0.6, 0.8), (0.49, 0.53, 1.1), (0.66, 0.6, 0.8), (0.83, 0.55, 1.0),
                                   (0.6, 0.72, 0.7), (0.9, 0.84, 0.9), (0.05, 0.78, 0.8), (0.64, 0.8, 0.6))):
        out.append(firefly(w * x, h * y, s))
    out.append(firefly(w * 0.5 + 6, h * 0.84 - 150, 0.7))
    return finish(w, h, "".join(out), d)


def sleepy_cloud(w, h):
    # The two tiptoe along the beach under the cloud (one sweating, one hushing with an "o"),
    # while a gull naps on the cloud's back and a crab holds its breath.
    d, b = sky(w, h, "sc", [(0, "#9AD7FA"), (1, "#F2FBFF")])
    hz = h * 0.7
    out = [b, sun(w * 0.1, h * 0.14, 50), cloud(w * 0.9, h * 0.46, 0.5, sw=6), cloud(w * 0.62, h * 0.5, 0.35, sw=6),
           far_island(w * 0.8, hz - 4, 240, 50, palm_at=0.4), boat(w * 0.6, hz + 2, 0.36, hull="#EA1C43")]
    out.append(sleepy_puff(w * 0.2, h * 0.1, 1.55))
    # a gull asleep on the cloud
    gx, gy = w * 0.43, h * 0.15
    out.append(ellipse(gx, gy, 34, 20, fill=WHITE, sw=6) + circle(gx + 28, gy - 14, 14, fill=WHITE, sw=6) +
               poly([(gx + 40, gy - 14), (gx + 58, gy - 10), (gx + 40, gy - 6)], fill="#FFB020", sw=4) +
               path(f"M{f(gx + 24)},{f(gy - 16)} q5,4 10,0", sw=4))
    for k, (x, y, s) in enumerate(((0.72, 0.2, 60), (0.79, 0.12, 44), (0.84, 0.05, 30))):
        out.append(text(w * x, h * y, "z", s, fill=WHITE, sw=8, weight="900"))
    out.append(sea(w, hz, h * 0.1))
    out.append(sand(w, h * 0.8, h * 0.22))
    out.append(footprints(w * 0.02, h * 0.97, w * 0.28, h * 0.93, 5, s=0.9))
    out.append(hero_at("normal", w * 0.35, h * 0.92, 1.0, mouth="o", arms="side", eyes="open", look_dir=(-0.3, -0.6),
                       lift=10, feet="dangle", tilt=6, sweat=True, uid="sc"))
    out.append(hero_at("guts", w * 0.55, h * 0.92, 1.0, mouth="wavy", arms="side", eyes="half", look_dir=(-0.4, -0.5),
                       lift=10, feet="dangle", tilt=6, uid="sc2"))
    out.append(cube(2, w * 0.78, h * 0.95, 0.6, mood="happy", mouth="o", uid="sc3"))
    out.append(crab(w * 0.93, h * 0.97, 0.6, sleepy=True))
    out.append(shell(w * 0.12, h * 0.99, 0.9))
    return finish(w, h, "".join(out), d)


def big_jump(w, h):
    # The moment of the tap: the box rushes in from the left with dust and speed lines, the
    # hero springs high (a faint after-image where the jump began), a gull startled out of the
    # way; far below, the beach and the sea the tower stands on.
    d, b = sky(w, h, "bj", [(0, "#6FC3F4"), (0.7, "#CDEFFF"), (1, "#F6DCA4")])
    out = [b, cloud(w * 0.2, h * 0.12, 1.1), cloud(w * 0.82, h * 0.3, 0.9),
           cloud(w * 0.6, h * 0.08, 0.45, fill="#F4FAFF", sw=6), cloud(w * 0.1, h * 0.42, 0.5, fill="#F4FAFF", sw=6),
           steamer(w * 0.85, h * 0.86, 0.34), sea(w, h * 0.86, h * 0.08, phase=0.4),
           far_island(w * 0.12, h * 0.87, 240, 46, palm_at=0.5)]
    s, top = stack([3, 1, 4, 2], w * 0.5, h * 1.0, 1.0, uid="bj")
    out.append(sand(w, h * 0.95, h * 0.1))
    out.append(s)
    # The next box slides in from the left while the hero flies over it.
    bx = w * 0.2
    out += [path(f"M{f(bx - 150 - 30 * (k % 2))},{f(top - 40 - 40 * k)} l-80,0", stroke=WHITE, sw=10) for k in range(3)]
    for k, (dx, dy, r) in enumerate(((-120, -4, 24), (-150, -26, 16), (-100, 8, 14))):
        out.append(circle(bx + dx, top + dy, r, fill="#F2ECFF", sw=6))
    out.append(cube(1, bx, top + 10, 1.0, mood="happy", mouth="open", uid="bjn"))
    out.append(group(hero_at("normal", w * 0.5, top - 10, 1.0, mouth="smile", arms="down", eyes="open", uid="bjg"), opacity=0.25))
    out.append(hero_at("normal", w * 0.5, top - 300, 1.25, mouth="open", arms="up", eyes="open", feet="tuck", uid="bj"))
    out += [path(f"M{f(w * 0.5 + dx)},{f(top - 230)} l0,90", stroke=WHITE, sw=9, opacity=0.9) for dx in (-50, 0, 50)]
    # a startled gull, and a feather it lost
    gx, gy = w * 0.84, h * 0.17
    out.append(gull(gx, gy, 1.5))
    out.append(text(gx + 40, gy - 30, "!", 60, fill="#FFD23F", sw=8, weight="900"))
    out.append(path(f"M{f(gx - 60)},{f(gy + 90)} q18,-26 40,-10 q-18,6 -40,10 z", fill=WHITE, sw=4))
    out += [gull(w * 0.3, h * 0.2, 0.9), gull(w * 0.36, h * 0.17, 0.7)]
    return finish(w, h, "".join(out), d)


def starfall(w, h):
    # The brightest star, caught in both hands, beams back; the rest fall as shaped stars over
    # the hills and lie mirrored in the lake, and the tower's cubelets look up with open eyes.
    d, b = sky(w, h, "sf", [(0, "#0E0726"), (0.6, "#2B1A5E"), (1, "#5A3E9E")])
    out = [b, stars(w, h * 0.7, 30, 21, big=4, shaped=6)]
    rnd = random.Random(3)
    sx, sy = w * 0.5, h * 0.92 - 2 * 0.95 * 160 - 190
    for _ in range(7):
        x, y = rnd.uniform(w * 0.3, w), rnd.uniform(0, h * 0.4)
        col = rnd.choice(("#FFE066", "#FFC9E0", "#B8ECFF"))
        # no trail crosses the caught star's glow
        if min(math.hypot(x - 220 * t - sx, y + 130 * t - sy) for t in (0, 0.25, 0.5, 0.75, 1)) < 170:
            continue
        out.append(path(f"M{f(x)},{f(y)} l-220,130", stroke="#FFF6C8", sw=6, opacity=0.7))
        out.append(star(x, y, 16, 7, rot=-60, fill=col, sw=4))
    out.append(ridge(w, h * 0.78, 40, "#2A1E5C", phase=0.3, sw=6))
    out += [pine(w * x, h * 0.8, s, col="#1B1440") for x, s in ((0.08, 0.9), (0.16, 0.7), (0.9, 0.8))]
    out.append(path(f"M-20,{f(h * 0.85)} Q{f(w * 0.5)},{f(h * 0.74)} {w + 20},{f(h * 0.86)} L{w + 20},{h + 20} L-20,{h + 20} Z", fill="#3A2A6A", sw=8))
    # a lake in the hollow keeps the falling stars' reflections
    out.append(ellipse(w * 0.17, h * 0.92, 140, 28, fill="#251A55", sw=6))
    out += [star(w * (0.12 + 0.08 * k), h * (0.915 + 0.01 * k), 8, 4, fill="#FFE066", opacity=0.6) for k in range(3)]
    s, top = stack([4, 2], w * 0.5, h * 0.92, 0.95, uid="sf")
    out.append(s)
    out.append(cube(1, w * 0.8, h * 0.95, 0.7, mouth="o", lid=0.0, look=(-0.3, -0.8), uid="sf3"))
    sy = top - 190
    out.append(circle(w * 0.5, sy, 130, fill="#FFE066", opacity=0.18))
    out.append(circle(w * 0.5, sy, 92, fill="#FFE066", opacity=0.3))
    out.append(hero_at("normal", w * 0.5, top + 4, 1.1, mouth="open", arms="up", eyes="star", uid="sf"))
    out += [path(f"M{f(w * 0.5 + math.cos(a) * 90)},{f(sy + math.sin(a) * 90)} L{f(w * 0.5 + math.cos(a) * 122)},"
                 f"{f(sy + math.sin(a) * 122)}", stroke="#FFE066", sw=8) for a in (math.pi * (1.1 + 0.2 * k) for k in range(5))]
    out.append(face_star(w * 0.5, sy, 74, mouth_kind="open"))
    # the hero's two hands round the star's lower points
    out += [ellipse(w * 0.5 + side * 44, sy + 56, 18, 12, fill="#FFF3E0", sw=6, extra=f' transform="{rot(side * -50, w * 0.5 + side * 44, sy + 56)}"')
            for side in (-1, 1)]
    return finish(w, h, "".join(out), d)


def treasure_puzzle(w, h):
    # A tiny island: the piece stands in the hole it was dug from, the map with its X pinned
    # by a shovel, and a crab guarding the empty chest; far away a ship and two more islands.
    from gen_box import puzzle_piece
    from gen_background import palm
    d, b = sky(w, h, "tp", [(0, "#7FD3F7"), (1, "#E6F7FF")])
    hz = h * 0.5
    out = [b, cloud(w * 0.8, h * 0.15, 0.9), cloud(w * 0.22, h * 0.1, 0.5, sw=6),
           far_island(w * 0.1, hz + 2, 200, 40), far_island(w * 0.9, hz + 2, 160, 60, palm_at=0.5),
           boat(w * 0.72, hz + 4, 0.42, hull="#6B4A3A", sail="#2B2440", flag="#EA1C43"),
           sea(w, hz, h * 0.55, phase=3.0),
           ellipse(w * 0.5, h * 0.84, w * 0.4, h * 0.08, fill="#7FE0D8", opacity=0.5),
           ellipse(w * 0.5, h * 0.8, w * 0.36, h * 0.12, fill="#F6DCA4", sw=8)]
    out.append(path(f"M{f(w * 0.2)},{f(h * 0.84)} Q{f(w * 0.5)},{f(h * 0.94)} {f(w * 0.8)},{f(h * 0.84)} Q{f(w * 0.5)},{f(h * 0.9)} "
                    f"{f(w * 0.2)},{f(h * 0.84)} Z", fill="#EFC987"))
    out.append(palm(w * 0.25, h * 0.8, 1.1))
    out.append(ellipse(w * 0.58, h * 0.8, 110, 24, fill="#C9A06A", sw=6))
    out.append(circle(w * 0.58, h * 0.55, 150, fill="#FFF3A8", opacity=0.5))
    # the piece in the boxes' two tones: a lighter top, a darker lower band
    piece = puzzle_piece(w * 0.58, h * 0.58, 200, "#47C6F3", sw=10)
    outline = re.search(r'd="([^"]+)"', piece).group(1)
    bands = (f'<rect x="0" y="{f(h * 0.58 + 44)}" width="{w}" height="{h}" fill="{hexc(shade(BOX[2], 0.2))}"/>' +
             f'<rect x="0" y="0" width="{w}" height="{f(h * 0.58 - 70)}" fill="{hexc(light(BOX[2], 0.28))}"/>')
    out += [piece, clip_path("tpp", path(outline)), group(bands, clip="tpp"), path(outline, sw=10)]
    out.append(ellipse(w * 0.52, h * 0.5, 30, 16, fill=WHITE, opacity=0.7))
    out.append(path(f"M{f(w * 0.58 - 170)},{f(h * 0.81)} Q{f(w * 0.58 - 140)},{f(h * 0.81 - 50)} {f(w * 0.58 - 96)},{f(h * 0.8)} Z",
                    fill="#F6DCA4", sw=5))
    # the map, its X and the shovel that did the digging
    out.append(group(rrect(-50, -30, 100, 64, 6, fill="#FFF3D6", sw=5) + path("M-30,10 q20,-30 40,-6 t20,-10", stroke="#EA1C43", sw=4) +
                     path("M16,-14 l12,12 M28,-14 l-12,12", stroke="#EA1C43", sw=5),
                     transform=f"translate({f(w * 0.36)} {f(h * 0.88)}) rotate(-8)"))
    out.append(spade(w * 0.68, h * 0.8, 0.9, tilt=-24))
    # the chest, open and empty (the piece was the treasure)
    cx, cy = w * 0.8, h * 0.74
    out.append(rrect(cx - 44, cy - 64, 88, 20, 6, fill="#A0643A", sw=6, extra=f' transform="{rot(-18, cx - 44, cy - 44)}"'))
    out.append(rrect(cx - 44, cy - 44, 88, 50, 8, fill="#C98B4A", sw=6) + rrect(cx - 8, cy - 40, 16, 18, 3, fill="#FFC905", sw=4))
    out.append(hero_at("normal", w * 0.4, h * 0.84, 0.95, mouth="open", arms="up", eyes="star", uid="tp"))
    out.append(cube(2, w * 0.74, h * 0.9, 0.6, mood="happy", mouth="open", uid="tp2"))
    out.append(crab(w * 0.22, h * 0.87, 0.6, wave=True))
    out.append(fish(w * 0.1, h * 0.8, 0.9, col="#FFC905", tilt=-30))
    out.append(path(f"M{f(w * 0.06)},{f(h * 0.84)} q-6,-16 4,-26 M{f(w * 0.14)},{f(h * 0.86)} q10,-10 6,-24", stroke=WHITE, sw=5))
    for k in range(6):
        a = k * math.pi / 3
        out.append(soft_star(w * 0.58 + 190 * math.cos(a), h * 0.58 + 150 * math.sin(a), 14, fill="#FFFFFF"))
    return finish(w, h, "".join(out), d)


def home_again(w, h):
    # Dusk over the home beach: everyone asleep round the embers, the souvenirs of the journey
    # beside them (a puzzle piece, the fallen star), the ringed planet winking from the sky and
    # the dozing cloud settling in too.
    from gen_box import puzzle_piece
    d, b = sky(w, h, "ha", [(0, "#5B3E9A"), (0.45, "#F08CA8"), (0.75, "#FFC98A"), (1, "#FFE7C2")])
    hz = h * 0.6
    out = [b, stars(w, h * 0.3, 12, 17, big=2, shaped=4)]
    px, py = w * 0.18, h * 0.12
    out.append(planet(px, py, 44, "#FF8A7A", ring="#FFD23F"))
    out.append(face(px, py - 4, 44, wink=True, blush=False))
    out.append(sleepy_puff(w * 0.52, h * 0.1, 0.9))
    out += [circle(w * 0.5, hz, 150, fill="#FFD23F", opacity=0.95),
            far_island(w * 0.15, hz - 2, 260, 56, col="#B8608A", dark="#9A4E7E", palm_at=0.6),
            boat(w * 0.84, hz, 0.4, hull="#6B3F8A", sail="#FFE7C2"),
            sea(w, hz, h * 0.15, col="#E88AA0", deep="#B8608A"), glints(w * 0.5, hz + 28, 220, 4, col="#FFE066", opacity=0.8),
            sand(w, h * 0.72, h * 0.3)]
    # the blanket everyone sleeps on, and the campfire's last embers
    out.append(path(f"M{f(w * 0.06)},{f(h * 0.86)} L{f(w * 0.94)},{f(h * 0.86)} L{f(w * 0.98)},{f(h * 0.98)} L{f(w * 0.02)},{f(h * 0.98)} Z",
                    fill="#47C6F3", sw=8))
    out.append(path(f"M{f(w * 0.06)},{f(h * 0.91)} L{f(w * 0.96)},{f(h * 0.91)}", stroke=WHITE, sw=10, opacity=0.6))
    fx, fy = w * 0.93, h * 0.79
    out.append(path(f"M{f(fx - 40)},{f(fy)} L{f(fx + 40)},{f(fy - 16)} M{f(fx - 40)},{f(fy - 16)} L{f(fx + 40)},{f(fy)}",
                    stroke=OUTLINE, sw=18) + path(f"M{f(fx - 40)},{f(fy)} L{f(fx + 40)},{f(fy - 16)} M{f(fx - 40)},{f(fy - 16)} "
                                                    f"L{f(fx + 40)},{f(fy)}", stroke="#8A5A3A", sw=10))
    out.append(circle(fx, fy - 16, 16, fill="#FF8A3D", opacity=0.9) + circle(fx, fy - 20, 8, fill="#FFE066"))
    out.append(path(f"M{f(fx - 6)},{f(fy - 40)} q-12,-30 6,-60 q-18,30 4,70", stroke="#D9C2D9", sw=6, opacity=0.7))
    out.append(cube(4, w * 0.22, h * 0.9, 0.85, mood="sleep", mouth="smile", uid="ha1"))
    out.append(cube(1, w * 0.78, h * 0.9, 0.85, mood="sleep", mouth="smile", uid="ha2"))
    out.append(cube(3, w * 0.5, h * 0.96, 1.0, mood="sleep", mouth="smile", uid="ha3"))
    out.append(hero_at("normal", w * 0.5, h * 0.96 - 160, 1.05, mouth="smile", arms="down", eyes="closed", uid="ha"))
    out.append(hero_at("guts", w * 0.3, h * 0.955, 0.8, mouth="smile", arms="down", eyes="closed", tilt=-90, uid="ha4"))
    out.append(puzzle_piece(w * 0.66, h * 0.95, 50, "#FFC905", sw=5))
    out.append(face_star(w * 0.36, h * 0.95, 30, sleep=True, blush=False))
    out.append(crab(w * 0.92, h * 0.99, 0.55, sleepy=True))
    for k, (x, y) in enumerate(((0.6, 0.62), (0.66, 0.57), (0.72, 0.52))):
        out.append(text(w * x, h * y, "z", 34 + 10 * k, fill=WHITE, sw=6, weight="900"))
    out += [gull(w * 0.3, h * 0.38, 1.1), vee(w * 0.8, h * 0.4, 0.6)]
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
    """Atlas_Gallery_<k>: pictures 4k−3 … 4k, each on a page of its own: the gallery keeps on
    the device only the pictures of the cards in view, and a page is one picture's size."""
    S = []
    for name, frame, draw in PICTURES[(k - 1) * 4: k * 4]:
        w, h = SIZES[frame]
        S.append(dict(name=name, svg=draw(w, h), page=name))
    return {"name": f"Atlas_Gallery_{k}", "sprites": S, "pot": False}
