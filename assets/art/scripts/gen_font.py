"""Atlas_Font: the five image-font glyph sets. Each set has the digits and the signs the
image font knows: "<set>_0" ... "<set>_9", "_plus", "_get", "_colon", "_comma", "_dot".

num1: the big white score numbers; num2: gold, for coins; num3: pink, for bonuses;
num4: sky blue, for best scores; num5: small cream, for timers and counts."""
from svgkit import *

SETS = {  # height px, fill, lighter top, outline width
    "num1": (150, "#FFFFFF", "#FFFFFF", 20),
    "num2": (110, "#FFD23F", "#FFF1A8", 16),
    "num3": (110, "#FF5C8A", "#FFB3C8", 16),
    "num4": (110, "#47C6F3", "#BDEBFF", 16),
    "num5": (80, "#FFF6E4", "#FFFFFF", 12),
}
GLYPHS = [(str(d), str(d)) for d in range(10)] + [("plus", "+"), ("get", "GET"), ("colon", ":"), ("comma", ","), ("dot", ".")]
# advance of each glyph as a share of the height; digits share one width so numbers do not wobble
WIDTH = {"plus": 0.62, "get": 1.55, "colon": 0.34, "comma": 0.32, "dot": 0.32}


def glyph(set_name, key, ch):
    h, fill, top, sw = SETS[set_name]
    w = int(round(h * WIDTH.get(key, 0.66)))
    size = h * 0.92
    y = h * (0.64 if key == "comma" else 0.80)
    gid = f"{set_name}{key}"
    defs = lin_grad(gid, [(0, top), (0.55, fill), (1, fill)])
    sh = text(w / 2, y + h * 0.05, ch, size, fill=OUTLINE, sw=sw, weight="900")
    fg = text(w / 2, y, ch, size, fill=f"url(#{gid})", sw=sw, weight="900")
    if key == "get":
        sh = text(w / 2, y + h * 0.05, ch, size * 0.62, fill=OUTLINE, sw=sw * 0.8, weight="900")
        fg = text(w / 2, y - h * 0.08, ch, size * 0.62, fill=f"url(#{gid})", sw=sw * 0.8, weight="900")
    return doc(w, h, group(sh, opacity=0.45) + fg, defs)


def build():
    sprites = []
    for s in SETS:
        for key, ch in GLYPHS:
            sprites.append(dict(name=f"{s}_{key}", svg=glyph(s, key, ch), pivot=(0.5, 0.5)))
    return {"name": "Atlas_Font", "sprites": sprites}
