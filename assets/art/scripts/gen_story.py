"""Story Atlas: the sets and props of the nine story episodes, loaded only with the story.

The cubelets and the hero come from their own atlases; this one holds what only the tale needs:
a painted backdrop per episode (drawn small, 270 x 480 at 25 px per unit, so each fills the
10.8 x 19.2 unit view), the cubenet the four cubelets become, the huge planet, speech marks,
fragments, flames and the caption box with the tale's buttons.
"""
import math
import random
from svgkit import *
import gen_box
import uikit

BW, BH = 270, 480          # backdrop canvas, px
BG_PPU = 25                # 10.8 x 19.2 units
GREEN = (110, 206, 90)


def backdrop(stops, body, defs=""):
    g = lin_grad("sky", stops)
    return doc(BW, BH, f'<rect width="{BW}" height="{BH}" fill="url(#sky)"/>' + body, g + defs)


def hills(y, fill, dark, amp=18, phase=0.0, sw=3):
    pts = []
    for i in range(0, 29):
        x = i * 10
        pts.append((x, y + amp * math.sin(i * 0.45 + phase) * math.cos(i * 0.17 + phase * 0.5)))
    d = "M0," + f(pts[0][1]) + "".join(f" L{f(x)},{f(py)}" for x, py in pts) + f" L{BW},{BH} L0,{BH} Z"
    shade_d = "M0," + f(pts[0][1] + 30) + "".join(f" L{f(x)},{f(py + 30)}" for x, py in pts) + f" L{BW},{BH} L0,{BH} Z"
    return path(d, fill=fill, sw=sw) + path(shade_d, fill=dark)


def little_cloud(cx, cy, s, fill=WHITE, opacity=1.0):
    circles = [(cx - 14 * s, cy, 10 * s), (cx, cy - 7 * s, 13 * s), (cx + 14 * s, cy, 10 * s), (cx, cy + 3 * s, 11 * s)]
    return group(puffy(circles, fill, hexc(mix((200, 225, 245), (255, 255, 255), 0.3)), sw=2.5, highlight=False),
                 opacity=opacity)


def stars_field(rng, n, ymax, col="#FFFFFF"):
    out = []
    for _ in range(n):
        x, y, r = rng.uniform(0, BW), rng.uniform(0, ymax), rng.choice((0.6, 0.8, 1.1, 1.5))
        out.append(circle(x, y, r, fill=col, opacity=rng.uniform(0.5, 1.0)))
    return "".join(out)


def flowers(rng, y0, y1, n):
    out = []
    for _ in range(n):
        x, y = rng.uniform(6, BW - 6), rng.uniform(y0, y1)
        c = rng.choice(("#FFFFFF", "#FFD84A", "#FF8FB1"))
        out.append(circle(x, y, 2.2, fill=c) + circle(x, y, 0.9, fill="#FFB000"))
    return "".join(out)


def bg_meadow(warm=False):
    rng = random.Random(11 if not warm else 12)
    stops = ([(0, "#FFB98A"), (0.45, "#FFE3B3"), (0.7, "#FFF3D9")] if warm else
             [(0, "#59B8F0"), (0.5, "#A8E0FA"), (0.72, "#E4F7FF")])
    body = [circle(200 if not warm else 70, 110 if not warm else 240, 36, fill="#FFF6C8", opacity=0.55),
            circle(200 if not warm else 70, 110 if not warm else 240, 24, fill="#FFF1A0")]
    body += [little_cloud(60, 80, 1.3), little_cloud(215, 180, 1.0), little_cloud(120, 40, 0.8, opacity=0.8)]
    body.append(hills(300, hexc(light(GREEN, 0.25)), hexc(GREEN), amp=14, phase=1.0))
    body.append(hills(350, hexc(GREEN), hexc(shade(GREEN, 0.18)), amp=10, phase=2.2))
    if warm:
        # a lone tree on the far hill
        body.append(path("M218,302 L220,262", stroke=OUTLINE, sw=6) + path("M218,302 L220,262", stroke="#8A5A3A", sw=3))
        body.append(puffy([(212, 258, 12), (226, 252, 13), (220, 242, 11)], "#4CB04A", "#3B963C", sw=3, highlight=False))
    body.append(flowers(rng, 370, 470, 40))
    return backdrop(stops, "".join(body))


def bg_road():
    rng = random.Random(13)
    body = [little_cloud(200, 70, 1.2), little_cloud(60, 150, 0.9)]
    body.append(hills(270, "#9BD98A", "#86CC76", amp=8, phase=0.3))
    body.append(hills(320, hexc(GREEN), hexc(shade(GREEN, 0.15)), amp=12, phase=3.1))
    # the road winds from the foreground to the horizon
    body.append(path("M95,480 Q120,400 150,360 Q175,325 140,300 Q128,290 136,280 L142,280 Q150,292 158,300 "
                     "Q200,335 170,370 Q145,410 185,480 Z", fill="#F2D8A0", sw=3))
    body.append(path("M140,470 Q150,420 162,380", stroke="#FFFFFF", sw=2, opacity=0.7))
    body.append(flowers(rng, 380, 470, 26))
    # a signpost pointing up the road
    body.append(rrect(214, 380, 5, 50, 2, fill="#8A5A3A", sw=2) + poly([(200, 378), (240, 378), (248, 388), (240, 398), (200, 398)],
                                                                       fill="#FFD36E", sw=2.5))
    return backdrop([(0, "#7CC8F5"), (0.5, "#BFEAFF"), (0.62, "#FFF4D6")], "".join(body))


def bg_night():
    rng = random.Random(14)
    body = [stars_field(rng, 70, 300)]
    # the moon low enough to clear the caption box across the top of the screen
    body.append(circle(205, 168, 26, fill="#FFF4C2", opacity=0.3) + circle(205, 168, 18, fill="#FFF1B0", sw=2.5) +
                circle(211, 164, 14, fill="#1E2A5C"))
    body.append(hills(300, "#2C3D78", "#24336A", amp=16, phase=0.7))
    body.append(hills(350, "#24506A", "#1D4459", amp=8, phase=2.0))
    # the warm glow of the fire on the ground
    body.append(ellipse(135, 400, 120, 45, fill="url(#glow)"))
    return backdrop([(0, "#0E1333"), (0.55, "#27336E"), (0.75, "#3F4C8E")], "".join(body),
                    rad_grad("glow", [(0, "#FFB347", 0.55), (1, "#FFB347", 0)]))


def bg_chaos():
    out = []
    cx, cy = 135, 250
    for i in range(24):
        a0, a1 = 2 * math.pi * i / 24, 2 * math.pi * (i + 0.5) / 24
        pts = [(cx, cy), (cx + 600 * math.cos(a0), cy + 600 * math.sin(a0)), (cx + 600 * math.cos(a1), cy + 600 * math.sin(a1))]
        out.append(poly(pts, fill="#FF7A45" if i % 2 else "#FF9E4A"))
    out.append(circle(cx, cy, 70, fill="#FFD36E", opacity=0.55))
    # comic zigzags in the corners
    for x, y, s in ((30, 60, 1), (240, 420, -1), (230, 70, 1)):
        out.append(path(f"M{x - 14},{y} l8,-10 l6,12 l8,-12 l6,10", stroke=OUTLINE, sw=3))
    out.append(hills(400, "#C95533", "#B04628", amp=6, phase=1.5))
    return backdrop([(0, "#FF5A3C"), (1, "#FFB04A")], "".join(out))


def bg_fusion():
    rng = random.Random(16)
    out = []
    cx, cy = 135, 240
    for i in range(18):
        a0, a1 = 2 * math.pi * i / 18, 2 * math.pi * (i + 0.45) / 18
        pts = [(cx, cy), (cx + 600 * math.cos(a0), cy + 600 * math.sin(a0)), (cx + 600 * math.cos(a1), cy + 600 * math.sin(a1))]
        out.append(poly(pts, fill="#B38CF0", opacity=0.45))
    out.append(circle(cx, cy, 110, fill="url(#core)"))
    for _ in range(26):
        x, y = rng.uniform(10, BW - 10), rng.uniform(10, BH - 10)
        out.append(soft_star(x, y, rng.uniform(2.5, 5.5), fill="#FFF3A8", opacity=0.85))
    return backdrop([(0, "#3A1F6E"), (0.5, "#6B45B5"), (1, "#2E1A54")], "".join(out),
                    rad_grad("core", [(0, "#FFFFFF", 0.85), (0.4, "#F3D9FF", 0.5), (1, "#B38CF0", 0)]))


def bg_space():
    rng = random.Random(17)
    out = [ellipse(80, 150, 120, 70, fill="url(#neb1)"), ellipse(200, 330, 110, 80, fill="url(#neb2)")]
    out.append(stars_field(rng, 120, BH))
    for _ in range(10):
        out.append(soft_star(rng.uniform(0, BW), rng.uniform(0, BH), rng.uniform(2.5, 4), fill="#FFFFFF"))
    return backdrop([(0, "#0B0820"), (0.6, "#1B1140"), (1, "#2E1A54")], "".join(out),
                    rad_grad("neb1", [(0, "#C05CFF", 0.35), (1, "#C05CFF", 0)]) +
                    rad_grad("neb2", [(0, "#3FB8FF", 0.3), (1, "#3FB8FF", 0)]))


def bg_atmosphere():
    rng = random.Random(18)
    out = [stars_field(rng, 50, 200)]
    # the planet's rim fills the lower screen: a glowing curve with cloud bands
    out.append(circle(135, 900, 560, fill="url(#halo)"))
    out.append(circle(135, 920, 540, fill="#5AA9E6", sw=3))
    out.append(group("".join(ellipse(135, 920, 540 - k * 40, 520 - k * 40, fill="#8FD0F7" if k % 2 else "#6FBDEE")
                             for k in range(1, 6)), clip="rim"))
    out.append(group(little_cloud(60, 440, 1.4) + little_cloud(200, 420, 1.2) + little_cloud(130, 465, 1.6), opacity=0.9))
    return backdrop([(0, "#120B2E"), (0.55, "#3B2470"), (0.8, "#FF9C6B")], "".join(out),
                    rad_grad("halo", [(0.9, "#FFD2A0", 0.9), (1, "#FFD2A0", 0)]) +
                    clip_path("rim", circle(135, 920, 540)))


def bg_sky():
    body = [little_cloud(40, 60, 1.8), little_cloud(230, 40, 1.5), little_cloud(140, 120, 1.2, opacity=0.9),
            little_cloud(240, 200, 1.0, opacity=0.8)]
    body.append(rrect(-5, 330, BW + 10, 60, 0, fill="#26C4BE"))
    for y in (345, 362, 378):
        body.append(path(f"M0,{y} q15,-5 30,0 t30,0 t30,0 t30,0 t30,0 t30,0 t30,0 t30,0 t30,0", stroke="#FFFFFF", sw=1.6,
                         opacity=0.6))
    body.append(path("M0,390 Q70,378 135,390 T270,386 L270,480 L0,480 Z", fill="#F6DCA4", sw=3))
    body.append(path("M0,420 Q80,410 150,422 T270,418 L270,480 L0,480 Z", fill="#EFC987"))
    return backdrop([(0, "#8FD0F7"), (0.45, "#BDE8FF"), (0.68, "#E6F7FF")], "".join(body))


def cubenet(glow=False):
    """The four cubelets fused into one: a 2 x 2 block with the colours in its quarters, the net
    of seams between them and one shared face."""
    w, h = 340, 330
    x0, y0, s, r = 20, 30, 290, 60
    cid = "cn"
    quarters = ""
    for (qx, qy), c in zip(((0, 0), (1, 0), (0, 1), (1, 1)), (1, 2, 3, 4)):
        base = BOX[c]
        quarters += rrect(x0 + qx * s / 2, y0 + qy * s / 2, s / 2, s / 2, 0, fill=hexc(base))
        quarters += rrect(x0 + qx * s / 2, y0 + qy * s / 2 + s * 0.38, s / 2, s * 0.12, 0, fill=hexc(shade(base, 0.18)))
        quarters += rrect(x0 + qx * s / 2, y0 + qy * s / 2, s / 2, s * 0.07, 0, fill=hexc(light(base, 0.3)))
    net = ""
    for k in range(1, 4):
        net += path(f"M{f(x0 + s * k / 4)},{y0} L{f(x0 + s * k / 4)},{y0 + s}", stroke=WHITE, sw=5 if k == 2 else 2.5,
                    opacity=0.8 if k == 2 else 0.45)
        net += path(f"M{x0},{f(y0 + s * k / 4)} L{x0 + s},{f(y0 + s * k / 4)}", stroke=WHITE, sw=5 if k == 2 else 2.5,
                    opacity=0.8 if k == 2 else 0.45)
    out = [rrect(x0, y0, s, s, r, fill=OUTLINE)]
    out.append(group(quarters + net, clip=cid))
    out.append(rrect(x0 + 26, y0 + 50, 18, 70, 9, fill=WHITE, opacity=0.5))
    out.append(rrect(x0, y0, s, s, r, sw=9))
    cx, cy = x0 + s / 2, y0 + s / 2 + 10
    face = eye(cx - 62, cy - 20, 36, 42, look=(0.1, -0.2), pupil=0.55, sw=7) + eye(cx + 62, cy - 20, 36, 42, look=(0.1, -0.2), pupil=0.55, sw=7)
    face += path(f"M{f(cx - 40)},{f(cy + 48)} Q{f(cx)},{f(cy + 86)} {f(cx + 40)},{f(cy + 48)} Z", fill="#6B1F3A", sw=7)
    face += ellipse(cx - 110, cy + 40, 18, 10, fill="#FF6F91", opacity=0.55) + ellipse(cx + 110, cy + 40, 18, 10, fill="#FF6F91", opacity=0.55)
    out.append(face)
    # the little crown of the purple one and the red one's sprout survive the fusion
    out.append(group(poly([(96, 34), (92, 8), (108, 22), (120, 2), (132, 22), (148, 8), (144, 34)], fill="#FFC905", sw=6),
                     transform=rot(-10, 120, 30)))
    out.append(path("M240,30 Q236,16 240,4", sw=6) +
               path("M240,4 Q250,-12 268,-8 Q262,6 240,4 Z", fill="#7BD65A", sw=5))
    if glow:
        return doc(w, h, rrect(x0 - 14, y0 - 14, s + 28, s + 28, r + 14, fill="#FFF3A8", opacity=0.9) + "".join(out),
                   clip_path(cid, rrect(x0, y0, s, s, r)))
    return doc(w, h, "".join(out), clip_path(cid, rrect(x0, y0, s, s, r)))


def planet():
    s = 720
    c = s / 2
    out = [circle(c, c, c - 8, fill="url(#pl)", sw=10)]
    bands = ""
    for k, (y, hh, col) in enumerate(((170, 40, "#FFB36B"), (260, 60, "#F58B5A"), (380, 46, "#FFCF8A"),
                                      (470, 70, "#E8704E"), (580, 36, "#FFB36B"))):
        bands += path(f"M0,{y} Q{c},{y - 30} {s},{y + 10} L{s},{y + hh} Q{c},{y + hh - 26} 0,{y + hh + 6} Z", fill=col, opacity=0.8)
    bands += ellipse(470, 420, 70, 40, fill="#C9533A", opacity=0.85) + ellipse(460, 410, 40, 20, fill="#E8704E")
    out.append(group(bands, clip="pc"))
    out.append(group(f'<rect x="0" y="0" width="{s}" height="{s}" fill="url(#shadow)"/>', clip="pc"))
    out.append(ellipse(230, 190, 90, 40, fill=WHITE, opacity=0.35, extra=f' transform="{rot(-30, 230, 190)}"'))
    out.append(circle(c, c, c - 8, sw=10))
    return doc(s, s, "".join(out),
               rad_grad("pl", [(0, "#FFD79A"), (1, "#F59A5A")], cx=0.4, cy=0.35, r=0.7) +
               rad_grad("shadow", [(0.55, "#2B2440", 0), (1, "#2B2440", 0.45)], cx=0.35, cy=0.3, r=0.8) +
               clip_path("pc", circle(c, c, c - 8)))


def mark(kind):
    s = 120
    if kind == "question":
        body = text(60, 98, "?", 100, fill="#FFD84A", sw=14)
    elif kind == "exclaim":
        body = text(60, 100, "!", 104, fill="#FF5C6A", sw=14)
    elif kind == "heart":
        body = path("M60,104 C10,70 8,34 34,24 C48,19 58,28 60,38 C62,28 72,19 86,24 C112,34 110,70 60,104 Z",
                    fill="#FF6F91", sw=8) + ellipse(40, 42, 9, 6, fill=WHITE, opacity=0.8)
    elif kind == "zzz":
        body = text(42, 96, "z", 50, fill=WHITE, sw=9) + text(78, 62, "Z", 44, fill=WHITE, sw=8)
    elif kind == "anger":
        body = "".join(group(path("M30,48 Q44,44 48,30", stroke="#FF3B5C", sw=13), transform=rot(a, 60, 60))
                       for a in (0, 90, 180, 270))
        body = "".join(group(path("M28,46 Q44,44 46,28", stroke=OUTLINE, sw=20), transform=rot(a, 60, 60))
                       for a in (0, 90, 180, 270)) + body
    elif kind == "note":
        body = (ellipse(42, 92, 18, 13, fill="#FFD84A", sw=6) + path("M58,90 L58,22 L92,32 L92,48 L58,40", fill="#FFD84A", sw=6))
    elif kind == "sweat":
        body = path("M60,14 Q96,68 60,104 Q24,68 60,14 Z", fill="#BDEBFF", sw=7) + ellipse(50, 66, 8, 14, fill=WHITE, opacity=0.7)
    else:
        raise ValueError(kind)
    return doc(s, s, body)


def fight_cloud(i):
    s = 420
    rng = random.Random(30 + i)
    circles = [(s / 2 + 120 * math.cos(a) * rng.uniform(0.8, 1.1), s / 2 + 90 * math.sin(a) * rng.uniform(0.8, 1.1), rng.uniform(62, 86))
               for a in [2 * math.pi * k / 8 + i * 0.3 for k in range(8)]] + [(s / 2, s / 2, 110)]
    out = [puffy(circles, "#F4F1EA", "#D8D2C6", sw=8)]
    for k in range(5):
        a = 2 * math.pi * k / 5 + i
        x, y = s / 2 + 150 * math.cos(a), s / 2 + 120 * math.sin(a)
        out.append(star(x, y, 22, 10, fill="#FFD84A", sw=5))
    # arms and legs poking out of the scuffle
    for k, c in enumerate((1, 2, 3, 4)):
        a = 2 * math.pi * k / 4 + 0.6 + i * 0.5
        x, y = s / 2 + 165 * math.cos(a), s / 2 + 135 * math.sin(a)
        out.insert(0, rrect(x - 22, y - 22, 44, 44, 12, fill=hexc(BOX[c]), sw=6))
    return doc(s, s, "".join(out))


def shard(c, i):
    s = 90
    rng = random.Random(c * 10 + i)
    pts = [(45 + 34 * math.cos(a) * rng.uniform(0.7, 1.1), 45 + 34 * math.sin(a) * rng.uniform(0.7, 1.1))
           for a in [2 * math.pi * k / 5 + rng.uniform(-0.3, 0.3) for k in range(5)]]
    base = BOX[c]
    return doc(s, s, poly(pts, fill=hexc(base), sw=6) + poly(pts[:3] + [(45, 45)], fill=hexc(light(base, 0.3))) +
               poly(pts, sw=6))


def flame():
    w, h = 300, 420
    outer = "M150,410 C40,380 30,250 90,150 C110,200 120,210 130,200 C120,120 150,60 190,10 C190,90 260,150 260,260 C262,350 220,400 150,410 Z"
    inner = "M150,395 C90,380 80,300 120,240 C130,270 140,275 150,270 C145,220 165,180 190,150 C195,210 230,250 228,310 C226,360 200,390 150,395 Z"
    core = "M150,385 C120,375 112,335 135,305 C145,325 160,325 170,300 C186,330 190,370 150,385 Z"
    return doc(w, h, path(outer, fill="#FF6A3D", sw=8) + path(inner, fill="#FFB347") + path(core, fill="#FFF1A0"))


def campfire(i):
    w, h = 240, 240
    logs = (group(rrect(40, 190, 160, 26, 13, fill="#8A5A3A", sw=6), transform=rot(12, 120, 203)) +
            group(rrect(40, 190, 160, 26, 13, fill="#A06A44", sw=6), transform=rot(-12, 120, 203)))
    k = [1.0, 0.9, 1.06][i]
    fl = (f"M120,{f(200 - 150 * k)} C150,{f(200 - 100 * k)} 180,{f(200 - 60 * k)} 170,185 C160,205 80,205 70,185 "
          f"C60,{f(200 - 70 * k)} {90 + i * 6},{f(200 - 95 * k)} 120,{f(200 - 150 * k)} Z")
    fi = (f"M{120 + (i - 1) * 6},{f(200 - 100 * k)} C140,{f(200 - 70 * k)} 150,170 142,188 C132,200 108,200 98,188 "
          f"C92,170 100,{f(200 - 60 * k)} {120 + (i - 1) * 6},{f(200 - 100 * k)} Z")
    return doc(w, h, ellipse(120, 205, 100, 18, fill="#3A2A4A", opacity=0.4) + path(fl, fill="#FF7A3D", sw=7) +
               path(fi, fill="#FFD36E") + logs)


def glow(col="#FFFFFF"):
    s = 256
    return doc(s, s, circle(s / 2, s / 2, s / 2, fill="url(#g)"), rad_grad("g", [(0, col, 1), (0.35, col, 0.6), (1, col, 0)]))


def speed_line():
    w, h = 40, 400
    return doc(w, h, path("M20,0 L26,400 L14,400 Z", fill=WHITE, opacity=0.9))


def caption_box():
    w, h = 200, 200
    r, sw = 48, 8
    body = (rrect(sw / 2, sw / 2 + 8, w - sw, h - sw - 8, r, fill=OUTLINE, opacity=0.35) +
            rrect(sw / 2, sw / 2, w - sw, h - sw - 8, r, fill="#FFF8EC", sw=sw) +
            rrect(sw + 12, sw + 10, w - 2 * sw - 24, 14, 7, fill=WHITE, opacity=0.9))
    return doc(w, h, body), [int(r + sw), int(r + sw + 8), int(r + sw), int(r + sw)]


def ui_button(top, bottom):
    w, h = 200, 120
    return doc(w, h, uikit.button(w, h, top, bottom)), [60, 60, 60, 50]


def icon(kind):
    s = 80
    if kind == "next":
        body = poly([(22, 14), (62, 40), (22, 66)], fill=WHITE, sw=7)
    elif kind == "skip":
        body = poly([(8, 16), (38, 40), (8, 64)], fill=WHITE, sw=6) + poly([(38, 16), (68, 40), (38, 64)], fill=WHITE, sw=6)
    elif kind == "auto":
        body = (path("M58,26 A24,24 0 1 0 64,46", stroke=OUTLINE, sw=16) + path("M58,26 A24,24 0 1 0 64,46", stroke=WHITE, sw=8) +
                poly([(50, 14), (70, 24), (54, 38)], fill=WHITE, sw=5))
    else:
        raise ValueError(kind)
    return doc(s, s, body)


def build():
    sprites = []

    def add(name, svg, pivot=(0.5, 0.5), ppu=100, border=None):
        d = dict(name=name, svg=svg, pivot=pivot, ppu=ppu)
        if border:
            d["border"] = border
        sprites.append(d)

    add("story_white", doc(16, 16, f'<rect width="16" height="16" fill="{WHITE}"/>'))
    for i, svg in enumerate((bg_meadow(), bg_meadow(True), bg_road(), bg_night(), bg_chaos(), bg_fusion(), bg_space(),
                             bg_atmosphere(), bg_sky()), start=1):
        add(f"story_bg_ep{i}", svg, ppu=BG_PPU)
    add("story_cubenet", cubenet(), pivot=(0.5, 0.45))
    add("story_cubenet_glow", cubenet(True), pivot=(0.5, 0.45))
    add("story_planet", planet())
    for kind in ("question", "exclaim", "heart", "zzz", "anger", "note", "sweat"):
        add(f"story_mark_{kind}", mark(kind))
    for i in range(2):
        add(f"story_fight{i}", fight_cloud(i))
    for c in (1, 2, 3, 4):
        for i in range(2):
            add(f"story_shard{c}_{i}", shard(c, i))
    add("story_flame", flame(), pivot=(0.5, 0.05))
    for i in range(3):
        add(f"story_campfire{i}", campfire(i), pivot=(0.5, 0.12))
    add("story_glow", glow())
    add("story_glow_warm", glow("#FFD36E"))
    add("story_speedline", speed_line())
    svg, border = caption_box()
    add("story_caption_box", svg, border=border)
    svg, border = ui_button("#FF8FB1", "#E0567E")
    add("story_btn_pink", svg, border=border)
    svg, border = ui_button("#8FD8FF", "#3FA7E0")
    add("story_btn_blue", svg, border=border)
    svg, border = ui_button("#C9C3D6", "#9A93AB")
    add("story_btn_grey", svg, border=border)
    for kind in ("next", "skip", "auto"):
        add(f"story_icon_{kind}", icon(kind))
    return {"name": "Story Atlas", "sprites": sprites,
            "animations": {"story_campfire": {"burn": {"fps": 8, "frames": [f"story_campfire{i}" for i in (0, 1, 2, 1)]}}}}
