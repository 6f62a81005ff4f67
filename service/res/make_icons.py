#!/usr/bin/env python3
"""Writes the wheel service's notification-area icons into a folder.

Drawn the way the configuration program's images are (config/res/make_images.py writes the files),
at every size the system asks for a small icon from 100% to 400% scale, each drawn for its own
pixel grid so that edges stay sharp. The mouse has a dark outline inside a light one: one of the
two always stands out, on a light taskbar, a dark one and in high contrast.
Usage: make_icons.py OUTPUT_DIR
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "config", "res"))
from make_images import icon_image, write_resource_file  # noqa: E402

SIZES = (16, 20, 24, 28, 32, 40, 48, 56, 64)

LIGHT_EDGE = (255, 255, 255, 255)
DARK_EDGE = (28, 28, 36, 255)
TRANSPARENT = (0, 0, 0, 0)


def outlined(distance_px, size, fill):
    """distance_px: signed distance from a shape's edge in pixels (negative inside)."""
    dark = max(1.0, size / 16.0)
    light = max(1.0, size / 24.0)
    if distance_px >= light:
        return None
    if distance_px >= 0:
        return LIGHT_EDGE
    if distance_px >= -dark:
        return DARK_EDGE
    return fill


def mouse(size, u, v, body, wheel):
    """A mouse seen from above, its wheel between the buttons; None outside it."""
    cx, cy, rx, ry = 0.5, 0.5, 0.31, 0.44
    dx, dy = (u - cx) / rx, (v - cy) / ry
    distance_px = (math.sqrt(dx * dx + dy * dy) - 1.0) * min(rx, ry) * size
    colour = outlined(distance_px, size, None)
    if colour is not None:
        return colour
    if distance_px >= 0:
        return None
    if abs(u - 0.5) * size < max(1.0, size * 0.07) and 0.14 < v < 0.42:
        return wheel
    if abs(v - 0.46) * size < max(0.5, size / 32.0):
        return DARK_EDGE  # the buttons' lower edge
    return body


def running(size):
    def paint(u, v):
        return mouse(size, u, v, (236, 236, 244, 255), (30, 90, 220, 255)) or TRANSPARENT
    return paint


def paused(size):
    """The same mouse greyed, with a pause sign in front of its lower right."""
    cx, cy, radius = 0.7, 0.72, 0.28

    def paint(u, v):
        distance_px = (math.hypot(u - cx, v - cy) - radius) * size
        badge = outlined(distance_px, size, (245, 165, 20, 255))
        if badge is not None:
            if badge[:3] != (245, 165, 20):
                return badge
            bar = max(1.0, size / 10.0) / size
            gap = max(1.0, size / 16.0) / size
            if abs(v - cy) < radius * 0.55 and gap / 2 <= abs(u - cx) < gap / 2 + bar:
                return DARK_EDGE
            return badge
        return mouse(size, u, v, (170, 170, 178, 255), (110, 110, 120, 255)) or TRANSPARENT
    return paint


def write_icon(path, painter):
    write_resource_file(path, 1, [(s, s, 1, 32, icon_image(s, painter(s))) for s in SIZES])


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_icon(os.path.join(out, "vorlix_running.ico"), running)
    write_icon(os.path.join(out, "vorlix_paused.ico"), paused)


if __name__ == "__main__":
    main()
