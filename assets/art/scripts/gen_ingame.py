"""InGame Atlas: the play screen's interface on the 1080 x 1920 canvas: score and gold plates,
pause and release, the piece mark, bonus and reward pop-ups and the continue offer."""
from svgkit import *
from uikit import *
from gen_box import puzzle_piece


def build():
    S = []
    svg, b = panel(420, 130, "#2B2440", r=56, sw=6)
    S.append(dict(name="ingame_plate", svg=svg, border=b))
    S.append(dict(name="ingame_coin", svg=doc(100, 100, coin_icon(100))))
    pause = doc(140, 140, button(140, 140, "#47C6F3", "#2B8FC2", r=40) + rrect(46, 38, 16, 54, 6, fill=WHITE) +
                rrect(78, 38, 16, 54, 6, fill=WHITE))
    S.append(dict(name="ingame_btn_pause", svg=pause))
    play = doc(220, 220, circle(110, 114, 100, fill=OUTLINE, opacity=0.35) + circle(110, 108, 100, fill="#7BE0A0", sw=8) +
               poly([(88, 64), (88, 152), (160, 108)], fill=WHITE, sw=7))
    S.append(dict(name="ingame_btn_release", svg=play))
    S.append(dict(name="ingame_dim", svg=doc(16, 16, rrect(0, 0, 16, 16, 0, fill=OUTLINE, opacity=0.55)), border=[4, 4, 4, 4]))
    mark = doc(120, 120, circle(60, 60, 50, fill="#FFF6C8", sw=7) + puzzle_piece(56, 66, 54, "#FFC905", sw=6) +
               soft_star(98, 22, 14, fill=WHITE, sw=4))
    S.append(dict(name="ingame_piece_mark", svg=mark))
    bubble = doc(300, 150, rrect(6, 6, 288, 112, 56, fill="#FF4F79", sw=8) +
                 poly([(130, 114), (150, 144), (170, 114)], fill="#FF4F79", sw=8) + rrect(120, 104, 60, 14, 0, fill="#FF4F79") +
                 rrect(30, 18, 240, 30, 15, fill=WHITE, opacity=0.3))
    S.append(dict(name="ingame_bonus_bubble", svg=bubble))
    reward = doc(360, 160, rrect(6, 6, 348, 148, 60, fill="#FFD23F", sw=8) + rrect(30, 20, 300, 36, 18, fill=WHITE, opacity=0.45) +
                 group(coin_icon(90), transform="translate(30 35)"))
    S.append(dict(name="ingame_reward_bubble", svg=reward))
    svg, b = panel(300, 300, "#FFF6E4", r=60, sw=8, inner="#FFFFFF")
    S.append(dict(name="popup_panel", svg=svg, border=b))
    svg, b = panel(200, 64, "#3A3454", r=22, sw=6)
    S.append(dict(name="popup_gauge_bg", svg=svg, border=b))
    fill = doc(180, 44, rrect(0, 0, 180, 44, 22, fill="#7BE0A0") + rrect(10, 6, 160, 12, 6, fill=WHITE, opacity=0.45))
    S.append(dict(name="popup_gauge_fill", svg=fill, border=[22, 0, 22, 0]))
    ad = doc(520, 170, button(520, 170, "#7BE0A0", "#3BAA6E", r=60) +
             rrect(70, 52, 86, 58, 14, fill=WHITE, sw=6) + poly([(102, 66), (102, 96), (128, 81)], fill="#3BAA6E") +
             text(320, 104, "CONTINUE", 54, fill=WHITE, sw=10))
    S.append(dict(name="popup_btn_continue", svg=ad))
    close = doc(120, 120, circle(60, 64, 52, fill=OUTLINE, opacity=0.35) + circle(60, 60, 52, fill="#FF4F79", sw=7) +
                path("M40,40 L80,80 M80,40 L40,80", stroke=WHITE, sw=12))
    S.append(dict(name="popup_btn_close", svg=close))
    for s in S:
        s.setdefault("pivot", (0.5, 0.5))
    return {"name": "InGame Atlas", "sprites": S}
