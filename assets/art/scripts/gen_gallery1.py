"""Atlas_Gallery_1: four of the gallery's pictures (see gallery_pictures.py)."""
from gallery_pictures import build_set


def build():
    return build_set(1)
