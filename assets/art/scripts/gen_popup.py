"""Atlas_Popup: the dialogs' own art: frames, header ribbons, rows, check box, language and link
buttons, the start-up notice, and the desktop games screens (medals, trophy, lock, gauge)."""
import math
from svgkit import *
from uikit import *
from hero import hero

CREAM = "#FFF6E4"
CREAM_LOW = "#F3E2C2"


def frame():
    """The dialog body: a cream card with a thick outline, a darker lip and a soft inner line."""
    w, h, r = 240, 240, 64
    out = [rrect(4, 14, w - 8, h - 18, r, fill=OUTLINE, opacity=0.35),
           rrect(4, 4, w - 8, h - 16, r, fill=CREAM_LOW, sw=8),
           rrect(4, 4, w - 8, h - 26, r, fill=CREAM, sw=8),
           rrect(22, 22, w - 44, h - 62, r - 20, stroke="#EAD6AE", sw=4)]
    return doc(w, h, "".join(out)), [76, 84, 76, 76]


def ribbon(top, low):
    """The title band across a frame's top edge, with folded tails."""
    w, h = 300, 130
    out = [poly([(0, 40), (44, 40), (44, 112), (22, 98), (0, 112)], fill=hexc(shade(low_rgb(low), 0.25)), sw=7),
           poly([(w, 40), (w - 44, 40), (w - 44, 112), (w - 22, 98), (w, 112)], fill=hexc(shade(low_rgb(low), 0.25)), sw=7),
           rrect(26, 16, w - 52, 92, 30, fill=low, sw=8),
           rrect(26, 10, w - 52, 86, 30, fill=top, sw=8),
           rrect(46, 20, w - 92, 16, 8, fill=WHITE, opacity=0.35)]
    return doc(w, h, "".join(out)), [80, 0, 80, 0]


def low_rgb(hx):
    return tuple(int(hx[i:i + 2], 16) for i in (1, 3, 5))


def row_plate(fill, edge, band):
    """A list row: a light face with a second, slightly deeper tone in its lower half, over a lip."""
    w, h = 160, 120
    cid = f"rp{band[1:]}"
    clip = clip_path(cid, rrect(7, 7, w - 14, h - 20, 33))
    return doc(w, h, rrect(4, 8, w - 8, h - 12, 36, fill=edge, sw=6) + rrect(4, 4, w - 8, h - 14, 36, fill=fill) +
               group(rrect(0, h * 0.52, w, h, 0, fill=band), clip=cid) +
               rrect(4, 4, w - 8, h - 14, 36, sw=6), clip), [44, 44, 44, 44]


def pill(top, low):
    w, h = 240, 140
    return doc(w, h, button(w, h, top, low, r=48)), [56, 56, 56, 56]


def check_box():
    s = 96
    return doc(s, s, rrect(6, 10, s - 12, s - 14, 20, fill=OUTLINE, opacity=0.3) + rrect(6, 6, s - 12, s - 14, 20, fill=WHITE, sw=7))


def check_mark():
    s = 96
    return doc(s, s, path("M22,48 L42,68 L80,22", stroke=OUTLINE, sw=26) + path("M22,48 L42,68 L80,22", stroke="#3BC97A", sw=14))


def lang_check():
    s = 84
    return doc(s, s, circle(42, 46, 34, fill=OUTLINE, opacity=0.3) + circle(42, 42, 34, fill="#3BC97A", sw=6) +
               path("M26,43 L38,55 L60,30", stroke=WHITE, sw=9))


def link_icon(kind):
    s = 96
    if kind == "home":
        inner = poly([(20, 50), (48, 24), (76, 50)], fill=WHITE, sw=6) + rrect(28, 46, 40, 30, 5, fill=WHITE, sw=6) + rrect(42, 56, 12, 20, 3, fill="#47C6F3")
    else:
        inner = path("M48,18 L74,28 L72,52 Q66,72 48,80 Q30,72 24,52 L22,28 Z", fill=WHITE, sw=6) + path("M36,48 L46,58 L62,38", stroke="#8970B2", sw=7)
    return doc(s, s, inner)


def language_icon():
    """A globe for the language row, in the round style of the sound and vibration icons."""
    s = 140
    inner = (circle(70, 70, 36, fill=WHITE, sw=6) + ellipse(70, 70, 15, 36, stroke="#7BE0A0", sw=5) +
             path("M36,58 L104,58 M36,82 L104,82 M70,34 L70,106", stroke="#7BE0A0", sw=5) + circle(70, 70, 36, sw=6))
    return round_icon(s, "#3BC97A", inner)


def badge():
    """The hero peeking out of a round badge, set on the top edge of a message."""
    s = 170
    inner = group(hero("normal", w=240, h=232, ground=204, uid="bd"), transform="translate(-34 -40) scale(1.0)")
    clip = clip_path("bdclip", circle(s / 2, s / 2, s / 2 - 10))
    return doc(s, s, circle(s / 2, s / 2 + 6, s / 2 - 6, fill=OUTLINE, opacity=0.35) + circle(s / 2, s / 2, s / 2 - 6, fill="#BDEBFF") +
               group(inner, clip="bdclip") + circle(s / 2, s / 2, s / 2 - 6, sw=8) +
               soft_star(s - 30, 30, 16, fill="#FFD23F", sw=4), clip)


def notice():
    """The start-up notice: a tall poster of the game's world, bottom to top a beach, the stack of
    boxes with the hero on top, the sky, the stars."""
    w, h = 800, 1700
    defs = lin_grad("nsky", [(0, "#2E1A54"), (0.32, "#5B4FB0"), (0.62, "#78C8F5"), (0.86, "#BDEBFF"), (1, "#FFE9B8")])
    out = [rrect(0, 0, w, h, 0, fill="url(#nsky)")]
    for i in range(26):
        x = (i * 137) % w
        y = 40 + (i * 211) % 460
        out.append(soft_star(x, y, 10 + (i % 3) * 6, fill="#FFF3B0", opacity=0.9))
    out.append(circle(640, 220, 70, fill="#F7E3A1", sw=8) + circle(612, 200, 14, fill="#E9CC7A"))
    # the title plate
    out.append(rrect(90, 300, 620, 230, 60, fill=OUTLINE, opacity=0.35))
    out.append(rrect(90, 290, 620, 230, 60, fill=CREAM, sw=10))
    cols = ["#EA1C43", "#47C6F3", "#FFC905", "#8970B2", "#FF8A3D", "#7BE0A0"]
    for i, ch in enumerate("SKYHOP"):
        x = 170 + i * 92
        out.append(text(x, 440, ch, 128, fill=cols[i], sw=18, weight="900"))
    # the badge under the title; its word is written over the picture in the player's language
    # (Popup_Notice), so the picture itself carries no words but the game's name
    out.append(rrect(250, 540, 300, 80, 40, fill="#FF4F79", sw=8))
    # clouds
    for cx, cy, cw in ((160, 820, 220), (640, 930, 260), (330, 1060, 180)):
        out.append(path(cloud_path(cx, cy, cw, cw * 0.45), fill=WHITE, sw=8, opacity=0.95))
    # sea and beach
    out.append(rrect(0, 1430, w, 140, 0, fill="#26C4BE") + rrect(0, 1430, w, 18, 0, fill="#8FE6E0"))
    out.append(rrect(0, 1560, w, 140, 0, fill="#F6DCA4") + path(f"M0,1560 Q200,1540 400,1562 T800,1556 L800,1580 L0,1580 Z", fill="#FBE9C3"))
    # the stack: four boxes, slightly off one another
    y = 1560
    for i, c in enumerate((1, 2, 3, 4)):
        bw, bh = 236, 150
        x = 282 + (-1) ** i * 14 * (i % 3)
        y -= bh - 6
        rgb = BOX[c]
        out.append(rrect(x, y + 10, bw, bh - 8, 26, fill=hexc(shade(rgb, 0.3)), sw=8))
        out.append(rrect(x, y, bw, bh - 18, 26, fill=hexc(rgb), sw=8))
        out.append(rrect(x + 22, y + 14, bw - 90, 16, 8, fill=WHITE, opacity=0.5))
        out.append(ellipse(x + 80, y + 68, 10, 14, fill=OUTLINE) + ellipse(x + 156, y + 68, 10, 14, fill=OUTLINE))
    top = y
    out.append(group(hero("normal", uid="nt"), transform=f"translate({400 - 120 * 1.6} {top - 204 * 1.6}) scale(1.6)"))
    # falling coins
    for cx, cy in ((150, 1180), (660, 1250), (110, 1380), (700, 1060)):
        out.append(group(coin_icon(90), transform=f"translate({cx - 45} {cy - 45})"))
    return doc(w, h, "".join(out), defs)


def medal(rank):
    s = 120
    fill, low = {1: ("#FFD23F", "#F5A300"), 2: ("#E3E7EE", "#A9B1C0"), 3: ("#F0A46B", "#C06A32")}[rank]
    out = [poly([(38, 4), (58, 4), (70, 48), (50, 48)], fill="#47C6F3", sw=6),
           poly([(82, 4), (62, 4), (50, 48), (70, 48)], fill="#FF4F79", sw=6),
           circle(60, 78, 38, fill=OUTLINE, opacity=0.3), circle(60, 74, 38, fill=low, sw=7),
           circle(60, 74, 27, fill=fill), text(60, 89, str(rank), 40, fill=OUTLINE, weight="900")]
    return doc(s, s, "".join(out))


def trophy():
    s = 120
    return doc(s, s, circle(60, 64, 54, fill=OUTLINE, opacity=0.3) + circle(60, 60, 54, fill="#FF8A3D", sw=7) +
               path("M36,32 L84,32 L80,62 Q60,82 40,62 Z", fill="#FFD23F", sw=6) +
               path("M36,38 Q20,40 26,54 Q32,62 40,60 M84,38 Q100,40 94,54 Q88,62 80,60", stroke=OUTLINE, sw=6) +
               rrect(52, 74, 16, 12, 3, fill="#FFD23F", sw=5) + rrect(40, 84, 40, 12, 4, fill="#F5A300", sw=5))


def lock():
    s = 120
    return doc(s, s, circle(60, 64, 54, fill=OUTLINE, opacity=0.3) + circle(60, 60, 54, fill="#B9B3CC", sw=7) +
               path("M44,56 L44,44 Q44,28 60,28 Q76,28 76,44 L76,56", stroke=OUTLINE, sw=8) +
               rrect(36, 54, 48, 40, 10, fill="#FFD23F", sw=6) + circle(60, 72, 6, fill=OUTLINE))


def gauge(fill, low, w=200, h=44):
    return doc(w, h, rrect(3, 3, w - 6, h - 6, (h - 6) / 2, fill=low, sw=6) +
               (rrect(12, 9, w - 24, 8, 4, fill=WHITE, opacity=0.45) if fill else "")), [22, 0, 22, 0]


def gauge_fill():
    w, h = 200, 44
    return doc(w, h, rrect(3, 3, w - 6, h - 6, (h - 6) / 2, fill="#7BE0A0", sw=6) + rrect(14, 9, w - 28, 8, 4, fill=WHITE, opacity=0.5)), [22, 0, 22, 0]


def crown():
    w, h = 160, 110
    return doc(w, h, poly([(14, 96), (10, 26), (48, 58), (80, 12), (112, 58), (150, 26), (146, 96)], fill="#FFD23F", sw=8) +
               rrect(14, 84, 132, 18, 6, fill="#F5A300", sw=6) + circle(80, 60, 10, fill="#FF4F79", sw=4))


def build():
    S = []
    svg, b = frame()
    S.append(dict(name="popup_frame", svg=svg, border=b))
    for name, top, low in (("popup_ribbon_blue", "#47C6F3", "#2B8FC2"), ("popup_ribbon_pink", "#FF6F93", "#C92D57"),
                           ("popup_ribbon_purple", "#A48BD0", "#6E569A")):
        svg, b = ribbon(top, low)
        S.append(dict(name=name, svg=svg, border=b))
    svg, b = row_plate("#FFFFFF", "#E5D4B4", "#F4EEFB")
    S.append(dict(name="popup_row", svg=svg, border=b))
    svg, b = row_plate("#FFF1C4", "#E8C66B", "#FFE7A3")
    S.append(dict(name="popup_row_gold", svg=svg, border=b))
    svg, b = pill("#FFFFFF", "#D9CBAF")
    S.append(dict(name="popup_btn_white", svg=svg, border=b))
    svg, b = pill("#A48BD0", "#6E569A")
    S.append(dict(name="popup_btn_purple", svg=svg, border=b))
    svg, b = pill("#FF6F93", "#C92D57")
    S.append(dict(name="popup_btn_pink", svg=svg, border=b))
    S.append(dict(name="popup_check_box", svg=check_box()))
    S.append(dict(name="popup_check_mark", svg=check_mark()))
    S.append(dict(name="popup_lang_check", svg=lang_check()))
    S.append(dict(name="popup_icon_home", svg=link_icon("home")))
    S.append(dict(name="popup_icon_privacy", svg=link_icon("privacy")))
    S.append(dict(name="popup_badge", svg=badge()))
    S.append(dict(name="popup_icon_language", svg=language_icon()))
    S.append(dict(name="notice_01", svg=notice()))
    for r in (1, 2, 3):
        S.append(dict(name=f"games_medal_{r}", svg=medal(r)))
    S.append(dict(name="games_trophy", svg=trophy()))
    S.append(dict(name="games_lock", svg=lock()))
    S.append(dict(name="games_crown", svg=crown()))
    svg, b = gauge(False, "#E5DCCB")
    S.append(dict(name="games_gauge_bg", svg=svg, border=b))
    S.append(dict(name="games_gauge_fill", svg=gauge_fill()[0]))
    for s in S:
        s.setdefault("pivot", (0.5, 0.5))
        # The notice's picture is most of the atlas and shows only at a start
        # whose player has not ticked it off: a page of its own, decoded then.
        s["page"] = "notice" if s["name"].startswith("notice_") else "popups"
    return {"name": "Atlas_Popup", "sprites": S}
