#!/usr/bin/env python3
"""Writes the Infection mode's four levels and its character templates.

    python3 tools/levels/make_levels.py        (from the repository root; output is committed)

game0 downtown blocks, game1 a park, game2 the harbour, game3 a campus. Every level has walkable
ground over the square -19..18 where the spawner drops people, buildings as navigation obstacles and
walls round the edge that stop bullets and walkers."""
import json
import math
import os
import random

import build_list
import characters as ch
import hud
from components import (mat, mesh_renderer, box_collider, nav_static, nav_settings)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
HEADER = "// Written by tools/levels/make_levels.py; edit the script and run it again.\n"

EDGE_MIN, EDGE_MAX = -20.6, 19.6  # wall centres; the inner faces leave -19..18 free
GROUND_MIN, GROUND_MAX = -22.5, 21.5
CIVILIAN_TEMPLATES = ["@Prefabs/Infection/people_" + n for n in ch.CIVILIAN_NAMES]


def write(rel, obj):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def shade(colour, f):
    """The colour darkened by the factor f (0..1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


class Level:
    """Collects the level geometry: obstacles (collider + navigation obstacle), walkable ground and
    decoration (renderers only)."""

    def __init__(self, seed):
        self.objects = []
        self.footprints = []  # (min x, max x, min z, max z) of every obstacle, for the walkable ground
        self.rng = random.Random(seed)
        self.counts = {}

    def _name(self, base):
        n = self.counts.get(base, 0)
        self.counts[base] = n + 1
        return f"{base}{n}"

    def piece(self, name, shape, pos, scale, material, rot=(0, 0, 0), shadows=True):
        o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale],
             "components": [mesh_renderer(shape, material, shadows)]}
        if any(rot):
            o["rotation"] = list(rot)
        return o

    def group(self, base, pos, children, rot=0, solid=None):
        """An object at pos with the given children; solid = (size, centre) adds the obstacle box."""
        o = {"name": self._name(base), "position": [round(v, 3) for v in pos], "children": children}
        if rot:
            o["rotation"] = [0, rot, 0]
        if solid:
            size, centre = solid
            o["components"] = [box_collider(size, centre), nav_static(False)]
            self.footprint(pos, rot, size, centre)
        self.objects.append(o)
        return o

    def footprint(self, pos, rot, size, centre):
        a = math.radians(rot)
        c, s = math.cos(a), math.sin(a)
        cx = pos[0] + centre[0] * c + centre[2] * s
        cz = pos[2] - centre[0] * s + centre[2] * c
        hx = abs(c) * size[0] / 2 + abs(s) * size[2] / 2
        hz = abs(s) * size[0] / 2 + abs(c) * size[2] / 2
        self.footprints.append((cx - hx, cx + hx, cz - hz, cz + hz))

    def walkable_ground(self):
        """The navigation's walkable floor: thin boxes over the ground that leave out every obstacle's
        footprint, so nobody is placed on floor that a building encloses; people dropped inside a
        footprint are placed on the nearest floor outside it."""
        lo, hi = GROUND_MIN, GROUND_MAX
        clip = [(max(lo, a), min(hi, b), max(lo, c), min(hi, d)) for a, b, c, d in self.footprints
                if b > lo and a < hi and d > lo and c < hi]
        xs = sorted({lo, hi} | {round(v, 3) for f in clip for v in f[:2]})
        zs = sorted({lo, hi} | {round(v, 3) for f in clip for v in f[2:]})

        def free(i, j):
            mx, mz = (xs[i] + xs[i + 1]) / 2, (zs[j] + zs[j + 1]) / 2
            return not any(a < mx < b and c < mz < d for a, b, c, d in clip)

        rects, open_runs = [], {}
        for j in range(len(zs) - 1):
            runs, i = [], 0
            while i < len(xs) - 1:
                if free(i, j):
                    k = i
                    while k + 1 < len(xs) - 1 and free(k + 1, j):
                        k += 1
                    runs.append((i, k))
                    i = k + 1
                else:
                    i += 1
            still = {}
            for run in runs:
                still[run] = open_runs.pop(run, j)
            for (i0, i1), j0 in open_runs.items():
                rects.append((xs[i0], xs[i1 + 1], zs[j0], zs[j]))
            open_runs = still
        for (i0, i1), j0 in open_runs.items():
            rects.append((xs[i0], xs[i1 + 1], zs[j0], zs[-1]))
        colliders = [box_collider((round(b - a, 3), 0.1, round(d - c, 3)),
                                  (round((a + b) / 2, 3), -0.05, round((c + d) / 2, 3))) for a, b, c, d in rects]
        return {"name": "WalkableGround", "components": colliders + [nav_static(True)]}

    def decal(self, base, pos, size, colour, rot=0, y=0.012):
        """Flat paint or paving on the ground; no collider."""
        m = mat(colour, smooth=0.1)
        self.group(base, (pos[0], y, pos[1]), [self.piece("Mesh", "Box", (0, 0, 0), (size[0], 0.02, size[1]), m,
                                                          shadows=False)], rot)

    # ---- ground and edge ----
    def ground(self, colour, texture=None, texture_colour=None, texture_scale=None, outside="#7d8a6e"):
        m = mat(colour, texture=texture, texture_color=texture_colour, texture_scale=texture_scale, smooth=0.05)
        # one box for the feet, reaching past the walls to the horizon; drawn as the yard and four strips
        # round it, so no floor is drawn twice; the navigation's floor is walkable_ground()
        outer = mat(outside, smooth=0.02)
        half, far = 22.0, 60.0
        strip = (far - half)
        # the floor shadows nothing above it: it stays out of the shadow map
        kids = [self.piece("Yard", "Box", (0, 0, 0), (2 * half, 1, 2 * half), m, shadows=False),
                self.piece("FarNorth", "Box", (0, 0, half + strip / 2), (2 * far, 1, strip), outer, shadows=False),
                self.piece("FarSouth", "Box", (0, 0, -half - strip / 2), (2 * far, 1, strip), outer, shadows=False),
                self.piece("FarEast", "Box", (half + strip / 2, 0, 0), (strip, 1, 2 * half), outer, shadows=False),
                self.piece("FarWest", "Box", (-half - strip / 2, 0, 0), (strip, 1, 2 * half), outer, shadows=False)]
        self.objects.append({"name": "Ground", "position": [-0.5, -0.5, -0.5],
                             "components": [box_collider((2 * far, 1, 2 * far))], "children": kids})

    def walls(self, colour, cap, height=2.2, posts=None):
        wall = mat(colour, smooth=0.1)
        top = mat(cap, smooth=0.3)
        length = EDGE_MAX - EDGE_MIN + 1
        mid = (EDGE_MIN + EDGE_MAX) / 2
        sides = [("WallNorth", (mid, EDGE_MAX), (length, 1)), ("WallSouth", (mid, EDGE_MIN), (length, 1)),
                 ("WallEast", (EDGE_MAX, mid), (1, length)), ("WallWest", (EDGE_MIN, mid), (1, length))]
        for name, (x, z), (sx, sz) in sides:
            kids = [self.piece("Mesh", "Box", (0, height / 2, 0), (sx, height, sz), wall),
                    self.piece("Cap", "Box", (0, height + 0.08, 0), (sx + 0.2, 0.16, sz + 0.2), top)]
            if posts:
                n = int(length // 4)
                for i in range(n + 1):
                    t = -length / 2 + i * length / n
                    px, pz = (t, 0) if sx > sz else (0, t)
                    kids.append(self.piece(f"Post{i}", "Box", (px, height / 2 + 0.1, pz), (1.25, height + 0.2, 1.25),
                                           mat(posts, smooth=0.2)))
            self.footprint((x, 0, z), 0, (sx, height * 2, sz), (0, height, 0))
            self.objects.append({"name": name, "position": [x, 0, z],
                                 "components": [box_collider((sx, height * 2, sz), (0, height, 0)), nav_static(False)],
                                 "children": kids})

    # ---- props ----
    def building(self, x, z, w, d, h, colour, windows="#3d5a80", roof="#5b5f66", rot=0, door="#3b2f2f",
                 awning=None, sign=None, solid=True, trim=None):
        m = mat(colour, texture="Windows", texture_color=windows, texture_scale=max(2, round(h / 1.6)), smooth=0.1)
        kids = [self.piece("Walls", "Box", (0, h / 2, 0), (w, h, d), m),
                self.piece("Roof", "Box", (0, h + 0.12, 0), (w + 0.3, 0.24, d + 0.3), mat(roof, smooth=0.2)),
                self.piece("Door", "Box", (0, 0.9, -d / 2 - 0.03), (min(1.4, w * 0.3), 1.8, 0.08), mat(door))]
        if trim:
            kids.append(self.piece("Trim", "Box", (0, 0.3, 0), (w + 0.1, 0.6, d + 0.1), mat(trim)))
        if awning:
            kids.append(self.piece("Awning", "Box", (0, 2.3, -d / 2 - 0.45), (w * 0.8, 0.12, 0.9), mat(awning),
                                   (-14, 0, 0)))
        if sign:
            kids.append(self.piece("Sign", "Box", (0, 2.9, -d / 2 - 0.08), (w * 0.5, 0.5, 0.1),
                                   mat(sign, emission=sign, unlit=True)))
        # rooftop clutter
        r = self.rng
        if h > 3 and w > 2.5:
            kids.append(self.piece("Vent", "Box", (r.uniform(-w / 4, w / 4), h + 0.5, r.uniform(-d / 4, d / 4)),
                                   (0.9, 0.7, 0.7), mat("#9aa0a6")))
        if h > 6 and r.random() < 0.6:
            kids.append(self.piece("Tank", "Cylinder", (w / 4, h + 0.9, d / 4), (0.9, 0.6, 0.9), mat("#7b5b3a")))
        return self.group("Building", (x, 0, z), kids, rot, ((w, h, d), (0, h / 2, 0)) if solid else None)

    def tree(self, x, z, size=1.0, crown="#3f9b3c", kind="round"):
        trunk = mat("#7a5230", smooth=0.1)
        kids = [self.piece("Trunk", "Cylinder", (0, 0.7 * size, 0), (0.28 * size, 0.7 * size, 0.28 * size), trunk)]
        if kind == "round":
            kids.append(self.piece("Crown", "Sphere", (0, 2.0 * size, 0), (1.8 * size, 1.7 * size, 1.8 * size),
                                   mat(crown, smooth=0.1)))
            kids.append(self.piece("Crown2", "Sphere", (0.35 * size, 2.55 * size, 0.2 * size), (1.1 * size,) * 3,
                                   mat(crown, smooth=0.1)))
        else:
            for i, (y, s) in enumerate(((1.5, 1.7), (2.3, 1.3), (3.0, 0.9))):
                kids.append(self.piece(f"Cone{i}", "Cone", (0, y * size, 0), (s * size, 1.2 * size, s * size),
                                       mat(crown, smooth=0.1)))
        return self.group("Tree", (x, 0, z), kids, 0, ((0.5 * size, 2, 0.5 * size), (0, 1, 0)))

    def car(self, x, z, colour, rot=0):
        paint = mat(colour, smooth=0.7)
        glass = mat("#a7d3f0", smooth=0.9)
        black = mat("#1c1c1c")
        kids = [self.piece("Body", "Box", (0, 0.55, 0), (1.7, 0.6, 3.8), paint),
                self.piece("Cabin", "Box", (0, 1.12, -0.2), (1.5, 0.55, 2.0), glass),
                self.piece("Roof", "Box", (0, 1.42, -0.2), (1.52, 0.08, 1.9), paint)]
        for i, (wx, wz) in enumerate(((-0.85, 1.2), (0.85, 1.2), (-0.85, -1.2), (0.85, -1.2))):
            kids.append(self.piece(f"Wheel{i}", "Cylinder", (wx, 0.34, wz), (0.62, 0.12, 0.62), black, (0, 0, 90)))
        kids.append(self.piece("LightL", "Box", (-0.55, 0.6, 1.91), (0.3, 0.15, 0.04), mat("#fff6c8", emission="#fff0a0")))
        kids.append(self.piece("LightR", "Box", (0.55, 0.6, 1.91), (0.3, 0.15, 0.04), mat("#fff6c8", emission="#fff0a0")))
        return self.group("Car", (x, 0, z), kids, rot, ((1.7, 1.5, 3.8), (0, 0.75, 0)))

    def lamp(self, x, z):
        # seen from above a street lamp is its head: a dark hood over a bright lantern on a post with a foot
        pole = mat("#3a3d42", smooth=0.6)
        kids = [self.piece("Base", "Cylinder", (0, 0.2, 0), (0.34, 0.2, 0.34), pole),
                self.piece("Pole", "Cylinder", (0, 1.8, 0), (0.16, 1.8, 0.16), pole),
                self.piece("Arm", "Box", (0.35, 3.55, 0), (0.8, 0.1, 0.12), pole),
                self.piece("Hood", "Box", (0.75, 3.55, 0), (0.62, 0.14, 0.5), pole),
                self.piece("Lamp", "Sphere", (0.75, 3.4, 0), (0.48, 0.3, 0.4),
                           mat("#fff3b0", emission="#ffe680", unlit=True), shadows=False)]
        return self.group("Lamp", (x, 0, z), kids, self.rng.choice((0, 90, 180, 270)), ((0.3, 3, 0.3), (0, 1.5, 0)))

    def bench(self, x, z, rot=0, colour="#a0663a"):
        wood = mat(colour)
        iron = mat("#333333", smooth=0.5)
        kids = [self.piece("Seat", "Box", (0, 0.45, 0), (1.6, 0.08, 0.5), wood),
                self.piece("Back", "Box", (0, 0.8, -0.22), (1.6, 0.4, 0.06), wood),
                self.piece("LegL", "Box", (-0.7, 0.22, 0), (0.08, 0.45, 0.45), iron),
                self.piece("LegR", "Box", (0.7, 0.22, 0), (0.08, 0.45, 0.45), iron)]
        return self.group("Bench", (x, 0, z), kids, rot, ((1.6, 1, 0.55), (0, 0.5, 0)))

    def fountain(self, x, z, r=2.2):
        stone = mat("#d9d3c7", smooth=0.3)
        water = mat("#55b7e6", smooth=0.9, emission="#0a3550")
        kids = [self.piece("Rim", "Cylinder", (0, 0.3, 0), (2 * r, 0.3, 2 * r), stone),
                self.piece("Water", "Cylinder", (0, 0.5, 0), (2 * r - 0.4, 0.1, 2 * r - 0.4), water),
                self.piece("Column", "Cylinder", (0, 1.1, 0), (0.5, 0.8, 0.5), stone),
                self.piece("Bowl", "Cylinder", (0, 1.9, 0), (1.6, 0.12, 1.6), stone),
                self.piece("Jet", "Sphere", (0, 2.4, 0), (0.5, 0.9, 0.5), mat("#bfe9ff", emission="#2a6d90"))]
        return self.group("Fountain", (x, 0, z), kids, 0, ((2 * r * 0.8, 1.2, 2 * r * 0.8), (0, 0.6, 0)))

    def container(self, x, z, colour, rot=0, stack=1):
        kids = []
        for i in range(stack):
            c = colour if i == 0 else self.rng.choice(("#c8402e", "#2e6fc8", "#e68a1e", "#3b9c5a", "#8a3fb0"))
            m = mat(c, texture="Stripes", texture_color=shade(c, 0.78), texture_scale=12, smooth=0.3)
            kids.append(self.piece(f"Box{i}", "Box", (0, 1.3 + i * 2.6, 0), (2.5, 2.6, 6.0), m))
        return self.group("Container", (x, 0, z), kids, rot, ((2.5, 2.6 * stack, 6.0), (0, 1.3 * stack, 0)))

    def crate(self, x, z, s=1.0, colour="#b07a3e"):
        return self.group("Crate", (x, 0, z), [self.piece("Box", "Box", (0, s / 2, 0), (s, s, s),
                                                            mat(colour, texture="Checker", texture_color="#8a5a28",
                                                                texture_scale=2))],
                          self.rng.choice((0, 15, 30, 45)), ((s, s, s), (0, s / 2, 0)))

    def barrel(self, x, z, colour="#2e6fc8"):
        return self.group("Barrel", (x, 0, z), [self.piece("Drum", "Cylinder", (0, 0.5, 0), (0.7, 0.5, 0.7),
                                                             mat(colour, texture="Stripes", texture_color=shade(colour, 0.7),
                                                                 texture_scale=3, smooth=0.5))],
                          0, ((0.7, 1, 0.7), (0, 0.5, 0)))

    def flowers(self, x, z, colours, w=2.0, d=1.0):
        kids = [self.piece("Bed", "Box", (0, 0.15, 0), (w, 0.3, d), mat("#6b4a2e"))]
        for i in range(int(w * d * 3)):
            fx, fz = self.rng.uniform(-w / 2 + 0.15, w / 2 - 0.15), self.rng.uniform(-d / 2 + 0.15, d / 2 - 0.15)
            kids.append(self.piece(f"Flower{i}", "Sphere", (fx, 0.42, fz), (0.24, 0.24, 0.24),
                                   mat(self.rng.choice(colours), smooth=0.3), shadows=False))
        return self.group("Flowers", (x, 0, z), kids, 0, ((w, 0.6, d), (0, 0.3, 0)))

    def hydrant(self, x, z):
        red = mat("#d8322b", smooth=0.5)
        return self.group("Hydrant", (x, 0, z), [self.piece("Body", "Cylinder", (0, 0.35, 0), (0.3, 0.35, 0.3), red),
                                                 self.piece("Cap", "Sphere", (0, 0.72, 0), (0.3, 0.2, 0.3), red)],
                          0, ((0.3, 0.8, 0.3), (0, 0.4, 0)))

    def column(self, x, z, h=4, colour="#f0ece2"):
        return self.group("Column", (x, 0, z), [self.piece("Shaft", "Cylinder", (0, h / 2, 0), (0.6, h / 2, 0.6),
                                                            mat(colour, smooth=0.4))], 0,
                          ((0.6, h, 0.6), (0, h / 2, 0)))

    def scenery(self, base, pos, parts, rot=0):
        """Pure decoration beyond the walls or above heads."""
        return self.group(base, pos, parts, rot)


# ---- shared scene objects ----

def start_points(points):
    return {"name": "StartPoints",
            "children": [{"name": f"p{i}", "position": [x, 0.05, z]} for i, (x, z) in enumerate(points)]}


# the camera's ground position stays inside this box, so the view never runs past the far ground
CAMERA_MIN, CAMERA_MAX = (-14.0, -27.0), (13.0, 8.0)


def camera(player_pos, background, ambience):
    px, _, pz = player_pos
    return {"name": "Main Camera", "tag": "MainCamera", "position": [px, 13.5, pz - 8.0], "rotation": [58, 0, 0],
            "components": [{"type": "Camera", "fieldOfView": 45, "backgroundColor": background,
                            "nearClipPlane": 0.5, "farClipPlane": 160},
                           {"type": "GameCamera", "Target": "/Player", "SmoothTime": 0.05},
                           {"type": "CameraBounds", "Min": list(CAMERA_MIN), "Max": list(CAMERA_MAX)},
                           {"type": "CameraSeeThrough", "Occluders": "/Level"},
                           # the level's soft bed of sound; the menu's sound switch mutes it with the rest
                           {"type": "AudioSource", "clip": "sounds/ambience_" + ambience, "volume": 0.35,
                            "loop": True, "playOnAwake": True}]}


def light(colour, yaw, sky):
    # a light haze far off only: the streets beyond the walls stay in colour
    return {"name": "Sun", "rotation": [52, yaw, 0],
            "components": [{"type": "Light", "color": colour, "intensity": 1.05, "shadows": True,
                            "shadowStrength": 0.55, "shadowDistance": 50},
                           {"type": "SceneLighting", "fog": True, "fogColor": sky, "fogStartDistance": 55,
                            "fogEndDistance": 190, "ambientIntensity": 0.6}]}


def scene(level, layout):
    player_pos = [layout["points"][0][0], 0.05, layout["points"][0][1]]
    gm = {"type": "gameManage", "atkCount": layout.get("atkCount", 10), "coinGL": layout.get("coinGL", 30),
          "createS": "/Spawner", "playerPoint": [f"/StartPoints/p{i}" for i in range(len(layout["points"]))]}
    gm.update(hud.GAME_MANAGE_UI)
    objects = [
        camera(player_pos, layout["sky"], layout["ambience"]),
        light(layout["sun"], layout.get("sun_yaw", -35), layout["sky"]),
        {"name": "GameManage", "tag": "GameManage", "components": [gm, {"type": "soundResources"}]},
        {"name": "Spawner", "components": [{"type": "create", "peopleCount": layout["people"],
                                            "policeCount": layout["police"], "people": CIVILIAN_TEMPLATES}]},
        start_points(layout["points"]),
        ch.player(player_pos),
        {"name": "Level", "components": [nav_settings()], "children": level.objects + [level.walkable_ground()]},
        hud.level_canvas(),
        {"name": "DevKeys", "devOnly": True, "components": [{"type": "addMoneyInput"}]},
    ]
    return {"objects": objects}


# ---- the four cities ----

def downtown():
    L = Level(100)
    L.ground("#70747b", outside="#5d6168")
    # two avenues crossing at the centre, sidewalks along them
    L.decal("Avenue", (-0.5, -0.5), (6, 40), "#4a4d53")
    L.decal("Street", (-0.5, -0.5), (40, 6), "#4a4d53", y=0.014)
    for s in (-1, 1):
        L.decal("Sidewalk", (-0.5 + s * 4, -0.5), (2, 40), "#b9b6ae", y=0.02)
        L.decal("Sidewalk", (-0.5, -0.5 + s * 4), (40, 2), "#b9b6ae", y=0.022)
    for i in range(-9, 10):
        if abs(i) > 1:
            L.decal("Dash", (-0.5, i * 2.0), (0.18, 1.0), "#f2d24a", y=0.026)
            L.decal("Dash", (i * 2.0, -0.5), (1.0, 0.18), "#f2d24a", y=0.026)
    for i in range(6):  # zebra crossings at the junction
        for (cx, cz, w, d) in ((-2.7 + i * 0.9, 3.6, 0.5, 1.8), (-2.7 + i * 0.9, -4.6, 0.5, 1.8),
                               (3.6, -2.7 + i * 0.9, 1.8, 0.5), (-4.6, -2.7 + i * 0.9, 1.8, 0.5)):
            L.decal("Zebra", (cx + 0.1, cz + 0.1), (w, d), "#f4f4f0", y=0.028)
    # the four blocks
    L.building(-13, 13, 5, 5, 6, "#c9a27e", sign="#ff5e7e", awning="#e63950")
    L.building(-7.5, 14.5, 4, 3.5, 4.5, "#8fb3c9", awning="#2bb3c0", sign="#47d7ff")
    L.building(9, 13, 6, 5, 7, "#d8d0c4", windows="#4a6fa5")
    L.building(15.5, 8, 3.5, 4, 4.5, "#b86f52", awning="#ffb21e")
    L.building(-14, -9, 5, 6, 4, "#a9b7a0", sign="#9cff57")
    L.building(-8, -14.5, 4.5, 4, 3.5, "#e0b86a", windows="#3d5a80")
    L.building(9, -13.5, 5, 5, 3.6, "#9c8ec1", awning="#8a3fb0", sign="#ffd23f")
    L.building(15.5, -7, 3.5, 4, 3.2, "#e4dfd6", awning="#43c463")
    L.fountain(10.5, 5.5, 1.8)
    for x, z in ((-10, 6), (-15, 5), (6, 8.5), (14, 14.5), (-12, -15), (5, -7), (13, -15.5)):
        L.tree(x, z, 0.9, L.rng.choice(("#3f9b3c", "#56b046", "#2f8a4a")))
    for x, z in ((-5, 8), (-5, -9), (4, 12), (4, -12), (-5, 15), (4, -5)):
        L.lamp(x, z)
    L.car(-2.3, 9, "#e63950", 0)
    L.car(1.3, -10, "#3f8cff", 180)
    L.car(-12.5, 1.3, "#ffd23f", 90)
    L.car(12, -2.3, "#f4f4f4", 270)
    L.car(-16.5, -2.3, "#43c463", 270)
    L.bench(-10, 9.5, 180)
    L.bench(12.8, 3.2, 0)
    L.bench(-12, -4.5, 0)
    L.hydrant(-4.7, 5)
    L.hydrant(3.7, -8)
    L.flowers(6.5, -16, ("#ff5e7e", "#ffd23f", "#ffffff"), 3, 1)
    L.walls("#8c9097", "#c3c6cb")
    skyline(L, ("#9aa6b5", "#b8aea0", "#c7c0b5", "#8c98a8"))
    return L


def skyline(L, colours):
    for i, x in enumerate(range(-26, 28, 6)):
        h = L.rng.uniform(10, 24)
        L.scenery("Skyline", (x, 0, 27 + L.rng.uniform(0, 4)), [
            L.piece("Tower", "Box", (0, h / 2, 0), (5, h, 5),
                    mat(colours[i % len(colours)], texture="Windows", texture_color="#51688a",
                        texture_scale=round(h / 2), smooth=0.1), shadows=False)])
    for z in range(-20, 26, 7):
        for side in (-1, 1):
            h = L.rng.uniform(8, 18)
            L.scenery("Skyline", (side * (27 + L.rng.uniform(0, 3)), 0, z), [
                L.piece("Tower", "Box", (0, h / 2, 0), (5, h, 5),
                        mat(L.rng.choice(colours), texture="Windows", texture_color="#51688a",
                            texture_scale=round(h / 2), smooth=0.1), shadows=False)])


def park():
    L = Level(200)
    L.ground("#6fbf4a", texture="Checker", texture_colour="#6ab846", texture_scale=22, outside="#5da63e")
    # sandy paths: a cross and a ring
    L.decal("Path", (-0.5, -0.5), (3, 40), "#e6d3a3")
    L.decal("Path", (-0.5, -0.5), (40, 3), "#e6d3a3", y=0.014)
    for i in range(16):
        a = i / 16 * 2 * math.pi
        L.decal("Ring", (-0.5 + 9 * math.cos(a), -0.5 + 9 * math.sin(a)), (2.6, 3.9), "#e6d3a3",
                rot=-math.degrees(a), y=0.016)
    # the pond with a low stone rim
    pond = [L.piece("Rim", "Cylinder", (0, 0.06, 0), (9.8, 0.06, 7.8), mat("#c9c3b5")),
            L.piece("Water", "Cylinder", (0, 0.1, 0), (9, 0.04, 7), mat("#4fb3e8", smooth=0.95, emission="#0a3550"),
                    shadows=False)]
    for i in range(3):
        pond.append(L.piece(f"Lily{i}", "Cylinder", (-2 + i * 1.7, 0.15, 0.8 - i), (0.7, 0.02, 0.7),
                            mat("#3f9b3c"), shadows=False))
    L.group("Pond", (-11, 0, 11), pond, 0, ((7.4, 1.0, 5.2), (0, 0.5, 0)))
    # gazebo at the centre of the ring
    gz = [L.piece("Floor", "Cylinder", (0, 0.1, 0), (4.4, 0.1, 4.4), mat("#d9c7a3")),
          L.piece("Roof", "Cone", (0, 3.5, 0), (5.2, 1.6, 5.2), mat("#c0392b", smooth=0.3)),
          L.piece("Top", "Sphere", (0, 4.4, 0), (0.4, 0.4, 0.4), mat("#ffd23f", emission="#553f00"))]
    for i in range(6):
        a = i / 6 * 2 * math.pi
        gz.append(L.piece(f"Post{i}", "Cylinder", (1.9 * math.cos(a), 1.4, 1.9 * math.sin(a)), (0.22, 1.4, 0.22),
                          mat("#f4f1ea")))
    L.group("Gazebo", (-0.5, 0, -0.5), gz, 0, ((3.4, 3, 3.4), (0, 1.5, 0)))
    # playground: slide and swings
    pg = [L.piece("Sand", "Box", (0, 0.03, 0), (6, 0.06, 5), mat("#f0dfae"), shadows=False),
          L.piece("Tower", "Box", (-1.5, 1.0, 0), (1.4, 2.0, 1.4), mat("#3f8cff")),
          L.piece("Slide", "Box", (0.3, 1.0, 0), (3.0, 0.12, 1.0), mat("#ffd23f", smooth=0.8), (0, 0, -32)),
          L.piece("SwingBar", "Box", (0, 2.3, 1.9), (3.2, 0.12, 0.12), mat("#e63950")),
          L.piece("SwingL", "Box", (-1.6, 1.15, 1.9), (0.12, 2.3, 0.12), mat("#e63950")),
          L.piece("SwingR", "Box", (1.6, 1.15, 1.9), (0.12, 2.3, 0.12), mat("#e63950")),
          L.piece("Seat", "Box", (0, 0.6, 1.9), (0.6, 0.06, 0.3), mat("#333333"))]
    L.group("Playground", (11, 0, 11.5), pg, 0, ((2.2, 2.4, 2.2), (-1.5, 1.2, 0)))
    # ice-cream kiosk
    L.building(12, -12, 3.2, 2.6, 2.8, "#fff1f5", windows="#ff8fb1", roof="#ff5e9a", awning="#ff8fb1",
               sign="#ffd23f")
    L.building(-14, -13, 4, 3, 3.2, "#e8d9b5", windows="#6a8f5a", roof="#7a5230", door="#5b3a21")
    for x, z in ((-16, 1.5), (-6, 16), (4, 16), (16, 4), (15, -4.5), (6, -15.5), (-4, -15.5), (-16, -5),
                 (-6, 5.5), (5.5, 5), (5, -6), (-6.5, -6.5), (16, 16), (-17, 16.5), (-17, -17), (16.5, -17)):
        L.tree(x, z, L.rng.uniform(0.8, 1.15), L.rng.choice(("#3f9b3c", "#2f8a4a", "#56b046", "#7ac74f")),
               L.rng.choice(("round", "round", "pine")))
    for x, z, r in ((-3.5, 12, 90), (2.5, -12, 270), (12, -2.5, 180), (-12, 2.5, 0), (6, 9, 45), (-7, -9.5, 225)):
        L.bench(x, z, r, "#8a5a2b")
    L.flowers(-4, 4.5, ("#ff5e7e", "#ffd23f", "#b46cff"), 2.4, 1.0)
    L.flowers(3.5, -4.5, ("#ff8a1f", "#ffffff", "#ff5e7e"), 2.4, 1.0)
    L.flowers(9, -8.5, ("#b46cff", "#ffd23f"), 1.6, 1.6)
    for x, z in ((-3, 7.5), (2, -7.5), (7.5, 2), (-7.5, -3)):
        L.lamp(x, z)
    L.walls("#2f7d32", "#3f9b3c", height=1.8)  # a clipped hedge all round
    for i, x in enumerate(range(-28, 30, 7)):
        L.scenery("FarTrees", (x, 0, 26 + (i % 2) * 3), [L.piece("Crown", "Sphere", (0, 3, 0), (6, 6, 6),
                                                                  mat("#4a9c3a"), shadows=False)])
    skyline(L, ("#c7c0b5", "#d8d0c4"))
    return L


def harbour():
    L = Level(300)
    L.ground("#a9a59c", texture="Checker", texture_colour="#a4a097", texture_scale=11, outside="#3d8fc4")
    # the quay's edge and the water beyond the north wall
    L.scenery("Sea", (0, -0.3, 60), [L.piece("Water", "Box", (0, 0, 0), (200, 0.2, 76),
                                             mat("#3d8fc4", smooth=0.95, emission="#06263f"), shadows=False)])
    for x in range(-18, 19, 4):
        L.decal("Safety", (x, 16.5), (2, 0.3), "#f2c12e", y=0.02)
    L.decal("Lane", (-0.5, 0.5), (40, 0.3), "#f2f2f2")
    L.decal("Lane", (-0.5, -6.5), (40, 0.3), "#f2f2f2")
    # container yard
    cols = ("#c8402e", "#2e6fc8", "#e68a1e", "#3b9c5a", "#8a3fb0", "#2aa3a3")
    for i, (x, z, st) in enumerate(((-14, 9, 2), (-10.5, 9, 1), (-14, -1, 1), (6, 10, 1), (9.5, 10, 1),
                                    (13, 10, 1), (7, -2.5, 1))):
        L.container(x, z, cols[i % len(cols)], 0, st)
    L.container(-4, -12, "#2e6fc8", 90, 1)
    L.container(-4, -15.5, "#c8402e", 90, 1)
    # warehouses to the south
    L.building(11, -14, 8, 5, 3.4, "#8fa3b0", windows="#60707c", roof="#5e6e7a", door="#d9a32b")
    L.building(-14, -14, 6, 5, 3.2, "#b0896a", windows="#6d5a48", roof="#6a5444", door="#3f8cff")
    # gantry crane over the quay (legs are obstacles, the rest is in the air)
    crane = [L.piece("Beam", "Box", (0, 9, 0), (1, 1, 12), mat("#f2c12e")),
             L.piece("Cab", "Box", (0, 8, 1.5), (1.6, 1.4, 1.6), mat("#e63950")),
             L.piece("Cable", "Box", (0, 5.5, -2), (0.06, 6, 0.06), mat("#333333")),
             L.piece("Hook", "Box", (0, 2.6, -2), (0.8, 0.3, 0.8), mat("#333333"))]
    for i, (lx, lz) in enumerate(((-0.4, -5), (-0.4, 5))):
        crane.append(L.piece(f"Leg{i}", "Box", (lx, 4.5, lz), (0.6, 9, 0.6), mat("#f2c12e")))
    L.group("Crane", (-1.5, 0, 12), crane, 90)
    L.group("CraneFootW", (-6.5, 0, 11.6), [], 0, ((0.6, 9, 0.6), (0, 4.5, 0)))
    L.group("CraneFootE", (3.5, 0, 11.6), [], 0, ((0.6, 9, 0.6), (0, 4.5, 0)))
    for x, z in ((-8, 3), (-7, 4.2), (2, 4), (15, 2), (15.8, 3.1), (-17, -6), (3, -9)):
        L.crate(x, z, L.rng.uniform(0.9, 1.3))
    for x, z, c in ((-2, 3.5, "#2e6fc8"), (-1.2, 4.1, "#c8402e"), (16.5, -5, "#3b9c5a"), (-9, -8, "#2e6fc8"),
                    (-8.3, -8.6, "#e68a1e")):
        L.barrel(x, z, c)
    # forklift
    fk = [L.piece("Body", "Box", (0, 0.8, 0), (1.3, 1.0, 2.0), mat("#ff9a2e", smooth=0.5)),
          L.piece("Mast", "Box", (0, 1.5, 1.1), (1.0, 2.6, 0.15), mat("#333333")),
          L.piece("Fork", "Box", (0, 0.3, 1.7), (0.9, 0.08, 1.1), mat("#333333")),
          L.piece("Roof", "Box", (0, 2.1, -0.3), (1.3, 0.08, 1.4), mat("#333333"))]
    L.group("Forklift", (1, 0, -3), fk, 30, ((1.3, 2, 2.6), (0, 1, 0.3)))
    for x in (-17, -9, -1, 7, 15):
        L.group("Bollard", (x, 0, 17.6), [L.piece("Post", "Cylinder", (0, 0.35, 0), (0.5, 0.35, 0.5),
                                                   mat("#2b2b2b", smooth=0.6))], 0, ((0.5, 0.7, 0.5), (0, 0.35, 0)))
    for x, z in ((-5, -5), (8, 4), (-12, 3.5), (14, -9)):
        L.lamp(x, z)
    L.walls("#6d7a86", "#f2c12e", height=1.6)
    # boats and a lighthouse on the water
    for bx, bz, c in ((-12, 30, "#f4f4f4"), (8, 34, "#e63950"), (22, 28, "#3f8cff")):
        L.scenery("Boat", (bx, 0, bz), [L.piece("Hull", "Box", (0, 0.4, 0), (3, 1.2, 8), mat(c, smooth=0.5)),
                                        L.piece("Deck", "Box", (0, 1.5, -1), (2.2, 1.2, 3), mat("#f4f4f4")),
                                        L.piece("Mast", "Cylinder", (0, 3.5, 1), (0.15, 2.5, 0.15),
                                                mat("#8a5a2b"))], 15)
    L.scenery("Lighthouse", (-26, 0, 36), [
        L.piece("Tower", "Cylinder", (0, 6, 0), (3, 6, 3), mat("#f4f4f4", texture="Stripes", texture_color="#e63950",
                                                                 texture_scale=4)),
        L.piece("Lamp", "Sphere", (0, 12.6, 0), (2, 1.6, 2), mat("#fff3b0", emission="#ffd54a", unlit=True))])
    for z in range(-20, 20, 8):
        L.scenery("Shed", (-27, 0, z), [L.piece("Shed", "Box", (0, 3, 0), (6, 6, 7),
                                                mat(L.rng.choice(("#8fa3b0", "#b0896a", "#a8b89a")), texture="Windows",
                                                    texture_color="#60707c", texture_scale=2), shadows=False)])
        L.scenery("Shed", (27, 0, z), [L.piece("Shed", "Box", (0, 3, 0), (6, 6, 7),
                                               mat(L.rng.choice(("#8fa3b0", "#b0896a")), texture="Windows",
                                                   texture_color="#60707c", texture_scale=2), shadows=False)])
    return L


def campus():
    L = Level(400)
    L.ground("#cdbb9e", texture="Checker", texture_colour="#c4b293", texture_scale=20, outside="#8fae6e")
    L.decal("Quad", (-0.5, -0.5), (16, 14), "#78c257")
    L.decal("Walk", (-0.5, -0.5), (2, 14), "#e2d6bf", y=0.018)
    L.decal("Walk", (-0.5, -0.5), (16, 2), "#e2d6bf", y=0.02)
    brick = "#a9483a"
    # library with columns on the north side
    L.building(-0.5, 15.5, 12, 4, 6, brick, windows="#3d4f66", roof="#4a4f57", trim="#f0ece2", door="#5b3a21")
    for x in range(-5, 5, 2):
        L.column(x + 0.5, 12.8, 5)
    L.group("Pediment", (-0.5, 0, 12.8), [L.piece("Beam", "Box", (0, 5.2, 0), (11, 0.5, 1.2), mat("#f0ece2"))])
    # lecture halls east and west, dorm south-west, cafe south-east
    L.building(-15, 8, 5, 7, 5, brick, windows="#3d4f66", trim="#f0ece2")
    L.building(15, 8, 5, 7, 5.5, "#b8604f", windows="#3d4f66", trim="#f0ece2")
    L.building(-14.5, -12, 6, 5, 4, "#d9c7a3", windows="#5b6f8a", roof="#8a3f2f")
    L.building(14, -13, 5, 4, 3.5, "#f4efe6", windows="#6a8f5a", awning="#43c463", sign="#ff8a1f")
    # clock tower
    L.group("ClockTower", (11, 0, 0), [
        L.piece("Tower", "Box", (0, 4.5, 0), (2.4, 9, 2.4), mat(brick, texture="Windows", texture_color="#6b2a22",
                                                                  texture_scale=4)),
        L.piece("Clock", "Cylinder", (0, 7.5, -1.25), (1.6, 0.05, 1.6), mat("#fff8ec", emission="#30301a"), (90, 0, 0)),
        L.piece("HandH", "Box", (0, 7.7, -1.32), (0.1, 0.5, 0.04), mat("#222222")),
        L.piece("HandM", "Box", (0.25, 7.5, -1.32), (0.6, 0.08, 0.04), mat("#222222")),
        L.piece("Spire", "Cone", (0, 10.2, 0), (2.8, 2.4, 2.8), mat("#3f5a4a"))], 0, ((2.4, 9, 2.4), (0, 4.5, 0)))
    # statue at the centre of the quad
    L.group("Statue", (-0.5, 0, -0.5), [
        L.piece("Plinth", "Box", (0, 0.6, 0), (1.6, 1.2, 1.6), mat("#d9d3c7")),
        L.piece("Figure", "Capsule", (0, 2.0, 0), (0.6, 0.8, 0.6), mat("#6f8f7f", smooth=0.7)),
        L.piece("Head", "Sphere", (0, 3.0, 0), (0.5, 0.5, 0.5), mat("#6f8f7f", smooth=0.7))],
        0, ((1.6, 3, 1.6), (0, 1.5, 0)))
    for x, z in ((-7, 5), (6, 5), (-7, -6), (6, -6), (-17, -2), (-4, -16), (4, -16), (17, -4), (-9, 14), (8, 14)):
        L.tree(x, z, L.rng.uniform(0.85, 1.1), L.rng.choice(("#3f9b3c", "#56b046", "#e0a83a", "#d0603a")))
    for x, z, r in ((-4, 4.5, 180), (3, 4.5, 180), (-4, -5.5, 0), (3, -5.5, 0)):
        L.bench(x, z, r, "#5b3a21")
    # bike racks
    for i in range(4):
        L.group("Bike", (-9 + i * 1.1, 0, -16.8), [
            L.piece("Frame", "Box", (0, 0.55, 0), (0.08, 0.1, 1.4), mat(L.rng.choice(("#e63950", "#3f8cff", "#43c463")))),
            L.piece("WheelF", "Cylinder", (0, 0.4, 0.55), (0.7, 0.04, 0.7), mat("#222222"), (0, 0, 90)),
            L.piece("WheelB", "Cylinder", (0, 0.4, -0.55), (0.7, 0.04, 0.7), mat("#222222"), (0, 0, 90))],
            0, ((0.3, 1, 1.5), (0, 0.5, 0)))
    L.flowers(-12, 1, ("#ff5e7e", "#ffd23f"), 1.2, 3)
    L.flowers(7.5, -10, ("#b46cff", "#ffffff"), 3, 1.2)
    for x, z in ((-9, 0), (8, -1), (-1, 9), (-1, -9)):
        L.lamp(x, z)
    L.walls("#9a4034", "#e9e2d4", height=2.0, posts="#83352b")
    # the rest of the university beyond the wall, and a running track
    for x in range(-26, 28, 9):
        L.scenery("Hall", (x, 0, 28), [L.piece("Hall", "Box", (0, 4, 0), (8, 8, 6),
                                               mat(L.rng.choice((brick, "#b8604f", "#d9c7a3")), texture="Windows",
                                                   texture_color="#3d4f66", texture_scale=4), shadows=False)])
    L.scenery("Track", (30, 0.0, 0), [L.piece("Track", "Box", (0, 0, 0), (14, 0.04, 30), mat("#c8553d"),
                                               shadows=False),
                                       L.piece("Field", "Box", (0, 0.02, 0), (8, 0.04, 24), mat("#5fae45"),
                                               shadows=False)])
    return L


LEVELS = [
    # police from day 2 downtown and at the harbour, from day 3 in the park and on the campus
    dict(name="game0", ambience="downtown", build=downtown, sky="#8fc6ee", sun="#fff1d6",
         people=[0, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28], police=[0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6],
         points=[(-0.5, -0.5), (-8, 3), (7, 3), (-1, -10), (1.5, 12)]),
    dict(name="game1", ambience="park", build=park, sky="#9ed6f5", sun="#fff6e0", sun_yaw=-60,
         people=[0, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30], police=[0, 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6],
         points=[(-0.5, -5.5), (-0.5, 6), (8, -0.5), (-8, -0.5), (7, -11)]),
    dict(name="game2", ambience="harbour", build=harbour, sky="#a9cfe8", sun="#ffe7c4", sun_yaw=20,
         people=[0, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 30], police=[0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6],
         points=[(-4, -1), (4, 2.5), (-10, 5), (11, -8), (0, -9)]),
    dict(name="game3", ambience="campus", build=campus, sky="#b4dcf2", sun="#fff0d0", sun_yaw=-15,
         people=[0, 8, 10, 12, 14, 16, 19, 22, 24, 26, 28, 30], police=[0, 0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6],
         points=[(-0.5, -3.5), (-0.5, 3.5), (-9, -4), (8, 5), (3, -11)]),
]


def main():
    for name, look in ch.CIVILIANS.items():
        write(f"Prefabs/Infection/people_{name}.json", ch.civilian("people_" + name, look))
    write("Resources/police.json", ch.police())
    write("Resources/zombie.json", ch.zombie())
    write("Resources/bullet.json", ch.bullet())
    write("Resources/peoplePoint.json", ch.people_point())
    for layout in LEVELS:
        write(f"Scenes/{layout['name']}.json", scene(layout["build"](), layout))
    print("wrote", len(ch.CIVILIANS) + 4, "templates and", len(LEVELS), "levels")


if __name__ == "__main__" and len(os.sys.argv) == 1:
    main()


# ---- preview: the levels without the components a build does not know yet ----

def strip(obj, unknown):
    if isinstance(obj, dict):
        out = {}
        for k, v in obj.items():
            if k == "components":
                v = [c for c in v if c.get("type") not in unknown]
            out[k] = strip(v, unknown)
        return out
    if isinstance(obj, list):
        return [strip(v, unknown) for v in obj
                if not (isinstance(v, dict) and "method" in v and v.get("component") in unknown)]
    return obj


def show_panel(s, panel):
    for o in s["objects"]:
        if o["name"] == "Canvas":
            for c in o["children"]:
                if c["name"] == panel:
                    c.pop("active", None)


def preview(folder, unknown):
    """Writes a copy of the assets under folder for looking at the art and the panels: a crowd stands by
    the player, and game0_<Panel> scenes show one panel each."""
    global ASSETS
    ASSETS = folder
    names = ["Prefabs/Infection/people_" + n for n in ch.CIVILIAN_NAMES] + ["Resources/police", "Resources/zombie"]
    scenes = []
    for layout in LEVELS:
        px, pz = layout["points"][0]
        crowd = [{"name": f"Crowd{i}", "template": n, "position": [px - 5 + (i % 4) * 2.6, 0, pz + 2 + (i // 4) * 2.4],
                  "rotation": [0, 180 + (i * 37) % 60 - 30, 0]} for i, n in enumerate(names)]
        s = scene(layout["build"](), layout)
        s["objects"] += crowd
        write(f"Scenes/{layout['name']}.json", strip(s, unknown))
        scenes.append(layout["name"])
        if layout["name"] == "game0":
            for panel in ("PausePanel", "GameOver", "DayWon", "GetHit"):
                p = json.loads(json.dumps(s))
                show_panel(p, panel)
                write(f"Scenes/game0_{panel}.json", strip(p, unknown))
                scenes.append("game0_" + panel)
    for name, look in ch.CIVILIANS.items():
        write(f"Prefabs/Infection/people_{name}.json", strip(ch.civilian("people_" + name, look), unknown))
    write("Resources/police.json", strip(ch.police(), unknown))
    write("Resources/zombie.json", strip(ch.zombie(), unknown))
    write("Resources/bullet.json", strip(ch.bullet(), unknown))
    write("Resources/peoplePoint.json", strip(ch.people_point(), unknown))
    build_list.write_list(ASSETS, scenes, HEADER)
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write("preview\n")


if __name__ == "__main__" and len(os.sys.argv) > 2 and os.sys.argv[1] == "--preview":
    preview(os.sys.argv[2], set(os.sys.argv[3].split(",")) if len(os.sys.argv) > 3 else set())
