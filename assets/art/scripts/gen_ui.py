"""Atlas_Main: the interface sprites of the main screen, menu bar, options and popups."""
import math
from svgkit import *
from uikit import *
from hero import hero


def head_icon(look):
    s = 160
    inner = group(hero(look, w=240, h=232, ground=204, uid="ic" + look), transform="translate(-40 -52) scale(1)")
    cid = f"hc{look}"
    clip = clip_path(cid, circle(s / 2, s / 2, s / 2 - 10))
    bg = "#BDEBFF" if look == "normal" else "#FFE1A8"
    return doc(s, s, circle(s / 2, s / 2 + 4, s / 2 - 6, fill=OUTLINE, opacity=0.35) + circle(s / 2, s / 2, s / 2 - 6, fill=bg) +
               group(inner, clip=cid) + circle(s / 2, s / 2, s / 2 - 6, sw=8) +
               group(circle(130, 130, 22, fill="#FFD23F", sw=6) +
                     path("M120,122 L140,122 M134,116 L140,122 L134,128 M140,138 L120,138 M126,132 L120,138 L126,144",
                          stroke=OUTLINE, sw=4)), clip)


def go_label(label, size):
    # Sized to sit inside the menu bar's raised play button (288 wide).
    w, h = 250, 150
    return doc(w, h, text(w / 2, h / 2 + size * 0.36, label, size, fill=WHITE, sw=size * 0.2, weight="900") +
               text(w / 2, h / 2 + size * 0.36 - 4, label, size, fill=WHITE, weight="900"))


def bg_panel(fill, inner):
    return panel(240, 240, fill, r=56, sw=8, inner=inner)


# ---- the option popup's switches (sound, vibration) ----
# The track and the knob share one 320 x 110 frame: "toggle_2" is the lit track of a switch that is on,
# "toggle_3" the grey track of one that is off, and "toggle_4" the off knob drawn in the left half, so it
# sits in place at the track's centre. The on knob is the yellow "button_5" pill, scaled by the popup
# into the right half.
SWITCH_W, SWITCH_H = 320, 110


def switch_track(on):
    w, h = SWITCH_W, SWITCH_H
    fill, low = ("#7BE0A0", "#3BAA6E") if on else ("#C9C3DA", "#9E97B5")
    out = rrect(4, 10, w - 8, h - 14, (h - 14) / 2, fill=low, sw=8) + rrect(4, 4, w - 8, h - 14, (h - 14) / 2, fill=fill, sw=8)
    out += rrect(30, 16, w * 0.34, 14, 7, fill=WHITE, opacity=0.45)
    # A small mark on the side the knob leaves free: a bar for on, a ring for off.
    if on:
        out += rrect(58, h / 2 - 20, 14, 34, 7, fill=WHITE)
    else:
        out += circle(w - 72, h / 2 - 3, 15, stroke=WHITE, sw=8)
    return doc(w, h, out)


def switch_knob_off():
    w, h = SWITCH_W, SWITCH_H
    kx, kw = 10, w / 2 - 14
    return doc(w, h, rrect(kx, 14, kw, h - 24, (h - 24) / 2, fill=OUTLINE, opacity=0.3) +
               rrect(kx, 8, kw, h - 24, (h - 24) / 2, fill=WHITE, sw=8) +
               rrect(kx + 22, 18, kw - 44, 12, 6, fill="#E9E4F5"))


def option_switch_sprites():
    return [dict(name="toggle_2", svg=switch_track(True), border=[52, 0, 52, 0]),
            dict(name="toggle_3", svg=switch_track(False), border=[52, 0, 52, 0]),
            dict(name="toggle_4", svg=switch_knob_off())]


def icon(name):
    s = 140
    if name == "icon_gallery":
        inner = rrect(36, 40, 68, 60, 10, fill=WHITE, sw=6) + poly([(44, 92), (64, 66), (78, 80), (88, 70), (98, 92)], fill="#7BE0A0", sw=4) + circle(84, 56, 7, fill="#FFD23F", sw=3)
        return round_icon(s, "#FF8FB1", inner)
    if name == "icon_story":
        inner = path("M30,48 Q50,40 70,50 L70,100 Q50,90 30,98 Z", fill=WHITE, sw=6) + path("M110,48 Q90,40 70,50 L70,100 Q90,90 110,98 Z", fill="#FFF6E4", sw=6)
        return round_icon(s, "#8970B2", inner)
    if name == "icon_rank":
        inner = rrect(30, 70, 24, 36, 4, fill="#BDEBFF", sw=5) + rrect(58, 46, 24, 60, 4, fill="#FFD23F", sw=5) + rrect(86, 82, 24, 24, 4, fill="#FF8A7A", sw=5)
        return round_icon(s, "#47C6F3", inner)
    if name == "icon_achieve":
        inner = path("M46,40 L94,40 L90,72 Q70,90 50,72 Z", fill="#FFD23F", sw=6) + rrect(60, 84, 20, 14, 3, fill="#FFD23F", sw=5) + rrect(48, 96, 44, 12, 4, fill="#F5A300", sw=5)
        return round_icon(s, "#FF8A3D", inner)
    if name == "icon_option":
        teeth = "".join(rrect(62, 24, 16, 24, 4, fill=WHITE, sw=5, extra=f' transform="{rot(a, 70, 70)}"') for a in range(0, 360, 45))
        inner = teeth + circle(70, 70, 28, fill=WHITE, sw=6) + circle(70, 70, 10, fill="#8E89A8", sw=5)
        return round_icon(s, "#8E89A8", inner)
    if name == "icon_video":
        inner = rrect(32, 44, 76, 52, 12, fill=WHITE, sw=6) + poly([(62, 56), (62, 84), (86, 70)], fill="#FF4F79")
        return round_icon(s, "#FFD23F", inner)
    if name == "icon_pcoin":
        from gen_box import puzzle_piece
        inner = circle(70, 70, 44, fill="#BDEBFF", sw=6) + puzzle_piece(67, 75, 40, "#47C6F3", sw=5)
        return doc(s, s, inner)
    if name == "icon_close":
        return doc(s, s, circle(70, 74, 60, fill=OUTLINE, opacity=0.3) + circle(70, 70, 60, fill="#FF4F79", sw=8) +
                   path("M46,46 L94,94 M94,46 L46,94", stroke=WHITE, sw=14))
    if name == "icon_back":
        return round_icon(s, "#47C6F3", path("M82,40 L50,70 L82,100", stroke=WHITE, sw=16))
    raise KeyError(name)


def logo():
    w, h = 900, 320
    out = []
    letters = "SKYHOP"
    cols = ["#EA1C43", "#47C6F3", "#FFC905", "#8970B2", "#FF8A3D", "#7BE0A0"]
    for i, ch in enumerate(letters):
        x = 90 + i * 144
        y = 230 + 14 * math.sin(i * 1.3)
        a = (-8, 6, -4, 8, -6, 4)[i]
        g = (text(x, y + 10, ch, 190, fill=OUTLINE, sw=30, weight="900") + text(x, y, ch, 190, fill=cols[i], sw=22, weight="900") +
             text(x, y, ch, 190, fill=cols[i], weight="900"))
        out.append(group(g, transform=rot(a, x, y - 60)))
    return doc(w, h, "".join(out))


def plate():
    """The main screen's dark glass plate behind numbers (nine-slice)."""
    w, h, r = 160, 100, 36
    body = (rrect(3, 7, w - 6, h - 10, r, fill=OUTLINE, opacity=0.25) +
            rrect(3, 3, w - 6, h - 10, r, fill="#2B2440", opacity=0.62) +
            rrect(5, 5, w - 10, h - 14, r - 2, stroke=WHITE, sw=3, opacity=0.35))
    return doc(w, h, body), [40, 40, 40, 40]


def unit_outline():
    """A ring of gold and white dashes around the unit switch; it spins now and then."""
    s, c, r = 200, 100, 86
    out = [circle(c, c + 4, r, stroke=OUTLINE, sw=16, opacity=0.3), circle(c, c, r, stroke=OUTLINE, sw=18)]
    n = 12
    for i in range(n):
        a0 = 2 * math.pi * i / n + 0.08
        a1 = 2 * math.pi * (i + 1) / n - 0.08
        x0, y0 = c + r * math.cos(a0), c + r * math.sin(a0)
        x1, y1 = c + r * math.cos(a1), c + r * math.sin(a1)
        col = GOLD if i % 2 == 0 else WHITE
        out.append(path(f"M{f(x0)},{f(y0)} A{r},{r} 0 0 1 {f(x1)},{f(y1)}", stroke=col, sw=10))
    return doc(s, s, "".join(out))


def icon_play():
    s = 100
    tri = "M30,20 Q30,12 38,16 L82,44 Q88,50 82,56 L38,84 Q30,88 30,80 Z"
    return doc(s, s, path(tri, fill=OUTLINE, opacity=0.3, extra=' transform="translate(0 5)"') +
               path(tri, fill=WHITE, sw=7))


def icon_clock():
    s = 80
    return doc(s, s, circle(40, 43, 32, fill=OUTLINE, opacity=0.3) + circle(40, 40, 32, fill=WHITE, sw=6) +
               path("M40,22 L40,40 L53,47", stroke=OUTLINE, sw=6) + circle(40, 40, 4, fill=OUTLINE))


def begin_sky():
    w, h = 32, 256
    g = lin_grad("sky", [(0, "#8FD3FF"), (0.62, "#C9EEFF"), (1, "#FFF3D6")])
    return doc(w, h, rrect(0, 0, w, h, 0, fill="url(#sky)"), defs=g)


def emblem():
    """The game's emblem: the hero leaping over a little stack of boxes on a round patch of sky and sea."""
    s, c = 560, 280
    g = lin_grad("emb", [(0, "#8FD3FF"), (0.7, "#D8F3FF"), (1, "#FFFFFF")])
    out = [circle(c, c + 10, 250, fill=OUTLINE, opacity=0.3), circle(c, c, 250, fill="url(#emb)")]
    cid = "embclip"
    inner = [rrect(0, 380, s, 200, 0, fill=hexc(SEA)),
             path("M0,388 Q70,372 140,388 T280,388 T420,388 T560,388", stroke=WHITE, sw=8, opacity=0.7),
             ellipse(c, 470, 220, 70, fill=hexc(SAND), sw=8)]
    for i, (col, x) in enumerate(((1, 0), (2, 14), (3, -10))):
        body = BOX[col]
        y = 400 - i * 78
        bx = c - 95 + x
        box = (rrect(bx, y, 190, 82, 24, fill=hexc(shade(body, 0.18)), sw=8) +
               rrect(bx, y, 190, 56, 24, fill=hexc(light(body, 0.1)), sw=8) +
               rrect(bx + 18, y + 10, 60, 12, 6, fill=WHITE, opacity=0.55))
        box += eye(bx + 70, y + 40, 11, 14, look=(0.2, -0.3), sw=5) + eye(bx + 120, y + 40, 11, 14, look=(0.2, -0.3), sw=5)
        inner.append(box)
    inner.append(group(hero("normal", uid="emb", lift=14, arms="up", feet="tuck", mouth="open", eyes="happy"),
                       transform=f"translate({c - 150} {-22}) scale(1.25)"))
    for x, y, r in ((110, 150, 16), (450, 120, 20), (420, 230, 12)):
        inner.append(soft_star(x, y, r, fill=WHITE, sw=4))
    out.append(clip_path(cid, circle(c, c, 250)))
    out.append(group("".join(inner), clip=cid))
    out.append(circle(c, c, 250, sw=12))
    return doc(s, s, "".join(out), defs=g)


def build():
    S = []
    S.append(dict(name="icon_skin_normal", svg=head_icon("normal")))
    S.append(dict(name="icon_skin_gut", svg=head_icon("guts")))
    svg, b = bg_panel("#FFF6E4", "#FFFFFF")
    S.append(dict(name="bg_01", svg=svg, border=b))
    svg, b = bg_panel("#3A3454", "#5A5278")
    S.append(dict(name="bg_02", svg=svg, border=b))
    S.append(dict(name="go_eng", svg=go_label("GO!", 104)))
    S.append(dict(name="go_cns", svg=go_label("开始", 96)))
    S.append(dict(name="go_cnt", svg=go_label("開始", 96)))
    S.append(dict(name="icon_coin", svg=doc(100, 100, coin_icon(100))))
    S.append(dict(name="icon_sound_on", svg=round_icon(140, "#47C6F3", group(speaker(True), transform="translate(10 10)"))))
    S.append(dict(name="icon_sound_off", svg=round_icon(140, "#B9B3CC", group(speaker(False), transform="translate(10 10)"))))
    S.append(dict(name="icon_bibe_on", svg=round_icon(140, "#FF8A3D", group(phone_buzz(True), transform="translate(10 10)"))))
    S.append(dict(name="icon_bibe_off", svg=round_icon(140, "#B9B3CC", group(phone_buzz(False), transform="translate(10 10)"))))
    S.extend(option_switch_sprites())
    S.append(dict(name="button_5", svg=doc(240, 140, button(240, 140, "#FFC905", "#D99A00", r=48)), border=[56, 56, 56, 56]))
    S.append(dict(name="button_play", svg=doc(520, 220, button(520, 220, "#FF4F79", "#C92D57", r=90)), border=[96, 96, 96, 96]))
    S.append(dict(name="button_blue", svg=doc(240, 140, button(240, 140, "#47C6F3", "#2B8FC2", r=48)), border=[56, 56, 56, 56]))
    S.append(dict(name="button_green", svg=doc(240, 140, button(240, 140, "#7BE0A0", "#3BAA6E", r=48)), border=[56, 56, 56, 56]))
    for n in ("icon_gallery", "icon_story", "icon_rank", "icon_achieve", "icon_option", "icon_video", "icon_pcoin",
              "icon_close", "icon_back"):
        S.append(dict(name=n, svg=icon(n)))
    S.append(dict(name="title_logo", svg=logo()))
    # The main screen and the start scene.
    svg, b = plate()
    S.append(dict(name="main_plate", svg=svg, border=b))
    S.append(dict(name="main_unit_outline", svg=unit_outline()))
    S.append(dict(name="main_icon_play", svg=icon_play()))
    S.append(dict(name="main_icon_clock", svg=icon_clock()))
    S.append(dict(name="begin_sky", svg=begin_sky()))
    S.append(dict(name="logo_emblem", svg=emblem()))
    # The four box creatures at rest, drawn as the box atlas draws them: the
    # main screen's world and the scenes' wipe show only these, and with the
    # interface they need no page of the box atlas (54 MB on the device).
    from gen_box import PIVOT, creature, frames_for
    for color in (1, 2, 3, 4):
        name = f"cubelet{color}_normal_idle_0"
        rest = frames_for(color, False)[0][2][0]
        S.append(dict(name=name, svg=creature(color, False, uid=name, **rest), pivot=PIVOT))
    for s in S:
        s.setdefault("pivot", (0.5, 0.5))
    return {"name": "Atlas_Main", "sprites": S}
