"""Atlas_Picture: gallery pictures. For now three postcards from the game's world; the full
gallery arrives with its own set."""
import math
import random
from svgkit import *
from hero import hero

W, H = 508, 508  # 512 with the padding ring: four fit a 1024 texture


def frame(body, defs=""):
    cid = "pc"
    clip = clip_path(cid, rrect(0, 0, W, H, 28))
    return doc(W, H, group(body, clip=cid) + rrect(4, 4, W - 8, H - 8, 26, sw=8), defs + clip)


def beach_day():
    d = lin_grad("sk", [(0, "#8FD0F7"), (1, "#E6F7FF")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#sk)"/>', circle(400, 110, 56, fill="#FFD23F", sw=7),
         path(f"M0,300 Q256,280 512,300 L512,512 L0,512 Z", fill="#26C4BE"),
         path(f"M0,380 Q256,340 512,390 L512,512 L0,512 Z", fill="#F6DCA4", sw=7),
         puffy([(100, 120, 34), (140, 100, 44), (186, 118, 32)], "#FFFFFF", "#E4EEFA", sw=6),
         group(hero("normal", uid="p1", mouth="open", arms="wave", eyes="happy"), transform="translate(140 230) scale(1.1)")]
    return frame("".join(b), d)


def night_sky():
    d = lin_grad("nk", [(0, "#160C33"), (0.7, "#4B2D7E"), (1, "#9C8FDD")])
    rnd = random.Random(5)
    b = [f'<rect width="{W}" height="{H}" fill="url(#nk)"/>']
    b += [circle(rnd.uniform(0, W), rnd.uniform(0, 330), rnd.choice((2, 3)), fill="#FFFFFF", opacity=rnd.uniform(0.5, 1)) for _ in range(60)]
    b += [soft_star(rnd.uniform(30, W - 30), rnd.uniform(30, 280), 12, fill="#FFF6C8") for _ in range(5)]
    b.append(circle(130, 130, 60, fill="#FFE7A8", sw=7))
    b.append(circle(152, 112, 52, fill="#2E1A54"))
    b.append(path("M0,430 Q256,380 512,440 L512,512 L0,512 Z", fill="#2E9C94", sw=7))
    b.append(group(hero("guts", uid="p2", eyes="star", mouth="grin", arms="up"), transform="translate(200 240)"))
    return frame("".join(b), d)


def stack_party():
    from gen_box import creature
    d = lin_grad("sp", [(0, "#FF8FB1"), (1, "#FFE1A8")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#sp)"/>']
    rays = "".join(poly([(256, 600), (256 + 900 * math.cos(a), 600 + 900 * math.sin(a)),
                         (256 + 900 * math.cos(a + 0.12), 600 + 900 * math.sin(a + 0.12))], fill="#FFFFFF", opacity=0.25)
                   for a in [math.pi + k * math.pi / 10 for k in range(11)])
    b.append(rays)
    import re
    for k, c in enumerate((1, 2, 3)):
        inner = creature(c, False, lid=1.0, mood="happy", mouth_kind="open", uid=f"pp{k}")
        inner = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", inner)
        b.append(group(inner, transform=f"translate({118 + (k - 1) * 8} {300 - k * 150}) scale(1.0)"))
    return frame("".join(b), d)


def locked():
    b = [rrect(0, 0, W, H, 0, fill="#3A3454"), text(256, 330, "?", 260, fill="#8E89A8", sw=0, weight="900")]
    return frame("".join(b))


def build():
    S = [dict(name="picture_1", svg=beach_day()), dict(name="picture_2", svg=night_sky()),
         dict(name="picture_3", svg=stack_party()), dict(name="picture_locked", svg=locked())]
    return {"name": "Atlas_Picture", "sprites": S}
