"""The hero who rides the stack: a round, springy puff with big eyes.

Two looks: "normal" (cream with a mint scarf and a little tuft) and "guts" (tangerine, red
headband, bold brows and a plaster: the tough one). One drawing function serves the play
frames and the main-screen frames so both always match.
"""
import math
from svgkit import *

LOOKS = {
    "normal": dict(body=(255, 243, 224), accent=(60, 207, 180), brow=False, feet=(246, 186, 150)),
    "guts": dict(body=(255, 140, 66), accent=(226, 32, 60), brow=True, feet=(196, 92, 40)),
}


def hero(look, w=240, h=232, ground=204, sx=1.0, sy=1.0, tilt=0.0, lift=0.0, dx=0.0,
         eyes="open", look_dir=(0.0, 0.0), mouth="smile", arms="down", feet="stand", cheeks=False,
         sweat=False, tails=0.0, show_face=True, only=None, uid=""):
    """Returns SVG content (no document) for the hero. only="back" draws just the scarf/band
    tails (the part that sits behind the body on the main screen), only="body" leaves them out."""
    L = LOOKS[look]
    base = L["body"]
    acc = L["accent"]
    rx, ry = 54 * sx, 50 * sy
    cx = w / 2 + dx
    foot_y = ground - lift
    cy = foot_y - 14 - ry
    back, front = [], []

    # tails of the scarf / headband flutter behind the body
    if only != "body":
        tail_y = cy + (40 * sy if look == "normal" else -30 * sy)
        t = tails
        for k, (ox, oy) in enumerate(((-1, 0), (-1, 12))):
            x0 = cx - rx * 0.75
            y0 = tail_y + oy * 0.6
            x1 = x0 - 40 - 6 * k
            y1 = y0 + 6 + 10 * math.sin(t + k) + 8 * k
            d = (f"M{f(x0)},{f(y0 - 8)} Q{f((x0 + x1) / 2)},{f(y0 - 16 + 8 * math.sin(t + 1 + k))} {f(x1)},{f(y1 - 6)} "
                 f"L{f(x1 + 4)},{f(y1 + 8)} Q{f((x0 + x1) / 2)},{f(y0 + 2 + 8 * math.sin(t + 1.4 + k))} {f(x0)},{f(y0 + 8)} Z")
            back.append(path(d, fill=hexc(shade(acc, 0.08 * k)), sw=6))
    if only == "back":
        return group("".join(back), transform=rot(tilt, cx, foot_y if abs(tilt) <= 20 else cy))

    # feet
    fy = foot_y
    for side in (-1, 1):
        if feet == "stand":
            front.append(ellipse(cx + side * 24, fy - 7, 17, 9, fill=hexc(L["feet"]), sw=6))
        elif feet == "tuck":
            front.append(ellipse(cx + side * 22, cy + ry - 4, 15, 10, fill=hexc(L["feet"]), sw=6))
        elif feet == "dangle":
            front.append(ellipse(cx + side * 20, fy - 2, 13, 11, fill=hexc(L["feet"]), sw=6))
        elif feet == "kick":
            front.append(ellipse(cx + side * 30, fy - 10 - 6 * (side > 0), 15, 9, fill=hexc(L["feet"]), sw=6,
                                 extra=f' transform="{rot(side * 25, cx + side * 30, fy - 10)}"'))

    # arms (little nubs)
    def arm(side, ang):
        ax, ay = cx + side * (rx - 6), cy + 10 * sy
        return group(ellipse(ax + side * 12, ay, 16, 10, fill=hexc(base), sw=6), transform=rot(side * ang, ax, ay))
    arm_angles = {"down": 40, "up": -60, "flail": -20, "side": 0, "wave": -75}
    if arms in arm_angles:
        a = arm_angles[arms]
        front.append(arm(-1, a) + arm(1, a if arms != "wave" else 35))

    # body with two-tone shading
    cid = f"hb{uid}"
    clip = clip_path(cid, ellipse(cx, cy, rx, ry))
    front.append(ellipse(cx, cy, rx, ry, fill=hexc(base)))
    front.append(group(ellipse(cx + rx * 0.18, cy + ry * 0.55, rx * 1.1, ry * 0.62, fill=hexc(shade(base, 0.13))) +
                       ellipse(cx - rx * 0.45, cy - ry * 0.55, rx * 0.3, ry * 0.16, fill=WHITE, opacity=0.55), clip=cid))
    front.append(ellipse(cx, cy, rx, ry, sw=7))

    # tuft / headband
    if look == "normal":
        tx, ty = cx + 4, cy - ry + 3
        front.append(path(f"M{f(tx - 12)},{f(ty + 4)} Q{f(tx - 16)},{f(ty - 22)} {f(tx)},{f(ty - 26)} "
                          f"Q{f(tx - 4)},{f(ty - 12)} {f(tx + 4)},{f(ty - 8)} Q{f(tx + 14)},{f(ty - 24)} {f(tx + 24)},{f(ty - 14)} "
                          f"Q{f(tx + 12)},{f(ty - 6)} {f(tx + 12)},{f(ty + 4)} Z", fill=hexc(base), sw=6))
        # scarf
        sy0 = cy + ry * 0.80
        front.append(group(rrect(cx - rx - 4, sy0 - 10, 2 * rx + 8, 20, 10, fill=hexc(acc), sw=6) +
                           path(f"M{f(cx - rx)},{f(sy0 + 1)} L{f(cx + rx)},{f(sy0 + 1)}", stroke=hexc(light(acc, 0.4)), sw=3),
                           clip=None))
    else:
        by = cy - ry * 0.80
        band = group(rrect(cx - rx - 6, by - 11, 2 * rx + 12, 22, 8, fill=hexc(acc), sw=6), clip=None)
        front.append(band)
        front.append(circle(cx - rx * 0.86, by, 9, fill=hexc(shade(acc, 0.1)), sw=5))

    # face
    if show_face:
        ey = cy - 10 * sy
        erx, ery = 15 * (0.6 + 0.4 * sx), 18 * sy
        for side in (-1, 1):
            ex = cx + side * 20 * sx
            mood = {"happy": "happy", "dizzy": "dizzy", "star": "star"}.get(eyes)
            lid = 1.0 if eyes in ("closed", "happy") else (0.5 if eyes == "half" else 0.0)
            e = eye(ex, ey, erx, ery, look=look_dir, pupil=0.58, lid=lid, mood=mood, sw=5)
            front.append(e.replace("LIDCOLOR", hexc(base)))
            if L["brow"] and eyes not in ("happy",):
                front.append(path(f"M{f(ex - 13 * side)},{f(ey - 26 * sy)} L{f(ex + 11 * side)},{f(ey - 19 * sy)}", sw=7))
        if cheeks or look == "normal":
            front.append(ellipse(cx - 36 * sx, ey + 16, 9, 5.5, fill="#FF7E9D", opacity=0.6))
            front.append(ellipse(cx + 36 * sx, ey + 16, 9, 5.5, fill="#FF7E9D", opacity=0.6))
        if look == "guts":
            px, py = cx + 34 * sx, ey + 16
            front.append(group(rrect(px - 11, py - 5, 22, 10, 3, fill="#F6E1C6", sw=4) +
                               path(f"M{f(px - 3)},{f(py - 3)} L{f(px - 3)},{f(py + 3)} M{f(px + 3)},{f(py - 3)} L{f(px + 3)},{f(py + 3)}",
                                    stroke="#C9A98A", sw=2), transform=rot(-20, px, py)))
        my = ey + 24 * sy
        if mouth == "smile":
            front.append(path(f"M{f(cx - 9)},{f(my - 2)} Q{f(cx)},{f(my + 8)} {f(cx + 9)},{f(my - 2)}", sw=5))
        elif mouth == "grin":
            front.append(path(f"M{f(cx - 12)},{f(my - 3)} L{f(cx + 12)},{f(my - 3)} Q{f(cx + 10)},{f(my + 10)} {f(cx)},{f(my + 10)} "
                              f"Q{f(cx - 10)},{f(my + 10)} {f(cx - 12)},{f(my - 3)} Z", fill="#6B1F3A", sw=5))
        elif mouth == "open":
            front.append(ellipse(cx, my + 3, 9, 10, fill="#6B1F3A", sw=5) + ellipse(cx, my + 8, 5, 3, fill="#FF7C8F"))
        elif mouth == "o":
            front.append(ellipse(cx, my + 2, 6, 7, fill="#6B1F3A", sw=5))
        elif mouth == "puff":
            front.append(ellipse(cx, my + 1, 7, 5, fill="#6B1F3A", sw=5))
            front.append(circle(cx - 34 * sx, ey + 12, 12, fill=hexc(light(base, 0.2)), sw=5))
            front.append(circle(cx + 34 * sx, ey + 12, 12, fill=hexc(light(base, 0.2)), sw=5))
        elif mouth == "wavy":
            front.append(path(f"M{f(cx - 12)},{f(my)} q4,-6 8,0 q4,6 8,0 q4,-6 8,0", sw=5))
        elif mouth == "yell":
            front.append(path(f"M{f(cx - 13)},{f(my - 4)} Q{f(cx)},{f(my - 8)} {f(cx + 13)},{f(my - 4)} Q{f(cx + 10)},{f(my + 16)} {f(cx)},{f(my + 16)} "
                              f"Q{f(cx - 10)},{f(my + 16)} {f(cx - 13)},{f(my - 4)} Z", fill="#6B1F3A", sw=5))
    if sweat:
        sx0, sy0 = cx + rx - 4, cy - ry * 0.6
        front.append(path(f"M{f(sx0)},{f(sy0)} Q{f(sx0 + 10)},{f(sy0 + 15)} {f(sx0)},{f(sy0 + 20)} Q{f(sx0 - 10)},{f(sy0 + 15)} {f(sx0)},{f(sy0)} Z",
                          fill="#BDEBFF", sw=4))
    # small tilts rock on the feet; big ones (tumbling) turn about the body's middle
    pivot_y = foot_y if abs(tilt) <= 20 else cy
    return f"<defs>{clip}</defs>" + group("".join(back) + "".join(front), transform=rot(tilt, cx, pivot_y))


def blink_overlay(look, lid, w=240, h=232, ground=204):
    """Eyelids closing over the resting face, for the idle's random blinks."""
    if lid <= 0:
        return ""
    L = LOOKS[look]
    cx, cy = w / 2, ground - 14 - 50
    ey = cy - 10
    out = []
    for side in (-1, 1):
        ex = cx + side * 20
        cid = f"bl{look}{side}{int(lid * 100)}"
        out.append(f'<clipPath id="{cid}"><ellipse cx="{f(ex)}" cy="{f(ey)}" rx="15" ry="18"/></clipPath>')
        hh = 36 * lid
        out.append(group(rrect(ex - 17, ey - 20, 34, hh + 2, 0, fill=hexc(L["body"])), clip=cid))
        if lid >= 0.95:
            out.append(path(f"M{f(ex - 15)},{f(ey)} Q{f(ex)},{f(ey + 8)} {f(ex + 15)},{f(ey)}", sw=5.5))
        else:
            out.append(path(f"M{f(ex - 14)},{f(ey - 18 + hh)} L{f(ex + 14)},{f(ey - 18 + hh)}", sw=4.5))
        out.append(ellipse(ex, ey, 15, 18, sw=5))
    return "".join(out)
