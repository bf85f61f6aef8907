"""Atlas_Box: the four cube creatures that make up the stack.

One creature per colour and personality: 1 red, bouncy and easy-going; 2 blue, upright and
determined; 3 yellow, jumpy and always watching; 4 purple, smug with a little crown.
Every skin has the same six frame animations; the _puzzle skins wear a puzzle-piece badge,
drawn as an overlay of its own over the plain skin's frames (it moves with the body, frame by
frame), so the atlas holds the creatures' frames once.
"""
import math
from svgkit import *

W, H = 276, 212          # frame canvas (px); 100 px per unit
BW, BH = 236, 160        # body at rest
GROUND = 196             # body bottom
CX = W / 2
PIVOT = (0.5, (H - (GROUND - BH / 2)) / H)  # centre of the resting body


def mouth(kind, x, y, s, col):
    dark = OUTLINE
    if kind == "smile":
        return path(f"M{f(x - 20*s)},{f(y - 4)} Q{f(x)},{f(y + 18*s)} {f(x + 20*s)},{f(y - 4)}", sw=6)
    if kind == "open":
        d = f"M{f(x - 22*s)},{f(y - 6)} Q{f(x)},{f(y - 2)} {f(x + 22*s)},{f(y - 6)} Q{f(x + 18*s)},{f(y + 24*s)} {f(x)},{f(y + 24*s)} Q{f(x - 18*s)},{f(y + 24*s)} {f(x - 22*s)},{f(y - 6)} Z"
        tongue = ellipse(x, y + 16 * s, 11 * s, 6 * s, fill="#FF7C8F")
        return path(d, fill="#6B1F3A", sw=6) + group(tongue, clip=None)
    if kind == "o":
        return ellipse(x, y + 6, 10 * s, 12 * s, fill="#6B1F3A", sw=6)
    if kind == "wavy":
        return path(f"M{f(x - 22*s)},{f(y + 4)} q{f(7*s)},-9 {f(14*s)},0 q{f(7*s)},9 {f(14*s)},0 q{f(7*s)},-9 {f(14*s)},0", sw=6)
    if kind == "grin":
        d = f"M{f(x - 24*s)},{f(y - 4)} L{f(x + 24*s)},{f(y - 4)} Q{f(x + 20*s)},{f(y + 18*s)} {f(x)},{f(y + 18*s)} Q{f(x - 20*s)},{f(y + 18*s)} {f(x - 24*s)},{f(y - 4)} Z"
        teeth = rrect(x - 18 * s, y - 4, 36 * s, 7, 2, fill=WHITE)
        return path(d, fill="#6B1F3A", sw=6) + teeth + path(d, sw=6)
    if kind == "smirk":
        return path(f"M{f(x - 18*s)},{f(y + 4)} Q{f(x + 4*s)},{f(y + 12*s)} {f(x + 22*s)},{f(y - 6)}", sw=6)
    if kind == "flat":
        return path(f"M{f(x - 14*s)},{f(y + 4)} L{f(x + 14*s)},{f(y + 4)}", sw=6)
    return ""


def brow(x, y, ang, length=26):
    a = math.radians(ang)
    dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2
    return path(f"M{f(x - dx)},{f(y - dy)} L{f(x + dx)},{f(y + dy)}", sw=7)


def puzzle_piece(cx, cy, u, fill, sw=4.5):
    """A jigsaw piece centred at cx,cy: body u x u, knobs up and right, a socket on the left."""
    x, y = cx - u / 2, cy - u / 2
    k = u * 0.20      # knob radius
    n = u * 0.13      # neck half-width
    d = (f"M{f(x)},{f(y)} L{f(cx - n)},{f(y)} "
         f"C{f(cx - n - k)},{f(y - k * 1.9)} {f(cx + n + k)},{f(y - k * 1.9)} {f(cx + n)},{f(y)} "
         f"L{f(x + u)},{f(y)} L{f(x + u)},{f(cy - n)} "
         f"C{f(x + u + k * 1.9)},{f(cy - n - k)} {f(x + u + k * 1.9)},{f(cy + n + k)} {f(x + u)},{f(cy + n)} "
         f"L{f(x + u)},{f(y + u)} L{f(x)},{f(y + u)} L{f(x)},{f(cy + n)} "
         f"C{f(x + k * 1.7)},{f(cy + n + k)} {f(x + k * 1.7)},{f(cy - n - k)} {f(x)},{f(cy - n)} Z")
    return path(d, fill=fill, sw=sw)


def puzzle_badge(cx, cy, base):
    disc = circle(cx, cy, 31, fill=WHITE, sw=6) + circle(cx, cy, 25, fill=hexc(light(base, 0.75)))
    return disc + puzzle_piece(cx - 2, cy + 3, 26, hexc(shade(base, 0.10))) + soft_star(cx + 26, cy - 24, 9, fill=WHITE, sw=3)


PERSONA = {
    1: dict(mouth="smile", cheeks=True, brow=None, look=(0.1, 0.15), pupil=0.56, top="curl"),
    2: dict(mouth="grin", cheeks=False, brow=18, look=(0.0, 0.0), pupil=0.55, top=None),
    3: dict(mouth="wavy", cheeks=True, brow=-16, look=(0.5, 0.0), pupil=0.34, top="sweat"),
    4: dict(mouth="smirk", cheeks=False, brow=None, look=(0.2, 0.1), pupil=0.52, top="crown", lid=0.42),
}


def badge(color, sx=1.0, sy=1.0, tilt=0.0, dx=0.0, **_):
    """The puzzle badge alone, where the creature of the same frame wears it."""
    bw, bh = BW * sx, BH * sy
    x0, y0 = CX - bw / 2 + dx, GROUND - bh
    return doc(W, H, group(puzzle_badge(x0 + bw - 40 * sx, y0 + bh - 40 * sy, BOX[color]),
                           transform=rot(tilt, CX + dx, GROUND)))


def creature(color, puzzle, sx=1.0, sy=1.0, tilt=0.0, dx=0.0, look=None, lid=None, mood=None,
             mouth_kind=None, sparkles=0, impact=None, uid=""):
    base = BOX[color]
    p = PERSONA[color]
    bw, bh = BW * sx, BH * sy
    x0, y0 = CX - bw / 2 + dx, GROUND - bh
    cx, cy = CX + dx, GROUND - bh / 2
    out = []
    # soft ground contact shadow is part of the scene, not the sprite.
    body = []
    cid = f"body{uid}"
    clip = clip_path(cid, rrect(x0, y0, bw, bh, 36))
    body.append(rrect(x0, y0, bw, bh, 36, fill=hexc(base)))
    shading = (rrect(x0 - 10, y0 + bh * 0.70, bw + 20, bh, 0, fill=hexc(shade(base, 0.20))) +
               rrect(x0 - 10, y0 - 10, bw + 20, bh * 0.17 + 10, 0, fill=hexc(light(base, 0.28))) +
               path(f"M{f(x0)},{f(y0 + bh*0.17)} L{f(x0 + bw)},{f(y0 + bh*0.17)}", stroke=hexc(shade(base, 0.12)), sw=4))
    body.append(group(shading, clip=cid))
    body.append(rrect(x0 + 18 * sx, y0 + bh * 0.26, 14, bh * 0.26, 7, fill=WHITE, opacity=0.45))
    body.append(circle(x0 + 25 * sx, y0 + bh * 0.60, 5, fill=WHITE, opacity=0.45))
    body.append(rrect(x0, y0, bw, bh, 36, sw=8))

    # face
    fy = cy + 6 * sy
    lk = look if look is not None else p["look"]
    ld = lid if lid is not None else p.get("lid", 0.0)
    erx, ery = 27 * (0.5 + 0.5 * sx), 31 * sy
    if color == 3:
        erx, ery = erx * 1.12, ery * 1.12
    face = []
    if p["cheeks"] and mood != "dizzy":
        face.append(ellipse(cx - 74 * sx, fy + 22 * sy, 15, 9, fill="#FF6F91", opacity=0.55))
        face.append(ellipse(cx + 74 * sx, fy + 22 * sy, 15, 9, fill="#FF6F91", opacity=0.55))
    eyes = ""
    for side in (-1, 1):
        ex = cx + side * 44 * sx
        eyes += eye(ex, fy - 14 * sy, erx, ery, look=lk, pupil=p["pupil"], lid=ld, mood=mood, sw=6)
    face.append(eyes.replace("LIDCOLOR", hexc(base)))
    if p["brow"] is not None and mood not in ("happy",):
        face.append(brow(cx - 46 * sx, fy - 54 * sy, p["brow"]))
        face.append(brow(cx + 46 * sx, fy - 54 * sy, -p["brow"]))
    if color == 4 and mood is None:
        face.append(brow(cx + 46 * sx, fy - 56 * sy, -10))
    mk = mouth_kind or p["mouth"]
    face.append(mouth(mk, cx, fy + 26 * sy, 1.0, base))
    body.append("".join(face))

    # crown, curl, sweat: ride on the body's top
    top = p["top"]
    if top == "curl":
        tx, ty = cx + 40 * sx, y0 + 3
        leaf = lambda a: group(path(f"M{f(tx)},{f(ty - 18)} Q{f(tx + 10)},{f(ty - 38)} {f(tx + 30)},{f(ty - 34)} "
                                    f"Q{f(tx + 22)},{f(ty - 16)} {f(tx)},{f(ty - 18)} Z", fill="#7BD65A", sw=5),
                               transform=rot(a, tx, ty - 18))
        body.append(path(f"M{f(tx)},{f(ty)} Q{f(tx - 4)},{f(ty - 10)} {f(tx)},{f(ty - 20)}", sw=6) + leaf(0) + leaf(-130))
    elif top == "crown":
        kx, ky = cx - 52 * sx, y0 + 4
        pts = [(kx - 26, ky), (kx - 30, ky - 28), (kx - 14, ky - 14), (kx, ky - 34), (kx + 14, ky - 14),
               (kx + 30, ky - 28), (kx + 26, ky)]
        crown = poly(pts, fill="#FFC905", sw=6)
        body.append(group(crown + circle(kx, ky - 34, 5, fill="#FF5C8A", sw=4), transform=rot(-14, kx, ky)))
    elif top == "sweat" and mood != "happy":
        sx0, sy0 = x0 + bw - 14, y0 + 26
        body.append(path(f"M{f(sx0)},{f(sy0)} Q{f(sx0 + 13)},{f(sy0 + 20)} {f(sx0)},{f(sy0 + 26)} Q{f(sx0 - 13)},{f(sy0 + 20)} {f(sx0)},{f(sy0)} Z",
                         fill="#BDEBFF", sw=5))

    if puzzle:
        body.append(puzzle_badge(x0 + bw - 40 * sx, y0 + bh - 40 * sy, base))

    out.append(group("".join(body), transform=rot(tilt, CX + dx, GROUND)))
    for i in range(sparkles):
        a = -150 + i * (120 / max(1, sparkles - 1))
        r = 120
        sxp, syp = CX + r * math.cos(math.radians(a)) * 1.05, GROUND - 80 + r * 0.75 * math.sin(math.radians(a))
        out.append(soft_star(sxp, max(12, syp), 11 - (i % 2) * 3, fill="#FFF3A8", sw=4))
    if impact:
        side, k = impact
        ix = 14 if side < 0 else W - 14
        for j, (oy, r) in enumerate(((-40, 11), (0, 14), (40, 10))):
            out.append(star(ix, GROUND - 80 + oy * k, r * k, r * k * 0.45, fill="#FFF3A8", sw=4))
    return doc(W, H, "".join(out), clip)


def frames_for(color, puzzle):
    """(animation name, fps, list of creature kwargs)."""
    p = PERSONA[color]
    idle = []
    for i in range(6):
        ph = 2 * math.pi * i / 6
        kw = dict(sx=1 - 0.012 * math.sin(ph), sy=1 + 0.026 * math.sin(ph))
        if color == 3:
            kw["look"] = (0.6 * math.cos(ph), 0.1)
        if i == 4:
            kw["lid"] = 1.0
        idle.append(kw)
    land = lambda side: [
        dict(sx=1.10, sy=0.85, tilt=5 * side, look=(0.6 * side, -0.7), lid=0.45, mouth_kind="o"),
        dict(sx=0.95, sy=1.07, tilt=-3 * side, look=(0.5 * side, -0.6), mouth_kind="o"),
        dict(sx=1.03, sy=0.97, tilt=1.2 * side, look=(0.3 * side, -0.3)),
        dict(sx=1.0, sy=1.0, tilt=0),
    ]
    perfect = [
        dict(sx=1.13, sy=0.84, lid=1.0, mood="happy", mouth_kind="open"),
        dict(sx=0.93, sy=1.10, mood="star", mouth_kind="open", sparkles=3),
        dict(sx=1.05, sy=0.95, lid=1.0, mood="happy", mouth_kind="open", sparkles=4),
        dict(sx=0.98, sy=1.03, mood="star", mouth_kind="open", sparkles=3),
        dict(sx=1.01, sy=0.99, lid=1.0, mood="happy", mouth_kind="smile"),
        dict(sx=1.0, sy=1.0, lid=1.0, mood="happy", mouth_kind="smile"),
    ]
    crash = lambda side: [  # side: where the hit came from (-1 left)
        dict(sx=0.90, sy=1.04, tilt=5 * -side, dx=-10 * side, mood="dizzy", mouth_kind="o", impact=(side, 1.0)),
        dict(sx=1.04, sy=0.97, tilt=-3 * -side, dx=5 * side, mood="dizzy", mouth_kind="o", impact=(side, 0.7)),
        dict(sx=0.99, sy=1.01, tilt=1.5 * -side, dx=-2 * side, mood="dizzy", mouth_kind="wavy"),
        dict(sx=1.0, sy=1.0, mood="dizzy", mouth_kind="wavy"),
    ]
    return [("idle", 6, idle), ("landing_left", 15, land(-1)), ("landing_right", 15, land(1)),
            ("landing_perfect", 14, perfect), ("crash_left", 12, crash(-1)), ("crash_right", 12, crash(1))]


def build():
    sprites, anims = [], {}
    for color in (1, 2, 3, 4):
        plain, puzzle = f"cubelet{color}_normal", f"cubelet{color}_puzzle"
        anims[plain], anims[puzzle] = {}, {}
        for anim, fps, frames in frames_for(color, False):
            names, badges = [], []
            for i, kw in enumerate(frames):
                name = f"{plain}_{anim}_{i}"
                # The plain skins' resting frames on a page of their own: the story
                # animates only those, and a run draws every page.
                rest = anim == "idle"
                sprites.append(dict(name=name, svg=creature(color, False, uid=name, **kw), pivot=PIVOT,
                                    page="rest" if rest else "motion"))
                names.append(name)
                # The badge rides on the body of the same frame; only a run shows it.
                mark = f"{puzzle}_badge_{anim}_{i}"
                sprites.append(dict(name=mark, svg=badge(color, **kw), pivot=PIVOT, page="motion"))
                badges.append(mark)
            anims[plain][anim] = {"fps": fps, "frames": names}
            anims[puzzle][anim] = {"fps": fps, "frames": names, "overlay": badges}
    # Every frame shares one canvas wide enough for the widest crash, so most of
    # each is clear: the pages keep only the drawn parts.
    return {"name": "Atlas_Box", "sprites": sprites, "animations": anims, "pack_trim": True}
