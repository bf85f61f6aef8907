"""Atlas_Begin: the start scene's sky, emblem and name, drawn as in Atlas_Main.

The start scene's first frame waits for its atlas to be decoded and on the
device; these three sprites alone are under half of Atlas_Main, so the logo is
up sooner. Atlas_Main keeps its own copies for the main screen and the scene
fades."""
import gen_ui


def build():
    S = [
        dict(name="title_logo", svg=gen_ui.logo()),
        dict(name="begin_sky", svg=gen_ui.begin_sky()),
        dict(name="logo_emblem", svg=gen_ui.emblem()),
    ]
    for s in S:
        s.setdefault("pivot", (0.5, 0.5))
    return {"name": "Atlas_Begin", "sprites": S}
