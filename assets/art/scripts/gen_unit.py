"""Unit Atlas: the hero's play frames for both looks, its idle body parts and its spits.

Every body frame shares one 240 x 232 canvas with the pivot between the feet, so states can
switch without the hero jumping. Frame names are "<base><n>" as the unit animation asks for
them: base "skyhop_<look>_<state>" and n from 0.
"""
import math
from svgkit import *
from hero import hero, blink_overlay, LOOKS

W, H = 240, 232
PIVOT = (0.5, 28 / H)


def states():
    """base suffix -> (fps, frames as hero kwargs)."""
    s = {}
    s["idle"] = (8, [dict(sx=1 + 0.02 * math.sin(2 * math.pi * i / 6), sy=1 - 0.03 * math.sin(2 * math.pi * i / 6),
                          tails=i) for i in range(6)])
    s["special"] = (10, [dict(), dict(sx=0.96, sy=1.05, arms="up", eyes="closed", mouth="o"),
                         dict(sx=0.94, sy=1.08, arms="up", eyes="closed", mouth="open"),
                         dict(sx=1.02, sy=0.98, mouth="puff", eyes="half"),
                         dict(sx=1.06, sy=0.95, mouth="puff", eyes="half", cheeks=True),
                         dict(sx=1.1, sy=0.92, mouth="yell", eyes="closed", arms="side"),
                         dict(sx=1.04, sy=0.97, mouth="open", eyes="happy"),
                         dict(mouth="smile", eyes="happy")])
    s["fever"] = (12, [dict(sy=1 - 0.08 * abs(math.sin(math.pi * i / 6)), sx=1 + 0.05 * abs(math.sin(math.pi * i / 6)),
                            lift=10 * abs(math.sin(math.pi * (i + 3) / 6)), eyes="star", mouth="open",
                            arms="up" if i % 2 else "wave", tails=i * 1.3) for i in range(6)])
    s["jump"] = (14, [dict(sx=1.14, sy=0.84, eyes="closed", arms="down"),
                      dict(sx=0.9, sy=1.12, lift=14, arms="up", feet="dangle", mouth="open", look_dir=(0, -0.8)),
                      dict(sx=0.92, sy=1.1, lift=20, arms="up", feet="tuck", mouth="grin", look_dir=(0, -0.8), tails=1)])
    s["jumploop"] = (8, [dict(sx=0.96, sy=1.05, lift=20, arms="up", feet="tuck", mouth="grin", look_dir=(0, -0.6), tails=t)
                         for t in (0, 2)])
    s["down"] = (8, [dict(sx=0.97, sy=1.04, lift=16, arms="wave", feet="dangle", mouth="o", look_dir=(0, 0.8), tails=t)
                     for t in (1, 3)])
    s["landing"] = (16, [dict(sx=1.2, sy=0.8, eyes="closed", mouth="o", arms="side"),
                         dict(sx=0.94, sy=1.07, eyes="open", mouth="smile", arms="up"),
                         dict(sx=1.04, sy=0.97, mouth="smile"),
                         dict()])
    for side, name in ((-1, "left"), (1, "right")):
        s[f"landing_{name}"] = (12, [dict(tilt=14 * side, arms="flail", eyes="open", mouth="o", sweat=True,
                                          look_dir=(side * 0.8, 0.6)),
                                     dict(tilt=-8 * side, arms="wave", mouth="wavy", sweat=True, look_dir=(side * 0.6, 0.4)),
                                     dict(tilt=4 * side, arms="side", mouth="wavy", look_dir=(side * 0.3, 0)),
                                     dict(tilt=0, mouth="smile")])
        s[f"fail_{name}"] = (14, [dict(tilt=-20 * side, dx=-6 * side, eyes="dizzy", mouth="yell", arms="flail", feet="kick"),
                                  dict(tilt=-40 * side, dx=-10 * side, lift=10, eyes="dizzy", mouth="yell", arms="up", feet="kick"),
                                  dict(tilt=-60 * side, dx=-12 * side, lift=16, eyes="dizzy", mouth="o", arms="up", feet="kick")])
        s[f"fall_{name}"] = (12, [dict(tilt=-90 * side + a, lift=26, eyes="dizzy", mouth="yell", arms="up", feet="kick", tails=a)
                                  for a in (0, 30, 60)])
        s[f"fall_{name}_loop"] = (10, [dict(tilt=-90 * side + 90 + a, lift=26, eyes="dizzy", mouth="yell", arms="up",
                                            feet="kick", tails=a / 20) for a in (0, 90)])
    return s


# The unit's animation states and the frame base each one shows (states of the jump of the
# special idle share the normal ones' frames).
STATE_BASES = [
    ("idle_normal", "idle"), ("idle_ex", "special"), ("idle_fever", "fever"), ("jump_normal", "jump"),
    ("jump_normal_loop", "jumploop"), ("jump_normal_down", "down"), ("jump_normal_landing", "landing"),
    ("jump_ex", "jump"), ("jump_ex_loop", "jumploop"), ("jump_ex_down", "down"), ("jump_ex_landing", "landing"),
    ("landing_left", "landing_left"), ("landing_right", "landing_right"), ("fail_left", "fail_left"),
    ("fail_right", "fail_right"), ("fall_left", "fall_left"), ("fall_left_loop", "fall_left_loop"),
    ("fall_right", "fall_right"), ("fall_right_loop", "fall_right_loop"),
]

SPIT_COLORS = [(71, 198, 243), (137, 112, 178), (234, 28, 67), (255, 201, 5)]


def spit_frame(i, n, look):
    """A puff of rainbow cloud blown out of the mouth: canvas 200 x 120, pivot at the mouth (left)."""
    w, h = 200, 120
    t = i / (n - 1)
    out = []
    for k in range(4):
        tt = max(0.0, min(1.0, t * 1.6 - k * 0.18))
        if tt <= 0:
            continue
        x = 16 + tt * 150
        r = 10 + 16 * math.sin(math.pi * min(1, tt * 1.1)) * (1 - 0.3 * k / 3)
        y = 60 + (k - 1.5) * 10 * tt
        a = 1.0 if tt < 0.75 else max(0.0, 1 - (tt - 0.75) * 4)
        c = SPIT_COLORS[(k + (0 if look == "normal" else 2)) % 4]
        out.append(group(path(blob(x, y, r * 1.15, r, n=7, wobble=0.12, phase=k + i), fill=hexc(c), sw=5) +
                         ellipse(x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.2, fill=WHITE, opacity=0.6), opacity=a))
    return doc(w, h, "".join(out))


def fever_spit(i, n, kind):
    """Little fever flares on both sides of the hero: canvas 120 x 120, pivot at the centre."""
    w = h = 120
    t = i / n
    out = []
    cols = ["#FFD84A", "#FF8A3D", "#FF4F79", "#7FE3FF"]
    for k in range(5):
        a = math.radians((k * 72 + t * 360 * (1 if kind == "a" else -1)))
        r = 18 + 30 * ((t + k * 0.2) % 1)
        s = 12 * (1 - ((t + k * 0.2) % 1)) + 3
        out.append(soft_star(60 + r * math.cos(a), 60 + r * math.sin(a), s, fill=cols[k % 4], sw=3))
    out.append(circle(60, 60, 10 + 3 * math.sin(t * 6.28), fill="#FFF3A8", sw=4))
    return doc(w, h, "".join(out))


def build():
    # A run shows one look: each look is a page of its own, and only the page
    # of the look played is decoded and uploaded. The shadow goes with the
    # first look, the one a new player has.
    sprites, anims = [], {}
    for look in LOOKS:
        first = len(sprites)
        prefix = f"skyhop_{look}_"
        frames_of = {}
        for suffix, (fps, frames) in states().items():
            names = []
            for i, kw in enumerate(frames):
                name = f"{prefix}{suffix}{i}"
                sprites.append(dict(name=name, svg=doc(W, H, hero(look, uid=name, **kw)), pivot=PIVOT))
                names.append(name)
            frames_of[suffix] = (fps, names)
        anims[f"skyhop_{look}"] = {state: {"fps": frames_of[b][0], "frames": frames_of[b][1]} for state, b in STATE_BASES}
        # idle body parts: blink (frame 0 is open eyes, nothing drawn)
        blink = []
        for i, lid in enumerate((0.0, 0.6, 1.0, 0.5)):
            name = f"{prefix}blink{i}"
            sprites.append(dict(name=name, svg=doc(W, H, blink_overlay(look, lid)), pivot=PIVOT))
            blink.append(name)
        # tails on their own so they can sway while the body idles
        sway = []
        for i in range(4):
            name = f"{prefix}tail{i}"
            sprites.append(dict(name=name, svg=doc(W, H, hero(look, only="back", tails=i * math.pi / 2, uid=name)), pivot=PIVOT))
            sway.append(name)
        spit = []
        for i in range(7):
            name = f"{prefix}spit{i}"
            sprites.append(dict(name=name, svg=spit_frame(i, 7, look), pivot=(0.06, 0.5)))
            spit.append(name)
        fever = {}
        for kind in ("a", "b"):
            fever[kind] = []
            for i in range(6):
                name = f"{prefix}feverspit_{kind}{i}"
                sprites.append(dict(name=name, svg=fever_spit(i, 6, kind), pivot=(0.5, 0.5)))
                fever[kind].append(name)
        anims[f"skyhop_{look}_parts"] = {"blink": {"fps": 20, "frames": blink}, "tail": {"fps": 8, "frames": sway},
                                         "spit": {"fps": 14, "frames": spit},
                                         "feverspit_a": {"fps": 12, "frames": fever["a"]},
                                         "feverspit_b": {"fps": 12, "frames": fever["b"]}}
        for s in sprites[first:]:
            s["page"] = look
    # the shadow under the hero
    sprites.append(dict(name="skyhop_shadow", svg=doc(120, 30, ellipse(60, 15, 56, 12, fill=OUTLINE, opacity=0.28)),
                        pivot=(0.5, 0.5), page=next(iter(LOOKS))))
    # The blinks and tails are small drawings on the body's whole canvas, so they
    # swap in place: the pages keep only the drawn parts.
    return {"name": "Unit Atlas", "sprites": sprites, "animations": anims, "pack_trim": True}
