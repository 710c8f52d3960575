"""The ruined city the track runs through: three road segment templates and the station.

Across a segment (local x): the three tracks on gravel to |x| 12.5, platforms with the rescue points
to 16.5, a street to 24, a sidewalk to 27 and the buildings or park beyond. Everything but the
obstacles, the rescue points and a few fires is drawn by three renderers per segment: the floor and
track (no shadows), the city (no shadows) and the near props (shadows)."""
import math
import random

from components import mat, box_collider
from track import (Parts, obj, straight_track, SEGMENT, GROUND_WIDTH, LANES, BED)

HALF = SEGMENT / 2
POINT_X = 14.6  # rescue points on the platforms beside the outer tracks
GAP_X = 4.5     # and between the tracks


def shade(colour, f):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (min(255, int(r * f)), min(255, int(g * f)), min(255, int(b * f)))


class Segment:
    def __init__(self, name, seed, look):
        self.name = name
        self.rng = random.Random(seed)
        self.look = look
        self.floor = Parts()
        self.outer = Parts()
        self.city = Parts()
        self.props = Parts()
        self.children = []
        self.counts = {}
        self.ground()

    def _name(self, base):
        n = self.counts.get(base, 0)
        self.counts[base] = n + 1
        return f"{base}{n}"

    # ---- the floor: flat strips (they take shadows and cast none) and the track ----
    def strip(self, x0, x1, colour, y=0.01, texture=None, texture_colour=None, texture_scale=None, z0=-HALF, z1=HALF):
        """Flat ground. Beside the track it takes no shadows: nothing there casts any, and the shadow
        lookup over that much of the screen is a seventh of a frame on a software renderer."""
        m = mat(colour, texture=texture, texture_color=texture_colour, texture_scale=texture_scale, smooth=0.05)
        parts = self.floor if max(abs(x0), abs(x1)) <= 12.5 else self.outer
        parts.box(m, (x1 - x0, 0.02, z1 - z0), ((x0 + x1) / 2, y - 0.01, (z0 + z1) / 2))

    def gravel(self, colour, z0=-HALF, z1=HALF):
        """The ground between and beside the tracks, not under their beds: nothing is drawn twice."""
        edges = [-12.5] + [e for lane in LANES for e in (lane - BED / 2, lane + BED / 2)] + [12.5]
        for x0, x1 in zip(edges[::2], edges[1::2]):
            self.strip(x0, x1, colour, z0=z0, z1=z1)

    def ground(self):
        L = self.look
        self.gravel(L["gravel"])
        for s in (-1, 1):
            self.strip(*sorted((s * 12.5, s * 16.5)), L["platform"], y=0.03)
            self.strip(*sorted((s * 12.55, s * 12.85)), "#f2c12e", y=0.04)  # the platform's safety line
            self.strip(*sorted((s * 16.5, s * 24)), L["street"], y=0.02)
            for i in range(3):
                z = -HALF + 5 + i * 10
                self.strip(*sorted((s * 20.1, s * 20.4)), "#efe9d8", y=0.03, z0=z - 2, z1=z + 2)
            self.strip(*sorted((s * 24, s * 27)), L["sidewalk"], y=0.05)
            self.strip(*sorted((s * 27, s * GROUND_WIDTH / 2)), L["lot"], y=0.03)
        straight_track(self.floor, -HALF, HALF)
        self.weeds()

    def weeds(self):
        """Grass and weeds pushing up in the gaps between the tracks."""
        r = self.rng
        for i in range(7):
            x = r.choice((-1, 1)) * r.uniform(3.0, 6.0) if i % 3 else r.choice((-1, 1)) * r.uniform(11.3, 12.2)
            z = r.uniform(-HALF + 1.5, HALF - 1.5)
            w, d = r.uniform(0.5, 1.1), r.uniform(0.6, 1.5)
            m = mat(r.choice(("#4f6e30", "#587834", "#46652b")), smooth=0.05)
            self.floor.box(m, (w, 0.02, d), (x, 0.015, z), r.uniform(0, 90))
            self.floor.box(m, (w * 0.7, 0.02, d * 0.8), (x + w * 0.4, 0.016, z + d * 0.3), r.uniform(0, 90))

    # ---- the city ----
    def block(self, x, z, w, d, h, colour, y=0.0, windows="#3d4f66", rot=0, parts=None):
        """One storey block with windows; faces kept near square so the windows keep their shape."""
        parts = parts or self.city
        # one window count for every block: fewer materials, fewer draws
        m = mat(colour, texture="Windows", texture_color=windows, texture_scale=3, smooth=0.1)
        parts.box(m, (w, h, d), (x, y + h / 2, z), rot)

    def building(self, x, z, w, d, floors, colour, ruined=0, windows="#3d4f66", roof="#5b5f66", fire=False):
        """A building of cube-ish blocks; ruined > 0 breaks the top: a leaning stump and soot."""
        r = self.rng
        y = 0.0
        storey = min(w, d)
        for i in range(floors):
            h = storey * (0.9 if i else 1.0)
            broken = ruined and i == floors - 1
            if broken:
                # the top storey: a stump at one end and a slab fallen askew
                self.block(x - w * 0.22, z, w * 0.56, d, h * 0.55, colour, y, windows)
                self.city.box(mat(shade(colour, 0.55), smooth=0.05), (w * 0.5, 0.5, d * 0.9),
                              (x + w * 0.2, y + 0.6, z), (0, r.uniform(-8, 8), r.choice((-14, 14))))
                self.city.box(mat("#4a423c", smooth=0.05), (w * 0.3, h * 0.3, d * 1.01), (x - w * 0.2, y + h * 0.3, z))
            else:
                self.block(x, z, w, d, h, colour, y, windows)
            y += h
        if not ruined:
            self.city.box(mat(roof, smooth=0.2), (w + 0.3, 0.3, d + 0.3), (x, y + 0.15, z))
            if r.random() < 0.5:
                self.city.box(mat("#9aa0a6"), (1.2, 0.9, 1.0), (x + r.uniform(-w / 4, w / 4), y + 0.75, z))
        else:
            # soot above a burnt-out window on the track side
            side = -1 if x > 0 else 1
            self.city.box(mat("#3a3330", smooth=0.02), (0.05, storey * 0.8, d * 0.35),
                          (x + side * (w / 2 + 0.03), storey * 1.2, z + r.uniform(-d / 4, d / 4)))
        if fire:
            side = -1 if x > 0 else 1
            fx, fy, fz = x + side * (w / 2 + 0.05), storey * 0.55, z + d * 0.2
            self.city.box(mat("#ff8a2a", emission="#ff6a00", unlit=True), (0.06, storey * 0.3, d * 0.22), (fx, fy, fz))
            self.children.append(flames(self._name("Fire"), (fx + side * 0.3, fy - storey * 0.12, fz), 1.3))

    def rubble(self, x, z, size=1.0, colour="#a39a8e", parts=None):
        parts = parts or self.props
        r = self.rng
        for i in range(4):
            s = size * r.uniform(0.5, 1.0)
            parts.box(mat(shade(colour, 0.85 if i % 2 else 1.0), smooth=0.05), (s * 1.4, s * 0.5, s),
                      (x + r.uniform(-size, size) * 0.7, s * 0.22, z + r.uniform(-size, size) * 0.7),
                      (r.uniform(-15, 15), r.uniform(0, 180), r.uniform(-15, 15)))

    def lamp(self, x, z, broken=False):
        """A street lamp facing the track; a broken one has lost its head and leans."""
        pole = mat("#3a3d42", smooth=0.5)
        toward = 1 if x < 0 else -1
        if broken:
            self.props.add("Cylinder", pole, (0.16, 1.4, 0.16), (x, 1.35, z), (0, 0, toward * -12))
            return
        self.props.add("Cylinder", pole, (0.16, 2.2, 0.16), (x, 2.2, z))
        self.props.box(pole, (1.3, 0.1, 0.12), (x + toward * 0.55, 4.4, z))
        self.props.add("Sphere", mat("#fff3b0", emission="#ffd86a", unlit=True), (0.38, 0.24, 0.38),
                       (x + toward * 1.1, 4.3, z))

    def car(self, x, z, colour, yaw=0, burnt=False, parts=None):
        parts = parts or self.props
        paint = mat("#3b3431" if burnt else colour, smooth=0.1 if burnt else 0.7)
        glass = mat("#2a2a2e" if burnt else "#a7d3f0", smooth=0.9)
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def at(lx, ly, lz):
            return (x + lx * c + lz * s, ly, z - lx * s + lz * c)

        parts.box(paint, (1.8, 0.62, 4.0), at(0, 0.6, 0), yaw)
        parts.box(glass, (1.6, 0.55, 2.1), at(0, 1.18, -0.2), yaw)
        parts.box(paint, (1.62, 0.08, 2.0), at(0, 1.49, -0.2), yaw)
        black = mat("#1c1c1c")
        for wx, wz in ((-0.88, 1.25), (0.88, 1.25), (-0.88, -1.25), (0.88, -1.25)):
            parts.add("Cylinder", black, (0.64, 0.12, 0.64), at(wx, 0.33, wz), (0, yaw, 90))
        if burnt:
            parts.box(mat("#6b5d52", smooth=0.02), (1.2, 0.05, 1.5), at(0, 0.93, 1.1), yaw)

    def tree(self, x, z, size=1.0, crown="#3f9b3c", burnt=False):
        trunk = mat("#2f2824" if burnt else "#7a5230", smooth=0.05)
        self.props.add("Cylinder", trunk, (0.3 * size, 1.1 * size, 0.3 * size), (x, 1.1 * size, z))
        if burnt:
            r = self.rng
            for i in range(3):
                a = r.uniform(0, 360)
                self.props.add("Cylinder", trunk, (0.12 * size, 0.7 * size, 0.12 * size),
                               (x + math.cos(math.radians(a)) * 0.35 * size, 2.4 * size, z + math.sin(math.radians(a)) * 0.35 * size),
                               (math.cos(math.radians(a)) * 35, 0, -math.sin(math.radians(a)) * 35))
            if crown:
                self.props.add("Sphere", mat(crown, smooth=0.05), (1.2 * size, 0.9 * size, 1.2 * size), (x + 0.3, 2.9 * size, z))
        else:
            self.props.add("Sphere", mat(crown, smooth=0.1), (2.2 * size, 2.0 * size, 2.2 * size), (x, 2.8 * size, z))
            self.props.add("Sphere", mat(crown, smooth=0.1), (1.3 * size,) * 3, (x + 0.4 * size, 3.5 * size, z + 0.2))

    # ---- gameplay pieces ----
    def obstacle(self, base, x, z, size, parts, yaw=0, beacon=True):
        """A "Block": the train that meets its collider is stopped for good."""
        p = Parts()
        for item in parts:
            p.add(*item)
        if beacon:
            # a flashing-red warning lamp on top, readable from afar
            p.add("Sphere", mat("#ff3b30", emission="#ff2a1a", unlit=True), (0.42, 0.42, 0.42), (0, size[1] + 0.25, 0))
        self.children.append(obj(self._name(base), (x, 0, z), tag="Block", rot=(0, yaw, 0),
                                 comps=[box_collider(size, (0, size[1] / 2, 0)), p.renderer()]))

    def rescue_point(self, x, z, colour="#43c463"):
        """Where civilians appear. On a platform: a mat and a flag. Between the tracks, where a
        change-rail piece may pass over it: a flat mat only. Civilians walk straight at the train, so
        only those who start near its lane, or far ahead, reach it."""
        p = Parts()
        p.add("Cylinder", mat("#f0f0f0", smooth=0.4), (2.0, 0.03, 2.0), (0, 0.06, 0))
        p.add("Cylinder", mat(colour, emission=shade(colour, 0.35), smooth=0.3), (1.6, 0.035, 1.6), (0, 0.07, 0))
        p.add("Cylinder", mat("#ffffff", emission="#d8ffe8", unlit=True), (0.5, 0.04, 0.5), (0, 0.075, 0))
        if abs(x) > 12:
            side = 1 if x > 0 else -1
            p.add("Cylinder", mat("#e8e8e8", smooth=0.5), (0.1, 1.5, 0.1), (side * 1.1, 1.5, 0))
            p.box(mat(colour, emission=shade(colour, 0.3)), (0.05, 0.7, 1.1), (side * 1.1, 2.55, 0.55))
            p.add("Sphere", mat("#ffffff", emission="#ffffff", unlit=True), (0.3, 0.3, 0.3), (side * 1.1, 2.6, 0.5))
        self.children.append(obj(self._name("RescuePoint"), (x, 0, z), comps=[{"type": "CreatePoint"}, p.renderer(False)]))

    def build(self):
        ground = box_collider((GROUND_WIDTH, 1, SEGMENT), (0, -0.5, 0))
        kids = [obj("Streets", comps=[self.outer.renderer(shadows=False, receive=False)])]
        if self.city.items:
            kids.append(obj("City", comps=[self.city.renderer(shadows=False, receive=False)]))
        if self.props.items:
            kids.append(obj("Props", comps=[self.props.renderer(shadows=False, receive=False)]))
        return obj(self.name, comps=[ground, self.floor.renderer(shadows=False)], children=kids + self.children)


def flames(name, pos, size=1.0):
    """A small fire: an orange glow licking upwards and a wisp of smoke."""
    fire = {"type": "ParticleSystem", "duration": 1, "looping": True, "maxParticles": 24, "rateOverTime": 14,
            "lifetime": [0.5, 0.8], "startSpeed": [0.8 * size, 1.4 * size], "startSize": [0.5 * size, 0.9 * size],
            "startColor": "#ffb347", "shape": "Hemisphere", "radius": 0.3 * size, "gravity": -0.15,
            "sizeOverLife": [1, 0.7, 0.2], "colorOverLife": ["#fff3b0", "#ff8a2a", "#ff3a1a00"],
            "additive": True, "sprite": "softDot"}
    smoke = {"type": "ParticleSystem", "duration": 1, "looping": True, "maxParticles": 14, "rateOverTime": 4,
             "lifetime": [1.6, 2.2], "startSpeed": [0.8, 1.2], "startSize": [0.8 * size, 1.2 * size],
             "startColor": "#5a5550", "shape": "Hemisphere", "radius": 0.2, "gravity": -0.05,
             "sizeOverLife": [0.6, 1.6, 2.4], "colorOverLife": ["#5a555000", "#5a5550a0", "#8a858000"],
             "sprite": "softDot"}
    return obj(name, pos, comps=[fire], children=[obj("Smoke", (0, 0.8 * size, 0), comps=[smoke])])


# ---- the three templates ----

DOWNTOWN = dict(gravel="#7a6c5b", platform="#a59e92", street="#4b4d54", sidewalk="#aea79b", lot="#8f887c")
PARK = dict(gravel="#766a55", platform="#a79e8a", street="#4e4d4b", sidewalk="#ada392", lot="#6f7a3c",
)
INDUSTRIAL = dict(gravel="#746a5c", platform="#9e9a91", street="#48494e", sidewalk="#a6a197", lot="#85817a",
)

PASTELS = ("#d98a5c", "#c9a86f", "#7f9fb8", "#c96f6f", "#93ad6f", "#a886c2", "#d9b45c", "#5fa8a0")


def downtown():
    """Ruined downtown: broken office blocks and shops, a crashed bus and a barricade in the middle lane."""
    s = Segment("road_downtown", 11, DOWNTOWN)
    r = s.rng
    for side in (-1, 1):
        z = -HALF + 0.5
        i = 0
        while z < HALF - 4:
            w = r.choice((7.0, 8.0, 9.0))
            floors = r.choice((1, 2, 2, 3))
            ruined = (i + (side > 0)) % 2
            s.building(side * (27 + 1 + w / 2 + r.uniform(0, 1.5)), z + w / 2, w, w, floors, r.choice(PASTELS),
                       ruined=ruined, fire=(side < 0 and i == 1))
            z += w + 1.2
            i += 1
        # the next row back, taller, seen over the first
        for j in range(2):
            w = 10
            s.building(side * 49, -HALF + 5 + j * 15, w, w, r.choice((2, 3)), r.choice(PASTELS), ruined=j % 2)
    s.lamp(-17.2, -10)
    s.lamp(17.2, -2, broken=True)
    s.lamp(-17.2, 10, broken=True)
    s.car(21.5, 6, "#3f8cff", yaw=12, burnt=True)
    s.car(-22, -4, "#ffd23f", yaw=-170)
    s.rubble(25.5, -9, 1.2)
    s.rubble(-25.5, 12, 1.0)
    bus = mat("#ff9a2e", texture="Windows", texture_color="#2b3440", texture_scale=4, smooth=0.4)
    s.obstacle("Bus", 0, -2, (2.8, 3.0, 9.6), [
        ("Box", bus, (2.6, 2.4, 9.4), (0, 1.55, 0)),
        ("Box", mat("#f4f4f4", smooth=0.5), (2.62, 0.5, 9.42), (0, 0.55, 0)),
        ("Box", mat("#2b2b2e"), (2.3, 0.25, 9.0), (0, 2.85, 0)),
        ("Cylinder", mat("#1c1c1c"), (0.9, 0.2, 0.9), (-1.25, 0.45, 3.2), (0, 0, 90)),
        ("Cylinder", mat("#1c1c1c"), (0.9, 0.2, 0.9), (1.25, 0.45, 3.2), (0, 0, 90)),
        ("Cylinder", mat("#1c1c1c"), (0.9, 0.2, 0.9), (-1.25, 0.45, -3.2), (0, 0, 90)),
        ("Cylinder", mat("#1c1c1c"), (0.9, 0.2, 0.9), (1.25, 0.45, -3.2), (0, 0, 90)),
        ("Box", mat("#fff6c8", emission="#fff0a0"), (0.5, 0.25, 0.05), (-0.8, 1.0, -4.72)),
        ("Box", mat("#fff6c8", emission="#fff0a0"), (0.5, 0.25, 0.05), (0.8, 1.0, -4.72)),
    ], yaw=4)
    s.obstacle("Barricade", 0, 11, (3.2, 1.6, 1.0), barricade())
    s.rescue_point(POINT_X, -9)
    s.rescue_point(-GAP_X, 6)
    return s.build()


def barricade():
    stripes = mat("#e5484d", texture="Stripes", texture_color="#f4f4f4", texture_scale=6, smooth=0.3)
    concrete = mat("#c9c4bb", smooth=0.1)
    return [("Box", concrete, (0.5, 0.6, 0.8), (-1.2, 0.3, 0)), ("Box", concrete, (0.5, 0.6, 0.8), (1.2, 0.3, 0)),
            ("Box", stripes, (3.2, 0.45, 0.14), (0, 1.0, 0)), ("Box", stripes, (3.2, 0.3, 0.14), (0, 0.45, 0)),
            ("Box", mat("#3a3d42"), (0.12, 1.3, 0.12), (-1.2, 0.65, 0.1)),
            ("Box", mat("#3a3d42"), (0.12, 1.3, 0.12), (1.2, 0.65, 0.1))]


def park():
    """A burnt park: charred trees, scorched lawns, a fallen tree across the left lane."""
    s = Segment("road_park", 23, PARK)
    r = s.rng
    for side in (-1, 1):
        for i in range(5):
            x = side * r.uniform(29, 44)
            z = -HALF + 3 + i * 6 + r.uniform(-1.5, 1.5)
            burnt = r.random() < 0.6
            s.tree(x, z, r.uniform(0.9, 1.3), crown=r.choice(("#d98a2b", "#c76b2a", None)) if burnt
                   else r.choice(("#6f9a3a", "#86a83f", "#e0a83a")), burnt=burnt)
        # scorched patches and ash on the lawns
        for i in range(3):
            s.strip(*sorted((side * r.uniform(28, 33), side * r.uniform(36, 44))), "#4a4239", y=0.04,
                    z0=-HALF + 2 + i * 9, z1=-HALF + 2 + i * 9 + r.uniform(3, 6))
        # a low park railing along the sidewalk
        s.city.box(mat("#2f5a3a", smooth=0.4), (0.12, 0.9, SEGMENT), (side * 27.2, 0.45, 0))
        s.city.box(mat("#2f5a3a", smooth=0.4), (0.16, 0.1, SEGMENT), (side * 27.2, 0.95, 0))
        # distant blocks beyond the park
        for j in range(2):
            s.building(side * 54, -HALF + 6 + j * 16, 11, 11, r.choice((2, 3)), r.choice(PASTELS), ruined=(j + (side > 0)) % 2)
    # a burnt bandstand on the right lawn
    roof = mat("#7a3b2a", smooth=0.1)
    for a in range(0, 360, 60):
        s.props.add("Cylinder", mat("#efe6d6"), (0.22, 1.4, 0.22), (33 + 2.6 * math.cos(math.radians(a)), 1.4,
                                                                     -2 + 2.6 * math.sin(math.radians(a))))
    s.props.add("Cylinder", mat("#d8cfc0"), (6.4, 0.2, 6.4), (33, 0.2, -2))
    s.props.add("Cone", roof, (7.0, 1.8, 7.0), (33, 3.7, -2), (0, 0, 9))
    s.lamp(-17.2, 2, broken=True)
    s.lamp(17.2, 12)
    s.car(-21.5, -9, "#43c463", yaw=-8, burnt=True)
    s.props.box(mat("#8a5a2b"), (1.8, 0.1, 0.55), (25.6, 0.5, 7))
    s.props.box(mat("#8a5a2b"), (1.8, 0.45, 0.08), (25.9, 0.8, 7), (0, 0, 0))
    # the fallen tree: trunk across the lane, roots and a burnt crown on the gravel
    trunk = mat("#4a3a2e", texture="Stripes", texture_color="#3c2f25", texture_scale=10, smooth=0.05)
    s.obstacle("FallenTree", -9, 3, (4.2, 1.8, 1.6), [
        ("Cylinder", trunk, (0.9, 2.6, 0.9), (0.3, 0.55, 0), (0, 12, 90)),
        ("Sphere", mat("#c76b2a", smooth=0.05), (2.2, 1.4, 1.8), (2.9, 0.9, 0.5)),
        ("Sphere", mat("#3b2f26", smooth=0.05), (1.2, 1.1, 1.2), (-2.4, 0.6, -0.2)),
        ("Cylinder", mat("#3b2f26"), (0.14, 0.6, 0.14), (2.2, 1.4, -0.3), (40, 0, 20)),
    ], yaw=0)
    s.obstacle("Wreck", -9, -11, (2.6, 1.7, 4.2), [
        ("Box", mat("#3b3431", smooth=0.1), (1.9, 0.7, 4.1), (0, 0.62, 0)),
        ("Box", mat("#2a2a2e", smooth=0.9), (1.7, 0.55, 2.1), (0, 1.25, -0.3)),
        ("Box", mat("#6b5d52"), (1.3, 0.05, 1.4), (0, 0.98, 1.2)),
        ("Cylinder", mat("#1c1c1c"), (0.64, 0.12, 0.64), (-0.9, 0.32, 1.3), (0, 0, 90)),
        ("Cylinder", mat("#1c1c1c"), (0.64, 0.12, 0.64), (0.9, 0.32, -1.3), (0, 0, 90)),
    ], yaw=24)
    s.children.append(flames("WreckFire", (-9, 1.3, -10.5), 1.1))
    s.rescue_point(GAP_X, 4)
    s.rescue_point(-POINT_X, -7, colour="#3f8cff")
    return s.build()


def industrial():
    """The docks' industrial belt under an overpass: containers, sheds and a fallen container on the right."""
    s = Segment("road_industrial", 37, INDUSTRIAL)
    r = s.rng
    deck = mat("#c9c4ba", smooth=0.15)
    band = mat("#e5484d", texture="Stripes", texture_color="#f4f4f4", texture_scale=12)
    # the overpass: its span over the tracks has come down, the two ends stop short above the streets
    for side in (-1, 1):
        span = GROUND_WIDTH / 2 - 17
        mid = side * (17 + span / 2)
        s.props.box(deck, (span, 1.0, 7.0), (mid, 8.0, -7))
        for z in (-10.4, -3.6):
            s.props.box(band, (span, 0.5, 0.25), (mid, 8.75, z))
        # the broken end hanging down, and its pier
        s.props.box(deck, (4.0, 0.8, 6.6), (side * 15.4, 6.9, -7), (0, 0, side * -32))
        for x in (18.6, 33):
            s.props.box(deck, (1.4, 7.5, 4.5), (side * x, 3.75, -7))
    s.rubble(-5.5, -6.0, 0.5, "#c9c4ba")
    s.rubble(4.6, -8.5, 0.45, "#c9c4ba")
    colours = ("#c8402e", "#2e6fc8", "#e68a1e", "#3b9c5a", "#8a3fb0", "#2aa3a3")
    for side in (-1, 1):
        # container stacks and a shed on each side
        for i, z in enumerate((3.5, 10.5)):
            for k in range(r.choice((1, 2, 2))):
                c = r.choice(colours)
                s.props.box(mat(c, texture="Stripes", texture_color=shade(c, 0.78), texture_scale=12, smooth=0.3),
                            (2.5, 2.6, 6.0), (side * (30 + i * 3), 1.3 + 2.6 * k, z), (0, 90 + r.uniform(-4, 4), 0))
        s.building(side * 40, -2, 12, 12, 1, r.choice(("#8fa3b0", "#b0896a", "#a8b89a")), windows="#60707c",
                   roof="#5e6e7a", ruined=(side > 0))
    # a chimney with its red and white bands
    s.city.add("Cylinder", mat("#e5484d", texture="Stripes", texture_color="#f4f4f4", texture_scale=3),
               (2.2, 9, 2.2), (-45, 9, 9))
    s.city.add("Cylinder", mat("#b9b4ab"), (5, 3, 5), (44, 3, 10))
    s.city.add("Cylinder", mat("#b9b4ab"), (5, 3, 5), (44, 3, -12))
    s.lamp(-17.2, 6)
    s.lamp(17.2, 12)
    for x, z in ((25.5, -12), (-25.5, 1), (25.8, 2.2)):
        s.props.add("Cylinder", mat(r.choice(("#2e6fc8", "#c8402e", "#3b9c5a")), texture="Stripes",
                                    texture_color="#1c1c1c", texture_scale=3, smooth=0.5), (0.7, 0.5, 0.7), (x, 0.5, z))
    s.car(22, -1, "#f4f4f4", yaw=175, burnt=True)
    c = "#2e6fc8"
    s.obstacle("Container", 9, 6, (3.0, 2.8, 6.6), [
        ("Box", mat(c, texture="Stripes", texture_color=shade(c, 0.78), texture_scale=12, smooth=0.3), (2.5, 2.6, 6.0), (0, 1.3, 0)),
        ("Box", mat("#f2c12e"), (2.56, 0.16, 0.16), (0, 2.62, 2.9)),
        ("Box", mat("#f2c12e"), (2.56, 0.16, 0.16), (0, 2.62, -2.9)),
    ], yaw=7)
    crate = mat("#b07a3e", texture="Checker", texture_color="#8a5a28", texture_scale=2)
    s.obstacle("Crates", 9, -9, (2.8, 2.4, 2.6), [
        ("Box", crate, (1.2, 1.2, 1.2), (-0.65, 0.6, 0), (0, 8, 0)),
        ("Box", crate, (1.2, 1.2, 1.2), (0.65, 0.6, 0.2), (0, -12, 0)),
        ("Box", crate, (1.1, 1.1, 1.1), (0.05, 1.75, 0.1), (0, 30, 0)),
    ], yaw=0)
    s.rescue_point(-GAP_X, -12)
    s.rescue_point(POINT_X, 11, colour="#3f8cff")
    return s.build()


ROADS = {"road_downtown": downtown, "road_park": park, "road_industrial": industrial}


def station(length=100.0, centre=10.0):
    """Where the stage starts: a long platform with a canopy and a station house, no obstacles."""
    s = Segment("Station", 5, DOWNTOWN)
    s.floor = Parts()
    s.outer = Parts()
    half = length / 2
    m = DOWNTOWN

    def strip(x0, x1, colour, y=0.01, **kw):
        s.strip(x0, x1, colour, y, z0=-half, z1=half, **kw)

    s.gravel(m["gravel"], -half, half)
    for side in (-1, 1):
        strip(*sorted((side * 12.5, side * 18)), "#9c917e", y=0.03)
        strip(*sorted((side * 12.55, side * 12.85)), "#f2c12e", y=0.04)
        strip(*sorted((side * 18, side * 24)), m["street"], y=0.02)
        strip(*sorted((side * 24, side * 27)), m["sidewalk"], y=0.05)
        strip(*sorted((side * 27, side * GROUND_WIDTH / 2)), "#6f9a45", y=0.03)
    straight_track(s.floor, -half, half)
    # canopy over the right platform, the station house on the left
    steel = mat("#2f6fc4", smooth=0.4)
    for z in range(-20, 21, 8):
        s.props.add("Cylinder", mat("#eeeeee", smooth=0.4), (0.25, 1.9, 0.25), (16.5, 1.9, z))
    s.props.box(steel, (5.5, 0.3, 46), (15.4, 3.9, 0), (0, 0, -6))
    s.building(-33, -6, 12, 10, 1, "#f0e0c0", windows="#4a6a8a", roof="#c8402e")
    s.city.box(mat("#c8402e", smooth=0.3), (13, 1.2, 11), (-33, 10.9, -6))
    s.city.add("Cylinder", mat("#fff8ec"), (2.6, 0.1, 2.6), (-26.9, 8.0, -6), (0, 0, 90))  # the station clock
    s.city.box(mat("#2d2a3e"), (0.05, 0.9, 0.12), (-26.82, 8.2, -6))
    s.city.box(mat("#2d2a3e"), (0.05, 0.12, 0.7), (-26.82, 8.0, -5.75))
    for z in (-38, 30):
        for side in (-1, 1):
            s.building(side * 33, z, 10, 10, 2, s.rng.choice(PASTELS))
    for side in (-1, 1):
        for z in range(-44, 48, 9):
            if abs(z + 6) > 9 or side > 0:
                s.tree(side * 29, z, 1.0, crown=s.rng.choice(("#5cae45", "#7ac74f", "#4a9c3a")))
    s.props.box(mat("#8a5a2b"), (0.55, 0.1, 1.8), (-14.5, 0.5, 14))
    s.props.box(mat("#8a5a2b"), (0.08, 0.45, 1.8), (-14.2, 0.8, 14))
    for x, z in ((GAP_X, 18), (-GAP_X, 32), (GAP_X, 46)):
        s.rescue_point(x, z)
    s.rescue_point(POINT_X, 38, colour="#3f8cff")
    seg = s.build()
    seg["position"] = [0, 0, centre]
    seg["components"][0] = box_collider((GROUND_WIDTH, 1, length), (0, -0.5, 0))
    return seg
