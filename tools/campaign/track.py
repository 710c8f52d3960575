"""The Train stage's track: the lanes, the road segments the generator lays end to end, the change-rail
pieces that lead the train into the next lane, and the station the stage starts from.

Lanes run along +z at x = -9, 0 and 9. A segment is SEGMENT long and centred on its origin, so the
generator, which puts segment k at local z = SEGMENT * k, lays them edge to edge; its root's ground box
is the collider the generator measures. Each segment blocks one lane with obstacles (tag "Block") and
has rescue points (CreatePoint) on the platforms beside the outer tracks."""
import math

from components import mat, skinned_renderer, box_collider

LANES = (-9.0, 0.0, 9.0)
LANE_STEP = 9.0
GAUGE = 1.5            # rail centre to rail centre
SEGMENT = 30.0         # every road template's length along z
GROUND_WIDTH = 96.0

# heights of the track's layers (the train's wheels stand on the rail tops at RAIL_TOP)
BALLAST_TOP = 0.12
BED = 3.4              # the ballast bed's width
SLEEPER_TOP = 0.2
RAIL_TOP = 0.34

# A change-rail piece is laid PIECE ahead of the train's origin (its drawn length, measured by the road
# generator as its renderer's z size). Distances below are ahead of the train's origin at that moment.
PIECE = 22.0
DRAWN_FROM = 4.0        # just ahead of the locomotive's nose
CURVE_FROM = 5.0        # the S-bend between the lanes
CURVE_TO = 21.0
POINTS_TO = 22.0        # last curve point: the train is on straight rail in the new lane from CURVE_TO on
TRIGGER_FROM = 1.0      # the train is inside the piece from the next physics step on
BENDS = 12              # sections of the S-bend

TRACK_MATS = {
    "ballast": mat("#8c877f", smooth=0.05),
    "sleeper": mat("#6e4a2e", smooth=0.1),
    "rail": mat("#c3c7cf", smooth=0.75),
    "bed": mat("#857b70", smooth=0.05),
}


def r3(v):
    return [round(float(x), 4) for x in v]


class Parts:
    """Pieces of one renderer: (shape, material, scale, offset, yaw or full rotation)."""

    def __init__(self):
        self.items = []

    def add(self, shape, material, scale, offset, rot=None):
        if isinstance(rot, (int, float)):
            rot = (0, rot, 0)
        self.items.append((".", shape, material, r3(scale), r3(offset), list(rot) if rot else None))

    def box(self, material, scale, offset, rot=None):
        self.add("Box", material, scale, offset, rot)

    def renderer(self, shadows=True, receive=True):
        r = skinned_renderer(self.items[0][2], self.items)
        if not shadows:
            r["castShadows"] = False
        if not receive:
            r["receiveShadows"] = False
        return r


def obj(name, pos=None, comps=(), children=(), rot=None, tag=None, scale=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None and any(pos):
        o["position"] = r3(pos)
    if rot is not None and any(rot):
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


# ---- straight track ----

def straight_track(p, z0, z1, lanes=LANES, sleeper_step=1.5):
    """Ballast, sleepers and two rails per lane from z0 to z1 (local to the renderer)."""
    length = z1 - z0
    mid = (z0 + z1) / 2
    n = int(round(length / sleeper_step))
    for x in lanes:
        p.box(TRACK_MATS["ballast"], (BED, BALLAST_TOP, length), (x, BALLAST_TOP / 2, mid))
        for i in range(n):
            z = z0 + (i + 0.5) * length / n
            p.box(TRACK_MATS["sleeper"], (2.6, 0.09, 0.34), (x, SLEEPER_TOP - 0.045, z))
        for side in (-1, 1):
            p.box(TRACK_MATS["rail"], (0.14, 0.14, length), (x + side * GAUGE / 2, RAIL_TOP - 0.07, mid))


# ---- change-rail pieces ----

def smoothstep(t):
    return t * t * (3 - 2 * t)


def bend(t):
    """The S-bend's sideways share (0..1) and its slope per unit of t."""
    return smoothstep(t), 6 * t * (1 - t)


def curve_points(direction):
    """The change-rail piece's curve points, ahead of the train's origin: (ahead, sideways shift,
    heading in degrees). direction -1 leads left (towards -x), +1 right."""
    length = CURVE_TO - CURVE_FROM
    pts = [(0.0, 0.0, 0.0), (CURVE_FROM, 0.0, 0.0)]
    for i in range(1, BENDS):
        t = i / BENDS
        share, slope = bend(t)
        heading = math.degrees(math.atan(direction * LANE_STEP * slope / length))
        pts.append((CURVE_FROM + t * length, direction * LANE_STEP * share, heading))
    pts.append((CURVE_TO, direction * LANE_STEP, 0.0))
    pts.append((POINTS_TO, direction * LANE_STEP, 0.0))
    return pts


def change_rail(name, direction):
    """LeftRail (direction -1) or RightRail (+1). The template stands at x = direction * 4.5, half-way to
    the next lane: the generator adds that x to the train's, so the piece's local x runs from
    -direction * 4.5 (the train's lane) to +direction * 4.5 (the next one). Its local z is the distance
    ahead of the train's origin less PIECE, where the generator puts the piece's origin."""
    half = LANE_STEP / 2
    start_x = -direction * half

    def local(ahead, shift):
        return start_x + shift, ahead - PIECE

    pts = curve_points(direction)
    curve = []
    for i, (ahead, shift, heading) in enumerate(pts):
        x, z = local(ahead, shift)
        curve.append(obj(f"P{i}", (x, 0, z), rot=(0, heading, 0)))

    p = Parts()
    # straight rail where the switch leaves the old lane and joins the new one: these set the drawn extent
    for ahead0, ahead1, shift in ((DRAWN_FROM, CURVE_FROM, 0.0), (CURVE_TO, DRAWN_FROM + PIECE, direction * LANE_STEP)):
        x, z0 = local(ahead0, shift)
        _, z1 = local(ahead1, shift)
        for side in (-1, 1):
            p.box(TRACK_MATS["rail"], (0.15, 0.15, z1 - z0), (x + side * GAUGE / 2, RAIL_TOP + 0.01 - 0.075, (z0 + z1) / 2))
    # the bend: a polyline of the same S as the curve points, finer, with its bed, sleepers and rails
    fine = 24
    length = CURVE_TO - CURVE_FROM
    samples = []
    for i in range(fine + 1):
        t = i / fine
        share, _ = bend(t)
        samples.append(local(CURVE_FROM + t * length, direction * LANE_STEP * share))
    for (xa, za), (xb, zb) in zip(samples, samples[1:]):
        dx, dz = xb - xa, zb - za
        seg = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        nx, nz = dz / seg, -dx / seg  # to the right of the direction of travel
        mx, mz = (xa + xb) / 2, (za + zb) / 2
        p.box(TRACK_MATS["bed"], (3.2, 0.1, seg + 0.05), (mx, 0.05, mz), yaw)
        for side in (-1, 1):
            o = side * GAUGE / 2
            p.box(TRACK_MATS["rail"], (0.15, 0.15, seg + 0.06), (mx + nx * o, RAIL_TOP + 0.01 - 0.075, mz + nz * o), yaw)
    step = 1.25
    arc = 0.0
    next_sleeper = step / 2
    for (xa, za), (xb, zb) in zip(samples, samples[1:]):
        seg = math.hypot(xb - xa, zb - za)
        while next_sleeper <= arc + seg:
            f = (next_sleeper - arc) / seg
            sx, sz = xa + (xb - xa) * f, za + (zb - za) * f
            yaw = math.degrees(math.atan2(xb - xa, zb - za))
            p.box(TRACK_MATS["sleeper"], (2.6, 0.09, 0.32), (sx, SLEEPER_TOP + 0.012 - 0.045, sz), yaw)
            next_sleeper += step
        arc += seg
    # a signal beside the switch, its arrow pointing the way the piece leads
    sx, sz = local(DRAWN_FROM + 1.5, 0)
    sx -= direction * 2.3
    p.add("Cylinder", mat("#3a3d44", smooth=0.4), (0.14, 0.9, 0.14), (sx, 0.9, sz))
    p.box(mat("#1f2430", smooth=0.3), (0.9, 0.9, 0.12), (sx, 2.05, sz))
    arrow = mat("#ffd23f", emission="#c08a00", unlit=True)
    for k in (-1, 1):
        p.box(arrow, (0.12, 0.46, 0.06), (sx + direction * 0.05, 2.05 + k * 0.14, sz - 0.07), (0, 0, k * direction * 45))

    trigger_len = POINTS_TO - TRIGGER_FROM
    trigger_mid = (TRIGGER_FROM + POINTS_TO) / 2 - PIECE
    return obj(name, (direction * half, 0, 0), tag="CurveRail",
               comps=[{"type": "CurveRail"},
                      box_collider((2 * LANE_STEP - 4, 4, trigger_len), (0, 1.5, trigger_mid), trigger=True),
                      p.renderer(shadows=False)],
               children=[obj("Curve", children=curve)])


def drawn_extent(renderer):
    """(min z, max z) of a renderer's parts (boxes and cylinders turned about y only)."""
    lo, hi = math.inf, -math.inf
    for part in renderer["parts"]:
        sx, _, sz = part["scale"]
        if part["mesh"] == "cylinder":
            sx = sz = max(sx, sz)
        rot = part.get("rotation", [0, 0, 0])
        yaw = math.radians(rot[1])
        if rot[0] or rot[2]:
            sx = sz = max(part["scale"])
        c, s = abs(math.cos(yaw)), abs(math.sin(yaw))
        half = (s * sx + c * sz) / 2
        lo = min(lo, part["offset"][2] - half)
        hi = max(hi, part["offset"][2] + half)
    return lo, hi
