"""Main Atlas: the main screen's world: the hero standing, jumping off and falling in, the
sleepy cloud with its coloured spits, the landing dust, coins and the little island."""
import math
from svgkit import *
from hero import hero, LOOKS

W, H = 240, 232
PIVOT = (0.5, 28 / H)
VOMIT = {"b": (71, 198, 243), "p": (137, 112, 178), "r": (234, 28, 67), "y": (255, 201, 5)}
CLOUD = (246, 242, 255)


CLOUD_PUFFS = [(110, 160, 62), (180, 112, 78), (262, 104, 70), (322, 150, 62), (210, 172, 70), (150, 182, 48),
               (290, 184, 48)]


def cloud_body():
    w, h = 420, 260
    out = [puffy(CLOUD_PUFFS, hexc(CLOUD), hexc(shade(CLOUD, 0.09)), sw=8)]
    out.append(ellipse(120, 168, 20, 11, fill="#FF9EC0", opacity=0.6))
    out.append(ellipse(300, 168, 20, 11, fill="#FF9EC0", opacity=0.6))
    out.append(path("M198,178 Q210,190 222,178", sw=6))
    return doc(w, h, "".join(out))


def cloud_eyes(asleep):
    w, h = 420, 260
    out = []
    for ex in (160, 260):
        if asleep:
            # Lids of the cloud's own colour cover the open eyes drawn beneath.
            out.append(ellipse(ex, 142, 27, 31, fill=hexc(CLOUD)))
            out.append(path(f"M{ex - 20},148 Q{ex},162 {ex + 20},148", sw=7))
        else:
            out.append(eye(ex, 142, 19, 23, look=(0, 0.4), pupil=0.58, sw=6))
    return doc(w, h, "".join(out))


def zzz(i):
    s = 0.7 + 0.15 * i
    return doc(60, 60, text(30, 44, "z", 40 * s, fill="#FFFFFF", sw=7))


def vomit(color, i, n):
    """A stream of coloured cloud pouring from the cloud's mouth; pivot at the mouth (top)."""
    w, h = 180, 320
    c = VOMIT[color]
    t = i / (n - 1)
    out = []
    head = 30 + 270 * min(1.0, t * 1.25)
    tail = 20 + 280 * max(0.0, (t - 0.45) / 0.55)
    k = 0
    y = tail
    while y < head:
        r = 20 + 14 * math.sin(k * 1.7 + i) * 0.5 + 8 * (y / h)
        x = 90 + 10 * math.sin(y / 30 + i * 0.8)
        out.append(path(blob(x, y, r * 1.1, r, n=7, wobble=0.1, phase=k + i), fill=hexc(c), sw=6))
        out.append(ellipse(x - r * 0.35, y - r * 0.35, r * 0.35, r * 0.2, fill=WHITE, opacity=0.55))
        y += 24
        k += 1
    if t > 0.3:
        for j in range(3):
            sx = 90 + (j - 1) * 50
            sy = min(head, h - 30) - 10 - 20 * j
            out.append(soft_star(sx, sy, 9, fill=WHITE, sw=3))
    return doc(w, h, "".join(out))


def vomit_mid(color, i):
    w, h = 160, 100
    c = VOMIT[color]
    out = []
    r = [10, 26, 34][i]
    out.append(path(blob(80, 40, r * 1.5, r, n=8, wobble=0.15, phase=i), fill=hexc(light(c, 0.15)), sw=6))
    if i:
        for j in (-1, 1):
            out.append(circle(80 + j * (r * 1.5 + 10), 40 + 10 * i, 6 + 2 * i, fill=hexc(c), sw=4))
    return doc(w, h, "".join(out))


def dust(i, n):
    w, h = 300, 120
    t = i / (n - 1)
    out = []
    for side in (-1, 1):
        for k in range(3):
            x = 150 + side * (30 + 90 * t + k * 22 * t)
            y = 96 - k * 8 - 10 * t
            r = (16 - k * 3) * (1 - 0.6 * t) + 4
            out.append(group(path(blob(x, y, r * 1.2, r, 7, 0.12, k), fill="#FFF6E4", sw=5), opacity=1 - t * 0.7))
    return doc(w, h, "".join(out))


def coin(i, n, size=90):
    """A gold coin turning: squeezes horizontally over the frames."""
    w = h = size
    k = abs(math.cos(math.pi * i / n))
    rx = max(0.12, k) * size * 0.42
    c = size / 2
    out = [ellipse(c, c, rx, size * 0.42, fill="#F5A300", sw=size * 0.07),
           ellipse(c, c, rx * 0.72, size * 0.30, fill="#FFD23F")]
    if k > 0.4:
        out.append(rrect(c - rx * 0.12, c - size * 0.17, rx * 0.24, size * 0.34, rx * 0.1, fill="#F5A300"))
    out.append(ellipse(c - rx * 0.4, c - size * 0.2, rx * 0.16, size * 0.08, fill=WHITE, opacity=0.8))
    return doc(w, h, "".join(out))


def island():
    w, h = 700, 260
    out = [ellipse(350, 150, 330, 80, fill=hexc(SEA), opacity=0.35),
           path("M40,130 Q350,40 660,130 Q620,210 350,220 Q80,210 40,130 Z", fill=hexc(SAND), sw=8)]
    out.append(path("M70,140 Q350,200 630,140 Q600,200 350,210 Q100,200 70,140 Z", fill=hexc(shade(SAND, 0.12))))
    out.append(path("M40,130 Q350,40 660,130 Q620,210 350,220 Q80,210 40,130 Z", sw=8))
    for x, y in ((180, 120), (520, 118), (430, 150)):
        out.append(ellipse(x, y, 14, 5, fill="#FFFFFF", opacity=0.6))
    # a starfish and a shell for scale
    out.append(star(140, 150, 16, 7, fill="#FF8A7A", sw=4))
    out.append(path("M560,150 q14,-24 28,0 z", fill="#FFD9E6", sw=4))
    return doc(w, h, "".join(out))


def sandcastle():
    """The normal unit's decoration: a little sandcastle with a red pennant."""
    w, h = 260, 240
    sand, dark = hexc(SAND), hexc(shade(SAND, 0.14))
    out = [ellipse(130, 222, 118, 14, fill=OUTLINE, opacity=0.18)]
    for x, y, tw, th in ((22, 120, 64, 100), (174, 120, 64, 100), (70, 80, 120, 140)):
        out.append(rrect(x, y, tw, th, 8, fill=sand, sw=7))
        out.append(rrect(x + 4, y + th * 0.62, tw - 8, th * 0.34, 6, fill=dark))
        for k in range(3):
            cx = x + tw * (k + 0.5) / 3
            out.append(rrect(cx - tw / 9, y - 16, tw * 2 / 9, 22, 4, fill=sand, sw=7))
    out.append(path("M110,220 L110,178 Q130,160 150,178 L150,220 Z", fill="#8A6A4A", sw=6))
    out.append(path("M130,64 L130,18", sw=6))
    out.append(poly([(130, 18), (172, 30), (130, 42)], fill="#EA1C43", sw=5))
    out.append(star(54, 170, 12, 5, fill="#FF8A7A", sw=3))
    return doc(w, h, "".join(out))


def surfboard():
    """The special unit's decoration: a tangerine surfboard stuck in the sand."""
    w, h = 200, 320
    out = [ellipse(100, 300, 80, 12, fill=OUTLINE, opacity=0.18)]
    board = "M100,20 Q150,90 140,220 Q130,300 100,306 Q70,300 60,220 Q50,90 100,20 Z"
    out.append(path(board, fill="#FF8C42", sw=8))
    out.append(path("M100,34 Q112,120 108,290", stroke="#E2203C", sw=12))
    out.append(path("M86,60 Q76,110 78,160", stroke=WHITE, sw=7, opacity=0.6))
    out.append(path(board, sw=8))
    out.append(path("M30,300 Q100,270 170,300 Z", fill=hexc(SAND), sw=6))
    return doc(w, h, "".join(out))


def build():
    sprites, anims = [], {}
    for look in LOOKS:
        seq = {"body": [], "back": [], "jump": [], "fall": []}
        for i in range(6):
            ph = 2 * math.pi * i / 6
            kw = dict(sx=1 + 0.02 * math.sin(ph), sy=1 - 0.03 * math.sin(ph), tails=i * math.pi / 3)
            n = f"mainidle_{look}_body{i}"
            sprites.append(dict(name=n, svg=doc(W, H, hero(look, only="body", uid=n, eyes="closed" if i == 4 else "open",
                                                           **kw)), pivot=PIVOT))
            seq["body"].append(n)
            n = f"mainidle_{look}_back{i}"
            sprites.append(dict(name=n, svg=doc(W, H, hero(look, only="back", uid=n, **kw)), pivot=PIVOT))
            seq["back"].append(n)
        jump = [dict(sx=1.16, sy=0.82, eyes="closed", mouth="grin"), dict(sx=1.2, sy=0.78, eyes="closed", mouth="grin", arms="down"),
                dict(sx=0.88, sy=1.14, lift=16, arms="up", feet="dangle", mouth="open", look_dir=(0, -0.9)),
                dict(sx=0.92, sy=1.1, lift=26, arms="up", feet="tuck", mouth="grin", eyes="happy"),
                dict(sx=0.96, sy=1.05, lift=26, arms="wave", feet="tuck", mouth="open", eyes="star")]
        for i, kw in enumerate(jump):
            n = f"mainjump_{look}{i}"
            sprites.append(dict(name=n, svg=doc(W, H, hero(look, uid=n, **kw)), pivot=PIVOT))
            seq["jump"].append(n)
        for i in range(4):
            n = f"skyhop_{look}_fall_right{i}"
            kw = dict(sx=0.94, sy=1.07, lift=22, arms="up" if i % 2 == 0 else "wave", feet="dangle", mouth="yell",
                      look_dir=(0, 0.9), tilt=(-6, 4, 8, -3)[i], tails=i)
            sprites.append(dict(name=n, svg=doc(W, H, hero(look, uid=n, **kw)), pivot=PIVOT))
            seq["fall"].append(n)
        anims[f"main_{look}"] = {"idle_body": {"fps": 8, "frames": seq["body"]}, "idle_back": {"fps": 8, "frames": seq["back"]},
                                 "jump": {"fps": 12, "frames": seq["jump"]}, "fall": {"fps": 10, "frames": seq["fall"]}}
    # The shadow under the standing character, drawn as the hero's atlas draws it.
    sprites.append(dict(name="main_unit_shadow",
                        svg=doc(120, 30, ellipse(60, 15, 56, 12, fill=OUTLINE, opacity=0.28)), pivot=(0.5, 0.5)))
    sprites.append(dict(name="cloud_main", svg=cloud_body(), pivot=(0.5, 0.5)))
    sprites.append(dict(name="cloud_eye_sleep", svg=cloud_eyes(True), pivot=(0.5, 0.5)))
    sprites.append(dict(name="cloud_eye_open", svg=cloud_eyes(False), pivot=(0.5, 0.5)))
    for i in range(3):
        sprites.append(dict(name=f"cloud_zzz{i}", svg=zzz(i), pivot=(0.5, 0.5)))
    cloud = {}
    for c in VOMIT:
        frames = []
        for i in range(7):
            n = f"vomit_{c}{i}"
            sprites.append(dict(name=n, svg=vomit(c, i, 7), pivot=(0.5, 1.0)))
            frames.append(n)
        for i in range(3):
            sprites.append(dict(name=f"vomit_{c}_mid{i}", svg=vomit_mid(c, i), pivot=(0.5, 0.6)))
        cloud[f"vomit_{c}"] = {"fps": 12, "frames": frames}
        cloud[f"vomit_{c}_mid"] = {"fps": 7, "frames": [f"vomit_{c}_mid1", f"vomit_{c}_mid2"]}
    anims["cloud"] = cloud
    dusts = []
    for i in range(5):
        sprites.append(dict(name=f"main_dust{i}", svg=dust(i, 5), pivot=(0.5, 0.15)))
        dusts.append(f"main_dust{i}")
    coins = []
    for i in range(6):
        sprites.append(dict(name=f"main_coin{i}", svg=coin(i, 6), pivot=(0.5, 0.5)))
        coins.append(f"main_coin{i}")
    anims["main_fx"] = {"dust": {"fps": 14, "frames": dusts}, "coin": {"fps": 12, "frames": coins}}
    sprites.append(dict(name="main_island", svg=island(), pivot=(0.5, 0.5)))
    sprites.append(dict(name="main_lump_normal", svg=sandcastle(), pivot=(0.5, 0.08)))
    sprites.append(dict(name="main_lump_guts", svg=surfboard(), pivot=(0.5, 0.06)))
    return {"name": "Main Atlas", "sprites": sprites, "animations": anims}
