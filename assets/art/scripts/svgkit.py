"""Small helpers for drawing the game's art as SVG text.

Everything is flat vector: soft rounded shapes, one thick dark outline colour and two tones of
shading per colour. Shapes are plain strings so generators stay short and readable.
"""
import math

OUTLINE = "#2B2440"
WHITE = "#FFFFFF"
FONT = "Noto Sans CJK JP"

# The four box colours; the creature's body colour and its two shading tones.
BOX = {
    1: (234, 28, 67),    # red
    2: (71, 198, 243),   # blue
    3: (255, 201, 5),    # yellow
    4: (137, 112, 178),  # purple
}
SAND = (246, 220, 164)
SEA = (38, 196, 190)
SKY = (120, 200, 245)
SPACE = (46, 26, 84)


def hexc(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(rgb, t=0.22):
    """Darker tone: towards the outline colour, keeping the hue warm."""
    return mix(rgb, (43, 36, 64), t)


def light(rgb, t=0.35):
    return mix(rgb, (255, 255, 255), t)


def f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def doc(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def style(fill=None, stroke=OUTLINE, sw=0, opacity=None, extra=""):
    s = f'fill="{fill if fill else "none"}"'
    if sw:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    if opacity is not None:
        s += f' opacity="{f(opacity)}"'
    return s + extra


def rrect(x, y, w, h, r, **kw):
    r = min(r, w / 2, h / 2)
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" {style(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {style(**kw)}/>'


def circle(cx, cy, r, **kw):
    return ellipse(cx, cy, r, r, **kw)


def path(d, **kw):
    return f'<path d="{d}" {style(**kw)}/>'


def poly(points, closed=True, **kw):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points) + (" Z" if closed else "")
    return path(d, **kw)


def group(content, transform="", opacity=None, clip=None):
    a = f' transform="{transform}"' if transform else ""
    if opacity is not None:
        a += f' opacity="{f(opacity)}"'
    if clip:
        a += f' clip-path="url(#{clip})"'
    return f"<g{a}>{content}</g>"


def clip_path(cid, content):
    return f'<clipPath id="{cid}">{content}</clipPath>'


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    return (f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">{s}</linearGradient>')


def rad_grad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a != 1 else "") + "/>"
                for o, c, a in [(st + (1,))[:3] for st in stops])
    return f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}">{s}</radialGradient>'


def text(x, y, s, size, fill=WHITE, sw=0, weight="bold", anchor="middle", stroke=OUTLINE, spacing=0):
    esc = s.replace("&", "&amp;").replace("<", "&lt;")
    st = (f'fill="{fill}" font-family="{FONT}" font-weight="{weight}" font-size="{f(size)}" '
          f'text-anchor="{anchor}"')
    if spacing:
        st += f' letter-spacing="{f(spacing)}"'
    if sw:
        st += (f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" '
               f'paint-order="stroke fill"')
    return f'<text x="{f(x)}" y="{f(y)}" {st}>{esc}</text>'


def star(cx, cy, r_out, r_in, n=5, rot=-90, **kw):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts, **kw)


def soft_star(cx, cy, r, **kw):
    """Four-pointed sparkle with curved sides."""
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + r * 0.18)},{f(cy - r * 0.18)} {f(cx + r)},{f(cy)} "
         f"Q{f(cx + r * 0.18)},{f(cy + r * 0.18)} {f(cx)},{f(cy + r)} "
         f"Q{f(cx - r * 0.18)},{f(cy + r * 0.18)} {f(cx - r)},{f(cy)} "
         f"Q{f(cx - r * 0.18)},{f(cy - r * 0.18)} {f(cx)},{f(cy - r)} Z")
    return path(d, **kw)


def blob(cx, cy, rx, ry, n=8, wobble=0.0, phase=0.0):
    """Closed smooth path around an ellipse, optionally wobbled (for clouds, dust, splats)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(3 * a + phase) * (0.6 + 0.4 * math.cos(2 * a - phase))
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return smooth_closed(pts)


def smooth_closed(pts):
    """Catmull-Rom through the points, as cubic Beziers."""
    n = len(pts)
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}"
    return d + " Z"


def cloud_path(cx, cy, w, h, bumps=5, phase=0.0):
    """A puffy cloud: bumps along the top, flatter bottom."""
    pts = []
    n = bumps * 4
    for i in range(n):
        a = 2 * math.pi * i / n
        x = cx + w / 2 * math.cos(a)
        y = cy + h / 2 * math.sin(a)
        if math.sin(a) < 0.2:  # top half bumps outward
            y -= h * 0.10 * abs(math.sin(bumps * a / 2 + phase))
        else:
            y = cy + h / 2 * (0.75 + 0.25 * math.sin(a))
        pts.append((x, y))
    return smooth_closed(pts)


def eye(cx, cy, rx, ry, look=(0, 0), pupil=0.55, glint=True, sw=6, lid=0.0, mood=None):
    """A big expressive eye: white, dark pupil, glint. lid 0..1 closes it from the top."""
    out = []
    if lid >= 0.95:
        # closed: a happy curve or a flat line
        if mood == "happy":
            out.append(path(f"M{f(cx - rx)},{f(cy + ry * 0.2)} Q{f(cx)},{f(cy - ry * 0.9)} {f(cx + rx)},{f(cy + ry * 0.2)}",
                            sw=sw * 1.1))
        else:
            out.append(path(f"M{f(cx - rx)},{f(cy)} Q{f(cx)},{f(cy + ry * 0.45)} {f(cx + rx)},{f(cy)}", sw=sw * 1.1))
        return "".join(out)
    out.append(ellipse(cx, cy, rx, ry, fill=WHITE, sw=sw))
    px = cx + look[0] * rx * (1 - pupil) * 0.95
    py = cy + look[1] * ry * (1 - pupil) * 0.95
    prx, pry = rx * pupil, ry * pupil * 1.05
    if mood == "dizzy":
        r = min(rx, ry) * 0.62
        out.append(path(f"M{f(cx - r)},{f(cy - r)} L{f(cx + r)},{f(cy + r)} M{f(cx + r)},{f(cy - r)} L{f(cx - r)},{f(cy + r)}",
                        sw=sw * 1.05))
        return "".join(out)
    if mood == "star":
        out.append(star(px, py, prx * 1.1, prx * 0.5, fill="#FFD84A", sw=sw * 0.55))
    else:
        out.append(ellipse(px, py, prx, pry, fill=OUTLINE))
        if glint:
            out.append(circle(px - prx * 0.35, py - pry * 0.4, max(2.0, prx * 0.32), fill=WHITE))
            out.append(circle(px + prx * 0.35, py + pry * 0.35, max(1.2, prx * 0.14), fill=WHITE))
    if lid > 0.02:
        # eyelid coming down from the top, drawn in skin colour by the caller's clip: dark band here
        h = 2 * ry * lid
        cid = f"lid{abs(hash((cx, cy, rx, ry, lid))) % 99999}"
        out.append(f'<clipPath id="{cid}"><ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"/></clipPath>')
        out.append(group(rrect(cx - rx - 2, cy - ry - 2, 2 * rx + 4, h + 2, 0, fill="LIDCOLOR"), clip=cid))
        out.append(path(f"M{f(cx - rx)},{f(cy - ry + h)} L{f(cx + rx)},{f(cy - ry + h)}", sw=sw * 0.9))
        out.append(ellipse(cx, cy, rx, ry, sw=sw))
    return "".join(out)


def rot(deg, cx, cy):
    return f"rotate({f(deg)} {f(cx)} {f(cy)})"


def ease_out(t):
    return 1 - (1 - t) ** 3


def damped(t, freq=2.0, decay=4.0):
    """1 at t=0, wobbling back to 0."""
    return math.exp(-decay * t) * math.cos(2 * math.pi * freq * t)


def puffy(circles, fill, shade_fill=None, sw=8, highlight=True):
    """A cloud made of overlapping circles [(cx, cy, r)], outlined as one shape: the outline is
    drawn under every fill, so inner edges vanish."""
    under = "".join(circle(x, y, r, fill=OUTLINE, sw=sw * 2) for x, y, r in circles) if sw else ""
    over = "".join(circle(x, y, r, fill=fill) for x, y, r in circles)
    extra = ""
    if shade_fill:
        # lower tone: the same circles shifted up, clipped away from the bottom ones
        ymax = max(y + r for x, y, r in circles)
        ymin = min(y - r for x, y, r in circles)
        cut = ymin + (ymax - ymin) * 0.62
        cid = "pf%d" % (abs(hash(tuple(circles))) % 999999)
        extra += f'<clipPath id="{cid}">' + "".join(circle(x, y, r) for x, y, r in circles) + "</clipPath>"
        extra += group(f'<rect x="-2000" y="{f(cut)}" width="6000" height="3000" fill="{shade_fill}"/>', clip=cid)
    if highlight:
        x, y, r = min(circles, key=lambda c: c[1] - c[2])
        extra += ellipse(x - r * 0.3, y - r * 0.45, r * 0.35, r * 0.16, fill=WHITE, opacity=0.8)
    return under + over + extra
