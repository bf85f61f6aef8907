"""Effect Atlas: landing dust and sparks (drawn white so particles can tint them), the perfect
ring and line, coins, the piece glow and piece icons, the best-score line and its burst
pieces, the gift object, the jump shadow."""
import math
from svgkit import *
from gen_box import puzzle_piece
from gen_main import coin

PIECE_COLORS = {1: BOX[1], 2: BOX[2], 3: BOX[3], 4: BOX[4]}


def dust(i, n):
    w, h = 120, 120
    t = i / (n - 1)
    r = 26 + 24 * t
    return doc(w, h, group(path(blob(60, 60, r, r * 0.85, 8, 0.14, i), fill="#FFFFFF", stroke="#D9D4E8", sw=5),
                           opacity=1 - 0.75 * t))


def spark(kind):
    w = h = 64
    if kind == "star":
        return doc(w, h, soft_star(32, 32, 28, fill="#FFFFFF"))
    if kind == "round":
        return doc(w, h, circle(32, 32, 18, fill="#FFFFFF") + circle(32, 32, 26, fill="#FFFFFF", opacity=0.35))
    return doc(w, h, rrect(8, 26, 48, 12, 6, fill="#FFFFFF"))


def ring(i, n):
    w = h = 360
    t = i / (n - 1)
    r = 60 + 110 * ease_out(t)
    sw = 26 * (1 - t) + 4
    return doc(w, h, group(circle(180, 180, r, stroke="#FFF3A8", sw=sw) + circle(180, 180, r, stroke="#FFFFFF", sw=sw * 0.4),
                           opacity=1 - 0.8 * t))


def perfect_line():
    w, h = 600, 60
    defs = lin_grad("pl", [(0, "#FFF3A8", 0), (0.5, "#FFFFFF", 1), (1, "#FFF3A8", 0)], x1=0, y1=0, x2=1, y2=0)
    return doc(w, h, f'<rect x="0" y="18" width="{w}" height="24" rx="12" fill="url(#pl)"/>' +
               soft_star(300, 30, 26, fill="#FFFFFF"), defs)


def perfect_text():
    return doc(420, 120, text(210, 88, "PERFECT!", 76, fill="#FFD23F", sw=14))


def piece_icon(k):
    w = h = 120
    c = PIECE_COLORS[k]
    out = [circle(60, 60, 50, fill=hexc(light(c, 0.7)), sw=7), puzzle_piece(56, 66, 56, hexc(c), sw=6),
           ellipse(42, 40, 9, 5, fill=WHITE, opacity=0.8)]
    return doc(w, h, "".join(out))


def piece_glow():
    w = h = 260
    defs = rad_grad("pg", [(0, "#FFFFFF", 1), (0.4, "#FFF3A8", 0.7), (1, "#FFE066", 0)])
    rays = "".join(poly([(130, 130), (130 + 130 * math.cos(a), 130 + 130 * math.sin(a)),
                         (130 + 130 * math.cos(a + 0.18), 130 + 130 * math.sin(a + 0.18))], fill="#FFF3A8", opacity=0.45)
                   for a in [k * math.pi / 6 for k in range(12)])
    return doc(w, h, rays + '<circle cx="130" cy="130" r="128" fill="url(#pg)"/>', defs)


def best_line():
    w, h = 1480, 40
    dashes = "".join(rrect(x, 14, 44, 12, 6, fill="#FFFFFF", sw=0) for x in range(10, w - 40, 70))
    return doc(w, h, group(dashes, opacity=0.95))


def best_text():
    w, h = 300, 110
    out = [rrect(10, 14, 280, 84, 42, fill="#FF4F79", sw=7), rrect(22, 22, 256, 28, 14, fill="#FF7C9B"),
           text(150, 78, "BEST", 58, fill="#FFFFFF", sw=0)]
    return doc(w, h, "".join(out))


def burst_piece(k):
    w = h = 70
    cols = ["#FF4F79", "#FFD23F", "#47C6F3", "#8970B2", "#7BE0A0", "#FF8A3D"]
    c = cols[k % 6]
    shapes = [rrect(15, 25, 40, 20, 5, fill=c, sw=5), star(35, 35, 28, 12, fill=c, sw=5),
              circle(35, 35, 20, fill=c, sw=5), poly([(35, 8), (62, 58), (8, 58)], fill=c, sw=5)]
    return doc(w, h, shapes[k % 4])


def gift(i, opened=0.0):
    """The gold gift: a red box with a gold ribbon; frames bob for the idle, the lid pops off
    as it opens."""
    w, h = 260, 280
    bob = 6 * math.sin(2 * math.pi * i / 4) if opened == 0 else 0
    sq = 1 + (0.1 * math.sin(math.pi * opened) if opened else 0)
    out = []
    by = 250 + bob * 0
    bw, bh = 170 * sq, 120 / sq
    x0 = 130 - bw / 2
    out.append(rrect(x0, by - bh, bw, bh, 18, fill="#EA1C43", sw=8))
    out.append(rrect(x0 + 8, by - bh * 0.4, bw - 16, bh * 0.35, 10, fill="#C41638"))
    out.append(rrect(130 - 16, by - bh, 32, bh, 0, fill="#FFD23F"))
    out.append(rrect(x0, by - bh, bw, bh, 18, sw=8))
    lid_y = by - bh - 30 - 70 * opened + bob
    lid = (rrect(130 - 100 * sq, lid_y, 200 * sq, 44, 16, fill="#FF3B5C", sw=8) +
           rrect(130 - 16, lid_y, 32, 44, 0, fill="#FFD23F") + rrect(130 - 100 * sq, lid_y, 200 * sq, 44, 16, sw=8))
    bow = (path(f"M130,{f(lid_y)} C90,{f(lid_y - 60)} 60,{f(lid_y - 10)} 130,{f(lid_y)} Z", fill="#FFD23F", sw=7) +
           path(f"M130,{f(lid_y)} C170,{f(lid_y - 60)} 200,{f(lid_y - 10)} 130,{f(lid_y)} Z", fill="#FFD23F", sw=7) +
           circle(130, lid_y - 4, 12, fill="#FFB300", sw=6))
    out.append(group(lid + bow, transform=rot(-25 * opened, 130, lid_y)))
    if opened:
        for k in range(8):
            a = math.radians(-180 + k * 180 / 7)
            r = 60 + 60 * opened
            out.append(soft_star(130 + r * math.cos(a), by - bh - 20 + r * 0.8 * math.sin(a), 12 * (1 - opened * 0.5),
                                 fill="#FFF3A8", sw=3))
    return doc(w, h, "".join(out))


def shadow():
    return doc(140, 40, ellipse(70, 20, 64, 14, fill=OUTLINE, opacity=0.3) + ellipse(70, 20, 40, 8, fill=OUTLINE, opacity=0.15))


def build():
    sprites, anims = [], {}
    names = lambda base, n: [f"{base}{i}" for i in range(n)]
    for i in range(5):
        sprites.append(dict(name=f"eff_dust{i}", svg=dust(i, 5)))
    for k in ("star", "round", "streak"):
        sprites.append(dict(name=f"eff_spark_{k}", svg=spark(k)))
    for i in range(6):
        sprites.append(dict(name=f"eff_perfect_ring{i}", svg=ring(i, 6)))
    sprites.append(dict(name="eff_perfect_line", svg=perfect_line()))
    sprites.append(dict(name="eff_perfect_text", svg=perfect_text()))
    for i in range(6):
        sprites.append(dict(name=f"eff_coin{i}", svg=coin(i, 6, 80)))
    sprites.append(dict(name="eff_piece_glow", svg=piece_glow()))
    for k in (1, 2, 3, 4):
        sprites.append(dict(name=f"icon_puzzle{k}", svg=piece_icon(k)))
    sprites.append(dict(name="eff_bestscore_line", svg=best_line()))
    sprites.append(dict(name="eff_bestscore_text", svg=best_text()))
    for k in range(6):
        sprites.append(dict(name=f"eff_bestscore_piece{k + 1}", svg=burst_piece(k)))
    for i in range(4):
        sprites.append(dict(name=f"gift_idle{i}", svg=gift(i), pivot=(0.5, 0.1)))
    for i in range(5):
        sprites.append(dict(name=f"gift_open{i}", svg=gift(0, (i + 1) / 5), pivot=(0.5, 0.1)))
    sprites.append(dict(name="gift_coin", svg=coin(0, 6, 64)))
    sprites.append(dict(name="eff_jump_shadow", svg=shadow()))
    anims["effects"] = {"dust": {"fps": 14, "frames": names("eff_dust", 5)},
                        "perfect_ring": {"fps": 20, "frames": names("eff_perfect_ring", 6)},
                        "coin": {"fps": 12, "frames": names("eff_coin", 6)},
                        "gift_idle": {"fps": 6, "frames": names("gift_idle", 4)},
                        "gift_open": {"fps": 14, "frames": names("gift_open", 5)}}
    # Sparks and rings are mostly clear canvas: the page keeps only the drawn parts.
    return {"name": "Effect Atlas", "sprites": sprites, "animations": anims, "pack_trim": True}
