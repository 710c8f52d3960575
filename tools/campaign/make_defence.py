#!/usr/bin/env python3
"""Writes the Defence stage: the scene, its squad, bullets and bursts, and the campaign's shared figures
and effects (see figures.py).

    python3 tools/campaign/make_defence.py        (from the repository root; output is committed)
    python3 tools/campaign/make_defence.py --preview DIR [Type,Type…]

The battlefield is a ruined street running along x: the squad holds a sandbag line at the left (x below
20, facing +x), the zombies come from the right end (x about 50 to 57), rescue sites stand on both
sidewalks. The camera looks along +z from the near sidewalk, so the zombies' health bars, which stay
unrotated, face it. The preview writes a copy of the assets that leaves out the listed component types,
for looking at the art with --assets DIR before every behaviour exists."""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import figures  # noqa: E402  (puts tools/levels on the path)
import squad  # noqa: E402
import defence_hud  # noqa: E402
import build_list  # noqa: E402
from components import mat, mesh_renderer, box_collider  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
HEADER = "// Written by tools/campaign/make_defence.py; edit the script and run it again.\n"

CAMPAIGN = figures.CAMPAIGN

# The heroes' places behind the sandbags, roster index order. The Ranger, never locked, holds the back
# of a diamond: zombies and civilians heading for a locked hero's empty place walk on into its line of
# fire, and civilians passing through an empty place walk on into the Ranger.
HEROES = [(9.0, -1.5), (14.5, -0.2), (14.5, -2.8), (12.5, 1.0), (12.5, -4.0)]
BORN = ((54.0, 0.0, 3.0), (3.0, 1.0, 7.0))  # centre, and the half-extents in x and z as its scale
RESCUE_POINTS = [(27.0, -11.5), (41.0, -12.0), (31.0, 12.5), (46.0, 12.0)]


def write(rel, obj):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def rnd(v):
    return [round(x, 3) for x in v]


class Field:
    """Collects the battlefield's decoration: renderers only, so the pointer's ray reaches the ground and
    nothing stands in a zombie's or a civilian's way."""

    def __init__(self, seed):
        self.objects = []
        self.rng = random.Random(seed)
        self.counts = {}

    def name(self, base):
        n = self.counts.get(base, 0)
        self.counts[base] = n + 1
        return f"{base}{n}"

    @staticmethod
    def piece(name, shape, pos, scale, material, rot=(0, 0, 0), shadows=True, lit=True):
        """lit=False: takes no shadows, which spares its pixels the shadow lookup (walls and ground away
        from the field, where nothing's shadow falls)."""
        r = mesh_renderer(shape, material, shadows)
        if not lit:
            r["receiveShadows"] = False
        o = {"name": name, "position": rnd(pos), "scale": rnd(scale), "components": [r]}
        if any(rot):
            o["rotation"] = rnd(rot)
        return o

    def group(self, base, pos, children, rot=0, extra=None):
        o = {"name": self.name(base), "position": rnd(pos), "children": children}
        if rot:
            o["rotation"] = [0, round(rot, 2), 0]
        if extra:
            o["components"] = extra
        self.objects.append(o)
        return o

    # ---- ground ----
    def ground(self):
        # plain colours: a patterned surface this large costs the software renderer dearly per pixel
        asphalt = mat("#5c606b", smooth=0.05)
        walk = mat("#aaa49b", smooth=0.05)
        dirt = mat("#8c8270", smooth=0.02)
        grass = mat("#6f9c52", smooth=0.02)
        kids = [self.piece("Street", "Box", (32, -0.5, 0), (90, 1, 23), asphalt, shadows=False),
                self.piece("WalkNear", "Box", (32, -0.48, -15), (90, 1, 7), walk, shadows=False),
                self.piece("WalkFar", "Box", (32, -0.48, 15), (90, 1, 7), walk, shadows=False),
                self.piece("Beyond", "Box", (32, -0.52, 45), (150, 1, 53), dirt, shadows=False, lit=False),
                self.piece("Behind", "Box", (32, -0.52, -38), (150, 1, 40), grass, shadows=False, lit=False),
                self.piece("West", "Box", (-38, -0.52, 0), (50, 1, 36), dirt, shadows=False, lit=False),
                self.piece("East", "Box", (102, -0.52, 0), (50, 1, 36), dirt, shadows=False, lit=False)]
        # the one collider the pointer's ray meets: the whole field, its top at height 0
        self.objects.append({"name": "Ground", "components": [box_collider((200, 1, 120), (32, -0.5, 0))],
                             "children": kids})

    def decal(self, base, pos, size, colour, rot=0, y=0.012):
        self.group(base, (pos[0], y, pos[1]), [self.piece("Mesh", "Box", (0, 0, 0), (size[0], 0.02, size[1]),
                                                          mat(colour, smooth=0.05), shadows=False)], rot)

    def street_marks(self):
        for x in range(0, 66, 6):
            if 14 <= x <= 19:
                continue
            self.decal("Dash", (x + 1.5, 0.5), (2.6, 0.24), "#d8c76a" if self.rng.random() < 0.8 else "#b9ab5c",
                       self.rng.uniform(-3, 3), 0.014)
        for z in (-11.4, 11.4):
            self.decal("Kerb", (32, z), (90, 0.35), "#cfc9bd", 0, 0.02)
        # cracks and scorch marks on the asphalt
        for _ in range(9):
            x, z = self.rng.uniform(18, 60), self.rng.uniform(-10, 10)
            self.decal("Crack", (x, z), (self.rng.uniform(1.2, 3.0), 0.1), "#3b3d42", self.rng.uniform(0, 180), 0.016)
        for x, z, s in ((33, -4, 2.4), (47, 6, 2.0), (24, 5, 1.7), (52, -7, 2.2)):
            self.group("Scorch", (x, 0.018, z), [self.piece("Mesh", "Cylinder", (0, 0, 0), (s, 0.01, s * 0.8),
                                                            mat("#4b4c52", smooth=0.02), shadows=False)])

    # ---- the squad's line ----
    def sandbags(self, x, z0, z1, rows=3):
        """A wall of plump bags two deep, each row set half a bag along, the top row a single one."""
        tones = [mat(c, smooth=0.05) for c in ("#a8956a", "#b3a077")]
        kids, n = [], max(2, int(round((z1 - z0) / 1.0)))
        step = (z1 - z0) / n
        for r in range(rows):
            depth = (-0.22, 0.22) if r == 0 else (0.0,)
            for j, dx in enumerate(depth):
                for i in range(n - (r % 2)):
                    z = z0 + (i + 0.5 + 0.5 * (r % 2)) * step - (z0 + z1) / 2
                    kids.append(self.piece(f"Bag{r}_{j}_{i}", "Sphere", (dx, 0.2 + r * 0.34, z),
                                           (0.7, 0.44, step * 1.14), tones[(i + r + j) % 2],
                                           (0, self.rng.uniform(-6, 6), 0)))
        self.group("Sandbags", (x, 0, (z0 + z1) / 2), kids)

    def planks(self, x, z, rot):
        wood = mat("#8a6a42", smooth=0.1)
        dark = mat("#6a4e30", smooth=0.1)
        self.group("Planks", (x, 0, z), [
            self.piece("LegA", "Box", (0, 0.55, -0.9), (0.12, 1.1, 0.12), dark, (0, 0, 12)),
            self.piece("LegB", "Box", (0, 0.55, 0.9), (0.12, 1.1, 0.12), dark, (0, 0, 12)),
            self.piece("Board0", "Box", (0.08, 0.35, 0), (0.08, 0.26, 2.3), wood, (6, 0, 0)),
            self.piece("Board1", "Box", (0.08, 0.72, 0), (0.08, 0.26, 2.2), wood, (-5, 0, 0)),
            self.piece("Board2", "Box", (0.08, 1.02, 0), (0.08, 0.22, 1.9), wood, (3, 0, 0))], rot)

    def barricade_line(self):
        self.sandbags(16.2, -11.2, -6.8)
        self.sandbags(16.6, -5.0, 1.0)
        self.sandbags(16.2, 2.6, 7.6)
        self.planks(16.9, -5.9, 8)
        self.planks(16.9, 1.8, -10)
        # czech hedgehogs and a jersey barrier ahead of the line
        steel = mat("#4a4d52", smooth=0.5)
        for x, z in ((19.5, -8.6), (20.2, 4.6), (19.0, 10.2)):
            self.group("Hedgehog", (x, 0, z), [
                self.piece("BarA", "Box", (0, 0.5, 0), (0.16, 1.4, 0.16), steel, (0, 0, 45)),
                self.piece("BarB", "Box", (0, 0.5, 0), (0.16, 1.4, 0.16), steel, (0, 0, -45)),
                self.piece("BarC", "Box", (0, 0.5, 0), (0.16, 1.4, 0.16), steel, (45, 0, 0))], self.rng.uniform(0, 90))
        concrete = mat("#c9c6be", smooth=0.1)
        stripe = mat("#e5484d", smooth=0.2)
        for z in (-13.2, 9.8):
            self.group("Barrier", (15.8, 0, z), [
                self.piece("Base", "Box", (0, 0.25, 0), (0.7, 0.5, 2.4), concrete),
                self.piece("Top", "Box", (0, 0.7, 0), (0.36, 0.5, 2.4), concrete),
                self.piece("Stripe", "Box", (0, 0.72, 0), (0.38, 0.14, 2.42), stripe)])

    def camp(self):
        """The squad's camp at the left end: tent, crates, a flag and the truck that brought them."""
        olive = mat("#5f6b3a", smooth=0.1)
        canvas = mat("#7d8850", smooth=0.05)
        self.group("Tent", (2.5, 0, -8.5), [
            self.piece("Roof", "Box", (0, 1.3, 0), (3.4, 0.12, 4.2), canvas, (0, 0, 32)),
            self.piece("Roof2", "Box", (0, 1.3, 0), (3.4, 0.12, 4.2), canvas, (0, 0, -32)),
            self.piece("Back", "Box", (0, 0.9, 2.0), (3.0, 1.8, 0.1), olive)], 90)
        crate = mat("#8a6a3a", texture="Checker", texture_color="#6f5430", texture_scale=2)
        for x, z, s in ((5.5, -12.2, 0.9), (6.4, -12.3, 0.8), (5.9, -11.4, 0.7), (4.5, 4.6, 0.9), (5.4, 5.3, 0.8)):
            self.group("Crate", (x, 0, z), [self.piece("Box", "Box", (0, s / 2, 0), (s, s, s), crate)],
                       self.rng.uniform(0, 40))
        ammo = mat("#3f4a2a", smooth=0.3)
        for x, z in ((7.2, 6.4), (7.9, 6.6)):
            self.group("AmmoBox", (x, 0, z), [self.piece("Box", "Box", (0, 0.22, 0), (0.6, 0.44, 0.4), ammo),
                                              self.piece("Lid", "Box", (0, 0.46, 0), (0.62, 0.05, 0.42),
                                                         mat("#d9b84a", smooth=0.5))], 10)
        self.group("Flag", (4.0, 0, 9.5), [
            self.piece("Pole", "Cylinder", (0, 2.4, 0), (0.1, 2.4, 0.1), mat("#d0d0d0", smooth=0.7)),
            self.piece("Cloth", "Box", (0.7, 4.2, 0), (1.4, 0.9, 0.04), mat("#3d8fe0", emission="#0a2040")),
            self.piece("Cross", "Box", (0.7, 4.2, 0), (0.9, 0.2, 0.05), mat("#ffffff")),
            self.piece("Cross2", "Box", (0.7, 4.2, 0), (0.2, 0.6, 0.05), mat("#ffffff"))])
        self.truck(0.5, 1.5, 90)

    def truck(self, x, z, rot):
        olive = mat("#56603a", smooth=0.3)
        dark = mat("#2a2c22", smooth=0.2)
        glass = mat("#9fc8e0", smooth=0.9)
        black = mat("#1c1c1c")
        kids = [self.piece("Bed", "Box", (0, 1.1, -0.8), (2.2, 0.9, 3.6), olive),
                self.piece("Cover", "Box", (0, 2.0, -0.8), (2.2, 1.1, 3.6), mat("#6e7848", smooth=0.05)),
                self.piece("Cab", "Box", (0, 1.3, 1.9), (2.1, 1.6, 1.6), olive),
                self.piece("Glass", "Box", (0, 1.7, 2.72), (1.8, 0.6, 0.04), glass),
                self.piece("Bumper", "Box", (0, 0.55, 2.75), (2.2, 0.25, 0.12), dark),
                self.piece("Star", "Box", (1.11, 2.0, -0.8), (0.02, 0.5, 0.5), mat("#f4f4f4"))]
        for i, (wx, wz) in enumerate(((-1.0, 1.9), (1.0, 1.9), (-1.0, -1.2), (1.0, -1.2))):
            kids.append(self.piece(f"Wheel{i}", "Cylinder", (wx, 0.45, wz), (0.9, 0.16, 0.9), black, (0, 0, 90)))
        self.group("Truck", (x, 0, z), kids, rot)

    # ---- wrecks, rubble and clutter ----
    def wreck(self, x, z, rot, paint, burnt=False, flipped=False):
        body = mat("#3a3634" if burnt else paint, smooth=0.2 if burnt else 0.6)
        rust = mat("#6b4a32", smooth=0.1)
        glass = mat("#2a2e36" if burnt else "#8fb8d0", smooth=0.8)
        black = mat("#1c1c1c")
        kids = [self.piece("Body", "Box", (0, 0.55, 0), (1.7, 0.6, 3.8), body),
                self.piece("Cabin", "Box", (0, 1.1, -0.2), (1.5, 0.5, 2.0), glass),
                self.piece("Roof", "Box", (0, 1.38, -0.2), (1.52, 0.08, 1.9), body),
                self.piece("Rust", "Box", (0.86, 0.5, 0.8), (0.02, 0.4, 1.0), rust)]
        if not burnt:
            kids.append(self.piece("Door", "Box", (-0.9, 0.6, 0.3), (0.05, 0.5, 1.0), mat("#d8d0c4", smooth=0.5),
                                   (0, -28, 0)))
        for i, (wx, wz) in enumerate(((-0.85, 1.2), (0.85, 1.2), (-0.85, -1.2), (0.85, -1.2))):
            if burnt and i == 3:
                continue
            kids.append(self.piece(f"Wheel{i}", "Cylinder", (wx, 0.34, wz), (0.62, 0.12, 0.62), black, (0, 0, 90)))
        o = self.group("Wreck", (x, 0, z), kids, rot)
        if flipped:
            o["position"][1] = 1.6
            o["rotation"] = [0, rot, 172]

    def bus(self, x, z, rot):
        paint = mat("#e8b530", smooth=0.4)
        kids = [self.piece("Body", "Box", (0, 1.4, 0), (2.6, 2.4, 9.0), paint),
                self.piece("Windows", "Box", (0, 1.9, 0), (2.62, 0.8, 8.4),
                           mat("#2e3a48", texture="Stripes", texture_color="#e8b530", texture_scale=8, smooth=0.6)),
                self.piece("Scorch", "Box", (0, 2.62, 1.5), (2.4, 0.06, 4.0), mat("#2a2624"))]
        for i, wz in enumerate((3.0, -3.0)):
            kids.append(self.piece(f"Wheel{i}", "Cylinder", (-1.2, 0.5, wz), (1.0, 0.2, 1.0), mat("#1c1c1c"), (0, 0, 90)))
        self.group("Bus", (x, 0, z), kids, rot)

    def rubble(self, x, z, n, colours=("#9a948a", "#b06a4a"), size=1.0):
        kids = []
        for i in range(n):
            s = self.rng.uniform(0.3, 0.8) * size
            kids.append(self.piece(f"Chunk{i}", "Box", (self.rng.uniform(-1, 1) * size, s * 0.3, self.rng.uniform(-1, 1) * size),
                                   (s, s * 0.6, s * self.rng.uniform(0.7, 1.3)), mat(self.rng.choice(colours), smooth=0.05),
                                   (self.rng.uniform(-20, 20), self.rng.uniform(0, 90), self.rng.uniform(-20, 20)),
                                   shadows=False))
        self.group("Rubble", (x, 0, z), kids)

    def tyres(self, x, z, n=3):
        black = mat("#262626", smooth=0.3)
        self.group("Tyres", (x, 0, z), [self.piece(f"Tyre{i}", "Cylinder", (0, 0.14 + i * 0.26, 0), (0.9, 0.13, 0.9), black)
                                        for i in range(n)])

    def cone(self, x, z):
        self.group("Cone", (x, 0, z), [self.piece("Cone", "Cone", (0, 0.35, 0), (0.45, 0.7, 0.45), mat("#ff7a1a", smooth=0.4)),
                                       self.piece("Band", "Cylinder", (0, 0.38, 0), (0.3, 0.06, 0.3), mat("#f4f4f4"),
                                                  shadows=False)])

    def burning_barrel(self, x, z):
        self.group("FireBarrel", (x, 0, z), [
            self.piece("Drum", "Cylinder", (0, 0.5, 0), (0.7, 0.5, 0.7),
                       mat("#7a3a22", texture="Stripes", texture_color="#5a2a18", texture_scale=3, smooth=0.3)),
            {"name": "Flames", "position": [0, 1.0, 0], "rotation": [-90, 0, 0], "components": [
                figures.ps(duration=1, looping=True, seed=self.rng.randint(1, 9999), maxParticles=16, rateOverTime=14,
                           shape="Cone", angle=12, radius=0.25, startSpeed=[0.8, 1.6], lifetime=[0.4, 0.7],
                           startSize=[0.4, 0.7], sizeOverLife=[1.0, 0.3], additive=True, startColor="#ff9a2a",
                           colorOverLife=["#ffe08aff", "#ff5a1a80", "#ff000000"])]}])

    def lamp(self, x, z, bent=0):
        pole = mat("#3a3d42", smooth=0.6)
        self.group("Lamp", (x, 0, z), [
            self.piece("Pole", "Cylinder", (0, 1.8, 0), (0.14, 1.8, 0.14), pole, (bent, 0, 0), shadows=False),
            self.piece("Arm", "Box", (0, 3.55, 0.3 - bent * 0.02), (0.1, 0.08, 0.7), pole, shadows=False),
            self.piece("Lamp", "Sphere", (0, 3.45, 0.6 - bent * 0.03), (0.32, 0.22, 0.32), mat("#e8e0c0", smooth=0.6))],
            0 if z < 0 else 180)

    # ---- the city at the edges ----
    def ruin(self, x, z, w, d, h, colour, broken=True, windows="#3d4a5c"):
        # two window densities and one dark for every gap: few materials, few draws
        wall = mat(colour, texture="Windows", texture_color=windows, texture_scale=5 if h < 11 else 7, smooth=0.08)
        dark = mat("#3a3530", smooth=0.05)
        # their shadows would fall on the far sidewalk only: not worth the shadow map's fill
        kids = [self.piece("Walls", "Box", (0, h / 2, 0), (w, h, d), wall, shadows=False, lit=False)]
        if broken:
            # a broken top: stepped chunks and a dark gap where a floor fell in
            for i in range(3):
                cw = w * self.rng.uniform(0.2, 0.4)
                ch_ = self.rng.uniform(0.8, 2.6)
                cx = -w / 2 + cw / 2 + i * (w - cw) / 2
                kids.append(self.piece(f"Top{i}", "Box", (cx, h + ch_ / 2, self.rng.uniform(-0.2, 0.2) * d),
                                       (cw, ch_, d * self.rng.uniform(0.6, 1.0)), wall, shadows=False, lit=False))
            kids.append(self.piece("Hole", "Box", (self.rng.uniform(-w / 4, w / 4), h * 0.62, -d / 2 - 0.02),
                                   (w * 0.3, h * 0.22, 0.05), dark, (0, 0, self.rng.uniform(-15, 15)), shadows=False))
        else:
            kids.append(self.piece("Roof", "Box", (0, h + 0.12, 0), (w + 0.3, 0.24, d + 0.3), mat("#5b5f66")))
        kids.append(self.piece("Door", "Box", (0, 1.0, -d / 2 - 0.03), (min(1.5, w * 0.3), 2.0, 0.08), mat("#2e2a28")))
        # the ground floor's shop: a striped awning, some of them torn and hanging
        awning = self.rng.choice(("#e5484d", "#3d8fe0", "#43c463"))
        tilt = self.rng.choice((-16, -16, -40))
        kids.append(self.piece("Awning", "Box", (0, 2.55, -d / 2 - 0.55), (w * 0.7, 0.1, 1.1),
                               mat(awning, texture="Stripes", texture_color="#f4f0e6", texture_scale=6), (tilt, 0, 0),
                               shadows=False))
        return self.group("Ruin", (x, 0, z), kids)

    def smoke(self, x, y, z, scale=1.0):
        self.group("Smoke", (x, y, z), [{"name": "Column", "rotation": [-90, 0, 0], "components": [
            figures.ps(duration=2, looping=True, seed=self.rng.randint(1, 9999), maxParticles=18, rateOverTime=6,
                       shape="Cone", angle=10, radius=0.6 * scale, startSpeed=[1.2 * scale, 2.0 * scale], drag=0.2,
                       lifetime=[2.6, 3.2], startSize=[1.4 * scale, 2.0 * scale], sizeOverLife=[0.6, 2.2],
                       startColor="#5a5652", colorOverLife=["#ffffff00", "#ffffffa0", "#ffffff00"])]}])

    def skyline(self):
        colours = ("#e8a87c", "#a9c98a", "#9fc5e8", "#f2d492", "#d9a5b3", "#c9b6e4")
        x = -10.0
        while x < 78:
            w = self.rng.uniform(5, 8)
            h = self.rng.uniform(5.5, 10)
            self.ruin(x + w / 2, self.rng.uniform(21.5, 23.5), w, self.rng.uniform(5, 7), h, self.rng.choice(colours),
                      broken=self.rng.random() < 0.6)
            x += w + self.rng.uniform(0.4, 1.8)
        # a second, taller row fading into the haze
        for i, x in enumerate(range(-12, 84, 9)):
            h = self.rng.uniform(9, 15)
            self.group("Far", (x + self.rng.uniform(-2, 2), 0, 33 + self.rng.uniform(0, 5)), [
                self.piece("Tower", "Box", (0, h / 2, 0), (7, h, 6), mat(shade(colours[i % 3], 0.85), smooth=0.05),
                           shadows=False, lit=False)])
        self.smoke(18, 12, 24, 1.2)
        self.smoke(47, 10, 23, 1.0)

    def near_side(self):
        """Low clutter on the near sidewalk and a park strip behind it: nothing tall stands between the
        camera and the field."""
        fence = mat("#8a8f96", smooth=0.5)
        # a railing in two runs either side of the gap behind the squad's line: long bars, posts between
        for x0, x1 in ((-4.0, 14.5), (19.5, 72.0)):
            kids = [self.piece("Bar", "Box", ((x1 - x0) / 2, 0.8, 0), (x1 - x0, 0.08, 0.08), fence, shadows=False),
                    self.piece("Bar2", "Box", ((x1 - x0) / 2, 0.45, 0), (x1 - x0, 0.08, 0.08), fence, shadows=False)]
            posts = int((x1 - x0) // 6)
            kids += [self.piece(f"Post{i}", "Box", (i * (x1 - x0) / posts, 0.45, 0), (0.12, 0.9, 0.12), fence,
                                shadows=False)
                     for i in range(posts + 1)]
            self.group("Rail", (x0, 0, -18.2), kids)
        leaf = ("#4f9a3c", "#5fa444", "#6aa84a")
        blob = mat("#5a8242", smooth=0.0)
        trunk = mat("#6b4a2e", smooth=0.1)
        for x in range(2, 72, 9):
            bx, bz = x + self.rng.uniform(-2, 2), -21.5 - self.rng.uniform(0, 3)
            s = self.rng.uniform(0.8, 1.1)
            # the grass takes no shadows: a darker disc under the crown grounds the tree for less
            self.group("Tree", (bx, 0, bz), [
                self.piece("Blob", "Cylinder", (0.5 * s, 0.012, 0.4 * s), (1.9 * s, 0.01, 1.6 * s), blob, shadows=False,
                           lit=False),
                self.piece("Trunk", "Cylinder", (0, 0.6 * s, 0), (0.25 * s, 0.6 * s, 0.25 * s), trunk, shadows=False),
                self.piece("Crown", "Sphere", (0, 1.7 * s, 0), (1.7 * s, 1.4 * s, 1.7 * s),
                           mat(self.rng.choice(leaf), smooth=0.1), shadows=False)])
        for x in range(4, 70, 12):
            self.group("Hedge", (x + 2, 0, -19.3), [self.piece("Leaves", "Box", (0, 0.35, 0), (2.6, 0.7, 0.7),
                                                              mat("#4f8a3a", smooth=0.1), shadows=False)])
        path = mat("#c9b98f", smooth=0.02)
        self.group("Path", (32, -0.49, -26.5), [self.piece("Mesh", "Box", (0, 0, 0), (150, 1, 2.2), path, shadows=False, lit=False)])
        # a bus stop and a bench on the near sidewalk
        glass = mat("#bfe3f2a0", smooth=0.9)
        frame = mat("#3a3d42", smooth=0.6)
        self.group("BusStop", (33.5, 0, -16.6), [
            self.piece("Roof", "Box", (0, 2.3, 0), (3.2, 0.1, 1.3), frame),
            self.piece("Back", "Box", (0, 1.2, -0.6), (3.0, 1.9, 0.05), glass, shadows=False),
            self.piece("PostL", "Box", (-1.5, 1.15, -0.5), (0.08, 2.3, 0.08), frame),
            self.piece("PostR", "Box", (1.5, 1.15, -0.5), (0.08, 2.3, 0.08), frame),
            self.piece("Seat", "Box", (0, 0.45, -0.35), (2.4, 0.08, 0.4), mat("#e5484d"))])
        for x, z in ((12.5, -16.2), (51.5, -16.4)):
            self.group("Planter", (x, 0, z), [
                self.piece("Pot", "Box", (0, 0.3, 0), (1.2, 0.6, 1.2), mat("#c9c6be")),
                self.piece("Shrub", "Sphere", (0, 0.85, 0), (1.1, 0.8, 1.1), mat("#5fae45", smooth=0.1))])


def shade(colour, f):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def hero_posts(F):
    """Each hero's place on the ground: a ring in the hero's colour and a lock, both under the hero's own
    ring once the hero stands there."""
    for i, (x, z) in enumerate(HEROES[1:], start=1):
        colour = squad.HERO_COLOURS[i]
        F.group("Post", (x, 0.02, z), [
            {"name": "Ring", "rotation": [90, 0, 0], "components": [
                {"type": "SpriteRenderer", "sprite": {"shape": "ring", "size": [1.9, 1.9]}, "color": colour + "b0"}]},
            {"name": "Lock", "rotation": [90, 0, 0], "components": [
                {"type": "SpriteRenderer", "sprite": {"shape": "lock", "size": [0.8, 0.8]}, "color": "#ffffffa0",
                 "sortingOrder": 1}]}])


def battlefield():
    F = Field(700)
    hero_posts(F)
    F.ground()
    F.street_marks()
    F.barricade_line()
    F.camp()
    F.skyline()
    F.near_side()
    # wrecks across the street: the zombies walk past them
    F.wreck(28.5, 8.5, 70, "#e5484d")
    F.wreck(37.0, -8.8, -110, "#3f8cff", burnt=True)
    F.wreck(50.0, -9.5, 200, "#f4f4f4", flipped=True)
    F.wreck(58.5, 9.6, 20, "#43c463", burnt=True)
    F.bus(64.0, -2.0, 8)
    F.wreck(24.0, -13.8, 90, "#ffd23f")
    F.wreck(44.0, 15.6, 95, "#8a3fb0", burnt=True)
    for x, z, n in ((34, 10.2, 6), (43, -10.6, 5), (57, -4.5, 4), (22, -10.4, 4), (61, 6.5, 6), (3, -15.5, 4),
                    (53, 14.4, 5)):
        F.rubble(x, z, n)
    F.tyres(21.5, -12.4)
    F.tyres(46.5, 9.2, 2)
    for x, z in ((19.2, -2.5), (23, 11.0), (35, -11.0), (48.5, -11.8)):
        F.cone(x, z)
    F.burning_barrel(18.4, 8.7)
    F.burning_barrel(39.5, 11.2)
    for x, z, b in ((8, -14.2, 0), (26, -14.6, 0), (44, -14.6, 8), (62, -14.6, 0), (12, 13.6, 0), (36, 13.6, -12),
                    (58, 13.6, 0)):
        F.lamp(x, z, b)
    return F


# ---- the stage's working parts ----


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [5.5, 26.0, -41.0], "rotation": [30, 30, 0],
            "components": [{"type": "Camera", "fieldOfView": 38, "backgroundColor": "#a9c6e2", "nearClipPlane": 1.0,
                            "farClipPlane": 160},
                           {"type": "AudioListener"}]}


def sun():
    return {"name": "Sun", "rotation": [50, -38, 0],
            "components": [{"type": "Light", "color": "#ffeccc", "intensity": 1.08, "shadows": True,
                            "shadowStrength": 0.5, "shadowDistance": 70},
                           {"type": "SceneLighting", "ambientSkyColor": "#c4d6ee", "ambientGroundColor": "#8a8070",
                            "ambientIntensity": 0.62, "fog": True, "fogColor": "#b9cbe0", "fogStartDistance": 55,
                            "fogEndDistance": 150}]}


def registry():
    return {"name": "Registry", "components": [{
        "type": "PrefabList",
        "Soldiers": squad.registry_soldiers(),
        "Zombies": figures.zombie_refs(),
        "Boss1": figures.boss_refs(1), "Boss2": figures.boss_refs(2), "Boss3": figures.boss_refs(3),
        "Peoples": figures.people_refs(),
        "FireFx": figures.fx_ref("FireFx"),
        "ZombieDeadFx": figures.fx_ref("ZombieDeadFx"),
        "CoinFx": figures.fx_ref("CoinFx"),
        "PeopleDeadFx": figures.fx_ref("PeopleDeadFx"),
        "PeopleTakeFx": figures.fx_ref("PeopleTakeFx"),
    }]}


def aim_marker():
    """The ring on the ground where the squad aims; it lies flat, a little above the asphalt."""
    def flat(name, shape, size, colour, order):
        return {"name": name, "position": [0, 0.05, 0], "rotation": [90, 0, 0], "components": [
            {"type": "SpriteRenderer", "sprite": {"shape": shape, "size": size}, "color": colour, "sortingOrder": order}]}

    ticks = [{"name": f"Tick{i}", "position": rnd((1.35 * math.sin(a), 0.05, 1.35 * math.cos(a))), "rotation": [90, math.degrees(a), 0],
              "components": [{"type": "SpriteRenderer", "sprite": {"shape": "roundedRect", "size": [0.14, 0.5]},
                              "color": "#ff5a3a", "sortingOrder": 2}]}
             for i, a in enumerate((0, math.pi / 2, math.pi, 3 * math.pi / 2))]
    return {"name": "Shoot", "position": [36, 0, 1], "children": [
        flat("Ring", "ring", [2.4, 2.4], "#ff5a3a", 2),
        flat("Halo", "circle", [2.2, 2.2], "#ff5a3a40", 1),
        flat("Dot", "circle", [0.36, 0.36], "#fff0e0", 3),
        *ticks,
        {"name": "Pulse", "position": [0, 0.1, 0], "components": [
            figures.ps(duration=0.8, looping=True, seed=901, maxParticles=3, rateOverTime=2.5, shape="Point",
                       startSpeed=[0, 0], lifetime=[0.8, 0.8], startSize=[1.0, 1.0], sizeOverLife=[0.5, 2.6],
                       sprite="ring", additive=True, startColor="#ff7a50", simulationSpace="Local",
                       colorOverLife=["#ffffffc0", "#ffffff00"])]},
    ]}


def squad_root():
    heroes = [{"name": f"soldier{i}", "template": f"{CAMPAIGN}/Soldiers/soldier{i}", "position": [x, 0, z]}
              for i, (x, z) in enumerate(HEROES)]
    return {"name": "Squad", "components": [{"type": "PlayerControl"}],
            "children": [aim_marker(), {"name": "Soldiers", "children": heroes}]}


def spawners():
    (cx, cy, cz), scale = BORN
    zombies = {"name": "ZombieSpawner", "components": [{"type": "ZombieCreate", "CreateTime": 0.3}],
               "children": [{"name": "Born", "position": [cx, cy, cz], "scale": list(scale)},
                            {"name": "Zombies"}, {"name": "DeadFxs"}]}
    people = {"name": "PeopleSpawner", "components": [{"type": "CreatePeoples", "CreateTime": 7}],
              "children": [{"name": "Born"}, {"name": "DeadFxs"}]}
    return [zombies, people]


def rescue_points():
    """Self-registering rescue sites; they come after the civilians' spawner so that it exists when
    they register."""
    pad = mat("#3fcf8e80", emission="#1a8a5a", unlit=True)
    cloth = mat("#3fcf8e", emission="#0a4a2a")
    pole = mat("#e8e8e8", smooth=0.7)
    points = []
    for i, (x, z) in enumerate(RESCUE_POINTS):
        side = -1 if z < 0 else 1
        points.append({"name": f"Point{i}", "position": [x, 0, z], "components": [{"type": "CreatePoint"}], "children": [
            Field.piece("Pad", "Cylinder", (0, 0.025, 0), (2.6, 0.02, 2.6), pad, shadows=False),
            Field.piece("Pole", "Cylinder", (side * 1.1, 1.3, side * 0.8), (0.1, 1.3, 0.1), pole),
            Field.piece("Flag", "Box", (side * 1.1 + 0.45, 2.3, side * 0.8), (0.9, 0.55, 0.04), cloth),
            Field.piece("Plus", "Box", (side * 1.1 + 0.45, 2.3, side * 0.8 - 0.03), (0.36, 0.12, 0.02), mat("#ffffff")),
            Field.piece("Plus2", "Box", (side * 1.1 + 0.45, 2.3, side * 0.8 - 0.03), (0.12, 0.36, 0.02), mat("#ffffff")),
            {"name": "Glow", "position": [0, 0.1, 0], "rotation": [-90, 0, 0], "components": [
                figures.ps(duration=1, looping=True, seed=950 + i, maxParticles=8, rateOverTime=4, shape="Cone", angle=5,
                           radius=1.0, startSpeed=[0.6, 1.0], lifetime=[1.2, 1.6], startSize=[0.16, 0.26],
                           sprite="star", additive=True, startColor="#8effc8",
                           colorOverLife=["#ffffff00", "#ffffffff", "#ffffff00"])]},
        ]})
    return {"name": "RescuePoints", "children": points}


def scene():
    objects = [
        camera(),
        sun(),
        {"name": "Ambience", "components": [figures.audio("sounds/campaign/defence_ambience", 0.3, loop=True)]},
        registry(),
        {"name": "SoldierBullets", "components": [{"type": "SoldierBullets"}]},
        {"name": "SoldierBulletBombs", "components": [{"type": "SoldierBulletBombs"}]},
        {"name": "SoldierFires", "components": [{"type": "SoldierFires"}]},
        squad_root(),
        *spawners(),
        rescue_points(),
        {"name": "Battlefield", "children": battlefield().objects},
        defence_hud.defence_canvas(),
        {"name": "DevKeys", "devOnly": True, "components": [{"type": "addMoneyInput"}]},
    ]
    return {"objects": objects}


def main():
    figures.write_shared(write)
    squad.write_squad(write)
    write("Scenes/Defence.json", scene())
    build_list.add_scene(ASSETS, "Defence")
    print("wrote the Defence scene and", len(figures.ZOMBIES) + len(figures.BOSSES) + len(figures.CIVILIANS) + 20,
          "templates")


# ---- preview ----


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


def preview(folder, unknown, extra_scenes):
    global ASSETS
    ASSETS = folder
    stripped = lambda rel, obj: write(rel, strip(obj, unknown))  # noqa: E731
    figures.write_shared(stripped)
    squad.write_squad(stripped)
    s = scene()
    stripped("Scenes/Defence.json", s)
    names = ["Defence"]
    for name, build in extra_scenes.items():
        stripped(f"Scenes/{name}.json", build(json.loads(json.dumps(s))))
        names.append(name)
    build_list.write_list(ASSETS, names, HEADER)
    with open(os.path.join(folder, "README.md"), "w") as f:
        f.write("preview\n")


def lineup(s):
    """Every figure of the campaign in rows before a close camera, for looking at the art (run the preview
    leaving out ZombieAI so that the zombies stand)."""
    rows = [["Soldiers/soldier%d" % i for i in range(5)], ["Zombies/" + n for n in figures.ZOMBIES],
            ["Zombies/" + n for n in figures.BOSSES], ["People/people_" + n for n in figures.CIVILIANS]]
    objs = [o for o in s["objects"] if o["name"] in ("Sun", "Battlefield")]
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": [31, 9, -22], "rotation": [20, 0, 0],
                 "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#a9c6e2"}]})
    for r, names in enumerate(rows):
        gap = 3.6 if r == 2 else 2.4
        for i, n in enumerate(names):
            objs.append({"name": f"Show{r}_{i}", "template": f"{CAMPAIGN}/{n}",
                         "position": [31 + (i - (len(names) - 1) / 2) * gap, 0, -10 + r * 4.5],
                         "rotation": [0, 180, 0]})
    return {"objects": objs}


def panel(name):
    def show(s):
        canvas = s["objects"][[o["name"] for o in s["objects"]].index("Canvas")]
        for c in canvas["children"]:
            if c["name"] == name:
                c.pop("active", None)
            if name.startswith("Player") and c["name"] == "Main":
                for m in c["children"]:
                    if m["name"] == "Players":
                        for p in m["children"]:
                            if p["name"] == name:
                                p.pop("active", None)
        return s
    return show


if __name__ == "__main__":
    if len(sys.argv) == 1:
        main()
    elif len(sys.argv) >= 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2], set(sys.argv[3].split(",")) if len(sys.argv) > 3 else set(),
                {"Defence_Lineup": lineup, "Defence_GameWin": panel("GameWin"), "Defence_Gameover": panel("Gameover"),
                 "Defence_Pause": panel("Pause"), "Defence_Player2": panel("Player2")})
    else:
        print(__doc__)
        sys.exit(2)
