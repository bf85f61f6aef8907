"""Background Atlas: the tall play background and its details.

The strip rises through beach, sea, sky and space. It is one soft gradient ("bg_strip", drawn
small and stretched by the scene: 14.6 x 146 units at its own pixels per unit) under detail
sprites at 100 px per unit. Zones along the strip, in units from its bottom: beach 0-22,
sea 22-48, sky 48-96, space 96-146. The fever picture and its reveal mask cover the screen.
"""
import math
import random
from svgkit import *

STRIP_UNITS = 146.0
STRIP_STOPS = [  # offset from the top (space) to the bottom (beach)
    (0.00, "#160C33"), (0.20, "#2E1A54"), (0.30, "#4B2D7E"), (0.36, "#7A5BB5"), (0.42, "#9C8FDD"),
    (0.52, "#8FD0F7"), (0.62, "#BDE8FF"), (0.67, "#E6F7FF"), (0.70, "#7BE0E0"), (0.80, "#26C4BE"),
    (0.86, "#1FA7B4"), (0.88, "#F9E3B0"), (1.00, "#F3CF8C"),
]


def strip():
    w, h = 32, 1024
    g = lin_grad("g", STRIP_STOPS)
    body = f'<rect width="{w}" height="{h}" fill="url(#g)"/>'
    return doc(w, h, body, g), (w / 14.6 * 1.0, h / STRIP_UNITS)


def beach():
    """The beach at the bottom of the strip: dunes, two palms, a shoreline."""
    w, h = 1480, 520
    out = [path(f"M0,210 Q370,150 740,200 T1480,190 L1480,{h} L0,{h} Z", fill="#F6DCA4", sw=0)]
    out.append(path(f"M0,300 Q400,250 760,300 T1480,290 L1480,{h} L0,{h} Z", fill="#EFC987"))
    out.append(path("M0,210 Q370,150 740,200 T1480,190", sw=8))
    for x, s in ((170, 1.0), (1300, 0.85)):
        out.append(palm(x, 300, s * 0.95))
    for x in (420, 880, 1110):
        out.append(ellipse(x, 360, 22, 7, fill="#FFFFFF", opacity=0.5))
    out.append(star(600, 400, 22, 10, fill="#FF8A7A", sw=5))
    out.append(path("M980,420 q20,-34 40,0 z", fill="#FFD9E6", sw=5))
    return doc(w, h, "".join(out))


def palm(x, y, s):
    out = [path(f"M{f(x)},{f(y)} Q{f(x + 30 * s)},{f(y - 150 * s)} {f(x + 10 * s)},{f(y - 260 * s)}",
                stroke=OUTLINE, sw=30 * s),
           path(f"M{f(x)},{f(y)} Q{f(x + 30 * s)},{f(y - 150 * s)} {f(x + 10 * s)},{f(y - 260 * s)}",
                stroke="#B07A4A", sw=18 * s)]
    tx, ty = x + 10 * s, y - 260 * s
    for a in (-160, -120, -60, -20, 20):
        r = math.radians(a)
        ex, ey = tx + math.cos(r) * 120 * s, ty + math.sin(r) * 60 * s + 40 * s
        mx, my = tx + math.cos(r) * 60 * s, ty + math.sin(r) * 60 * s - 20 * s
        out.append(path(f"M{f(tx)},{f(ty)} Q{f(mx)},{f(my - 20 * s)} {f(ex)},{f(ey)} Q{f(mx)},{f(my + 20 * s)} {f(tx)},{f(ty)} Z",
                        fill="#4CC46A", sw=7 * s))
    out.append(circle(tx - 8 * s, ty + 14 * s, 12 * s, fill="#8A5A3A", sw=5 * s))
    return "".join(out)


def wave(i):
    """A strip of sea waves for the swaying wave layers; tiles along x."""
    w, h = 1480, 90
    ph = i * 0.9
    top = "".join(f" Q{f(x + 46)},{f(24 + 10 * math.sin(ph))} {f(x + 92)},40" for x in range(0, w, 92))
    d = f"M0,40{top} L{w},{h} L0,{h} Z"
    cols = ["#5ED8D2", "#3BC7C3", "#2BB4B6"]
    return doc(w, h, path(d, fill=cols[i % 3]) + path(f"M0,40{top}", stroke=WHITE, sw=7, opacity=0.85))


def cloud(i):
    rnd = random.Random(10 + i)
    n = 4 + i % 3
    circles = []
    x = 70
    for k in range(n):
        r = rnd.uniform(38, 62) if 0 < k < n - 1 else rnd.uniform(28, 40)
        circles.append((x, 120 - r * 0.6, r))
        x += r * 1.1
    w = int(x + 60)
    return doc(w, 180, puffy(circles, "#FFFFFF", "#E4EEFA", sw=7))


def bird(i):
    w, h = 120, 80
    flap = [-30, 0, 30, 0][i]
    out = []
    for side in (-1, 1):
        d = f"M60,44 Q{60 + side * 26},{44 + flap * 0.9 - 20} {60 + side * 52},{40 + flap}"
        out.append(path(d, stroke=OUTLINE, sw=12))
        out.append(path(d, stroke="#FFFFFF", sw=5))
    out.append(ellipse(60, 46, 12, 9, fill="#FFFFFF", sw=6))
    out.append(poly([(70, 44), (82, 48), (70, 51)], fill="#FFB347", sw=3))
    return doc(w, h, "".join(out))


def twinkle(i):
    s = [40, 28, 60][i]
    return doc(s * 2, s * 2, soft_star(s, s, s * 0.9, fill="#FFF6C8") + circle(s, s, s * 0.18, fill=WHITE))


def planet(i):
    specs = [(130, (255, 138, 122), True), (90, (124, 224, 200), False), (170, (150, 122, 220), True)]
    r, c, ring = specs[i]
    w = h = int(r * 2 + 140)
    cx = cy = w / 2
    cid = f"pl{i}"
    clip = clip_path(cid, circle(cx, cy, r))
    out = []
    if ring:
        out.append(ellipse(cx, cy, r * 1.55, r * 0.38, stroke=OUTLINE, sw=22, extra=f' transform="{rot(-18, cx, cy)}"'))
        out.append(ellipse(cx, cy, r * 1.55, r * 0.38, stroke="#FFE7A8", sw=10, extra=f' transform="{rot(-18, cx, cy)}"'))
    out.append(circle(cx, cy, r, fill=hexc(c)))
    out.append(group(circle(cx + r * 0.45, cy + r * 0.45, r * 1.0, fill=hexc(shade(c, 0.2))) +
                     ellipse(cx - r * 0.3, cy - r * 0.2, r * 0.5, r * 0.12, fill=hexc(light(c, 0.3))) +
                     ellipse(cx + r * 0.2, cy + r * 0.25, r * 0.35, r * 0.08, fill=hexc(light(c, 0.2))), clip=cid))
    out.append(circle(cx, cy, r, sw=8))
    if ring:  # front half of the ring over the planet
        cid2 = f"pr{i}"
        clip += clip_path(cid2, f'<rect x="0" y="{f(cy)}" width="{w}" height="{h}" transform="{rot(-18, cx, cy)}"/>')
        out.append(group(ellipse(cx, cy, r * 1.55, r * 0.38, stroke=OUTLINE, sw=22, extra=f' transform="{rot(-18, cx, cy)}"') +
                         ellipse(cx, cy, r * 1.55, r * 0.38, stroke="#FFE7A8", sw=10, extra=f' transform="{rot(-18, cx, cy)}"'),
                         clip=cid2))
    return doc(w, h, "".join(out), clip)


def starfield():
    """A tile of small stars for the space zone (scene repeats it)."""
    w, h = 740, 740
    rnd = random.Random(7)
    out = []
    for _ in range(70):
        x, y, r = rnd.uniform(10, w - 10), rnd.uniform(10, h - 10), rnd.choice((2, 2, 3, 4))
        out.append(circle(x, y, r, fill="#FFFFFF", opacity=rnd.uniform(0.5, 1)))
    for _ in range(6):
        out.append(soft_star(rnd.uniform(30, w - 30), rnd.uniform(30, h - 30), rnd.uniform(10, 16), fill="#FFF6C8"))
    return doc(w, h, "".join(out))


def sun():
    w = h = 360
    out = [circle(180, 180, 170, fill="#FFF1A8", opacity=0.35), circle(180, 180, 130, fill="#FFE066", opacity=0.5),
           circle(180, 180, 96, fill="#FFD23F", sw=8),
           ellipse(150, 146, 32, 14, fill=WHITE, opacity=0.7)]
    return doc(w, h, "".join(out))


def island_far():
    w, h = 600, 200
    out = [path("M20,170 Q160,70 300,110 Q440,60 580,170 Z", fill="#3FB5A8", sw=7),
           path("M60,170 Q170,120 300,140 Q430,110 540,170 Z", fill="#2E9C94"),
           path("M20,170 Q160,70 300,110 Q440,60 580,170 Z", sw=7)]
    return doc(w, h, "".join(out))


def fever_picture():
    """Full-screen fever scene: a sunburst in candy colours. Drawn at 540 x 960 and shown over
    the play camera's 26 units of height."""
    w, h = 540, 960
    defs = (lin_grad("fg", [(0, "#3A1A78"), (0.5, "#B84FC9"), (1, "#FF8FB1")]) +
            rad_grad("fr", [(0, "#FFF6C8"), (0.35, "#FFD23F", 0.8), (1, "#FF8FB1", 0)], cx=0.5, cy=0.5, r=0.5))
    out = [f'<rect width="{w}" height="{h}" fill="url(#fg)"/>']
    cx, cy = w / 2, h * 0.62
    cols = ["#FF5C8A", "#FFC905", "#47C6F3", "#8970B2", "#7BE0A0"]
    n = 20
    for k in range(n):
        a0 = 2 * math.pi * k / n
        a1 = a0 + math.pi / n
        R = 1400
        out.append(poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))],
                        fill=cols[k % 5], opacity=0.35))
    out.append(f'<circle cx="{cx}" cy="{cy}" r="330" fill="url(#fr)"/>')
    rnd = random.Random(3)
    for _ in range(26):
        out.append(soft_star(rnd.uniform(20, w - 20), rnd.uniform(20, h - 20), rnd.uniform(6, 16), fill="#FFFFFF",
                             opacity=rnd.uniform(0.6, 1)))
    # The banner sits below the score and the payout bubble at the top of the play screen.
    out.append(text(cx, h * 0.45, "FEVER!", 120, fill="#FFD23F", sw=18, spacing=2))
    return doc(w, h, "".join(out), defs)


def fever_mask():
    """Alpha cut-off mask: alpha falls from the bottom centre (the stack) outwards in a soft,
    slightly petal-shaped wave, so lowering the cut-off blooms the picture up from the stack."""
    w, h = 270, 480
    defs = rad_grad("mg", [(0, "#FFFFFF", 1.0), (0.55, "#FFFFFF", 0.55), (1, "#FFFFFF", 0.03)], cx=0.5, cy=0.82, r=0.75)
    out = [f'<rect width="{w}" height="{h}" fill="#FFFFFF" opacity="0.03"/>',
           f'<rect width="{w}" height="{h}" fill="url(#mg)"/>']
    return doc(w, h, "".join(out), defs)


def build():
    sprites = []
    svg, ppu = strip()
    sprites.append(dict(name="bg_strip", svg=svg, pivot=(0.5, 0.0), ppu=round(1024 / STRIP_UNITS, 3)))
    sprites.append(dict(name="bg_beach", svg=beach(), pivot=(0.5, 0.0)))
    for i in range(3):
        sprites.append(dict(name=f"bg_wave{i}", svg=wave(i), pivot=(0.5, 0.5)))
    for i in range(4):
        sprites.append(dict(name=f"bg_cloud{i + 1}", svg=cloud(i), pivot=(0.5, 0.5)))
    for i in range(4):
        sprites.append(dict(name=f"bg_bird{i}", svg=bird(i), pivot=(0.5, 0.5)))
    for i in range(3):
        sprites.append(dict(name=f"bg_twinkle{i + 1}", svg=twinkle(i), pivot=(0.5, 0.5)))
        sprites.append(dict(name=f"bg_planet{i + 1}", svg=planet(i), pivot=(0.5, 0.5)))
    sprites.append(dict(name="bg_starfield", svg=starfield(), pivot=(0.5, 0.5)))
    sprites.append(dict(name="bg_sun", svg=sun(), pivot=(0.5, 0.5)))
    sprites.append(dict(name="bg_island_far", svg=island_far(), pivot=(0.5, 0.0)))
    sprites.append(dict(name="bg_fever", svg=fever_picture(), pivot=(0.5, 0.5), ppu=round(960 / 26, 3)))
    sprites.append(dict(name="bg_fever_mask", svg=fever_mask(), pivot=(0.5, 0.5), ppu=round(480 / 26, 3)))
    # The beach and its sky on one page, space and the fever on another: the
    # main screen shows only the first; a run climbs into the second.
    for s in sprites:
        far = s["name"].startswith(("bg_twinkle", "bg_planet", "bg_starfield", "bg_fever"))
        s["page"] = "space" if far else "beach"
    anims = {"background": {"bird": {"fps": 8, "frames": [f"bg_bird{i}" for i in range(4)]}}}
    # The sky's clouds, birds and planets are small drawings on roomy canvases:
    # the pages keep only the drawn parts.
    return {"name": "Background Atlas", "sprites": sprites, "animations": anims, "pack_trim": True}
