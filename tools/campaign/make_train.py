#!/usr/bin/env python3
"""Writes the Train stage: its scene, the road segment templates and the change-rail pieces.

    python3 tools/campaign/make_train.py        (from the repository root; output is committed)
    python3 tools/campaign/make_train.py --preview DIR [Type,Type...]

The preview writes a copy of the assets under DIR for looking at the art before every behaviour the
scene uses exists: the listed types are left out, the track is laid by hand in front of the train,
and Train_<Panel> scenes show one panel each (GameWin, Gameover, Pause, tip_B)."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "levels"))

import city  # noqa: E402
import figures  # noqa: E402
import build_list  # noqa: E402
import track  # noqa: E402
import train_hud  # noqa: E402
from components import mat, kinematic_body, box_collider  # noqa: E402
from track import Parts, obj, RAIL_TOP  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
HEADER = "// Written by tools/campaign/make_train.py; edit the script and run it again.\n"
CAMPAIGN = figures.CAMPAIGN

# The campaign's figures, shared with the Defence stage; the effects are the Train stage's own (below).
ZOMBIES = figures.zombie_refs()
BOSSES = {f"Boss{n}": figures.boss_refs(n) for n in (1, 2, 3)}
PEOPLE = figures.people_refs()
FX = {"PeopleTakeFx": f"@{CAMPAIGN}/Train/PickupFx", "ZombieDeadFx": f"@{CAMPAIGN}/Train/ZombieDeadFx",
      "CoinFx": f"@{CAMPAIGN}/Train/CoinFx", "PeopleDeadFx": f"@{CAMPAIGN}/Train/PeopleDeadFx"}

ROADS_Z = 45.0          # the generator's object: its first segment covers z 60..90, after the station
TRAIN_SPEED = 5         # the coasting speed: the run switch starts idle
CAMERA_OFFSET = (0, 11.5, -15.5)
HORIZON = "#a6d8f2"


def write(rel, o):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(HEADER)
        json.dump(o, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- the train ----

RED = "#e6403a"
YELLOW = "#facc33"
BLUE = "#2a6fd0"
DARK = "#2b2d33"
WHEEL_Y = RAIL_TOP + 0.45


def wheels(p, zs, x=1.12, size=0.9):
    black = mat("#26272b", smooth=0.5)
    rim = mat("#c9ccd3", smooth=0.7)
    for z in zs:
        for side in (-1, 1):
            p.add("Cylinder", black, (size, 0.1, size), (side * x, RAIL_TOP + size / 2, z), (0, 0, 90))
            p.add("Cylinder", rim, (size * 0.45, 0.11, size * 0.45), (side * (x + 0.01), RAIL_TOP + size / 2, z), (0, 0, 90))


def locomotive():
    """The rescue train's engine, as on the menu's backdrop: red cab and boiler, a yellow nose, and a
    striped plough for the zombies. 7.2 long, centred on the train's origin, facing +z."""
    p = Parts()
    red = mat(RED, smooth=0.55)
    red_windows = mat(RED, texture="Windows", texture_color="#e6f2ff", texture_scale=2, smooth=0.5)
    yellow = mat(YELLOW, smooth=0.6)
    dark = mat(DARK, smooth=0.4)
    p.box(dark, (2.3, 0.42, 7.0), (0, 1.12, 0))
    p.box(red_windows, (2.5, 2.1, 2.6), (0, 2.38, -2.2))
    p.box(mat("#3a3d48", smooth=0.4), (2.8, 0.24, 3.0), (0, 3.55, -2.2))
    p.add("Cylinder", red, (1.8, 2.2, 1.8), (0, 2.1, 1.1), (90, 0, 0))
    for z in (0.0, 1.6, 2.9):
        p.add("Cylinder", yellow, (1.86, 0.08, 1.86), (0, 2.1, z), (90, 0, 0))
    p.add("Cylinder", dark, (1.7, 0.12, 1.7), (0, 2.1, 3.32), (90, 0, 0))
    p.add("Sphere", yellow, (0.9, 0.7, 0.9), (0, 3.05, 0.5))
    p.add("Cylinder", dark, (0.62, 0.5, 0.62), (0, 3.4, 2.4))
    p.add("Cylinder", dark, (0.86, 0.1, 0.86), (0, 3.92, 2.4))
    glow = mat("#fff6c8", emission="#ffe27a", unlit=True)
    p.add("Sphere", glow, (0.56, 0.56, 0.3), (0, 2.95, 3.42))
    p.add("Cylinder", yellow, (0.7, 0.06, 0.7), (0, 2.95, 3.36), (90, 0, 0))
    for side in (-1, 1):
        p.add("Sphere", glow, (0.3, 0.3, 0.16), (side * 0.85, 1.5, 3.55))
    plough = mat(YELLOW, texture="Stripes", texture_color="#26272b", texture_scale=5, smooth=0.4)
    p.box(plough, (2.5, 0.14, 1.3), (0, 0.86, 3.85), (40, 0, 0))
    p.box(dark, (2.4, 0.3, 0.3), (0, 1.3, 3.45))
    wheels(p, (-2.4, -0.9, 0.7), size=1.0)
    wheels(p, (2.3,), size=0.7)
    return p.renderer()


def survivor(p, x, z, shirt, skin, hair, wave):
    """A rescued townsperson sitting in the open carriage, one arm up when waving."""
    p.box(mat(shirt, smooth=0.2), (0.5, 0.55, 0.34), (x, 2.05, z))
    p.add("Sphere", mat(skin, smooth=0.35), (0.42, 0.44, 0.4), (x, 2.55, z))
    p.add("Sphere", mat(hair, smooth=0.3), (0.44, 0.24, 0.42), (x, 2.7, z - 0.03))
    side = 1 if x < 0 else -1
    if wave:
        p.add("Capsule", mat(shirt, smooth=0.2), (0.15, 0.28, 0.15), (x + side * 0.32, 2.55, z), (0, 0, side * -20))
        p.add("Sphere", mat(skin, smooth=0.35), (0.16, 0.16, 0.16), (x + side * 0.42, 2.9, z))
    else:
        p.add("Capsule", mat(shirt, smooth=0.2), (0.15, 0.24, 0.15), (x + side * 0.32, 1.98, z))


def carriage():
    """The open carriage the rescued ride in, blue with the menu train's yellow band, 6.2 long."""
    p = Parts()
    blue = mat(BLUE, smooth=0.5)
    p.box(mat(DARK, smooth=0.4), (2.1, 0.32, 6.0), (0, 1.1, 0))
    p.box(blue, (2.45, 0.8, 5.9), (0, 1.62, 0))
    p.box(mat(YELLOW), (2.5, 0.2, 5.95), (0, 1.3, 0))
    p.box(mat("#8a5a36", smooth=0.2), (2.1, 0.08, 5.6), (0, 2.03, 0))
    rail = mat("#f4f4f4", smooth=0.5)
    for side in (-1, 1):
        p.box(rail, (0.08, 0.08, 5.9), (side * 1.2, 2.55, 0))
        for z in (-2.9, -1.45, 0, 1.45, 2.9):
            p.box(rail, (0.07, 0.55, 0.07), (side * 1.2, 2.28, z))
    for z in (-2.9, 2.9):
        p.box(rail, (2.4, 0.08, 0.08), (0, 2.55, z))
    crowd = [(-0.55, 1.9, "#e63950", "#f3cfb3", "#e8c25a", True), (0.55, 1.9, "#2fae66", "#d9a57c", "#1e1e1e", False),
             (-0.55, 0.3, "#ff8a1f", "#8d5a3b", "#141414", False), (0.55, 0.3, "#2bb3c0", "#f6d2b8", "#8b4a22", True),
             (-0.55, -1.4, "#c8a878", "#eec3a0", "#d8d8d8", False), (0.55, -1.4, "#eef2f6", "#f1c7a5", "#3b2a1e", True)]
    for x, z, shirt, skin, hair, wave in crowd:
        survivor(p, x, z, shirt, skin, hair, wave)
    wheels(p, (-2.1, -1.2, 1.2, 2.1), x=1.05, size=0.7)
    return p.renderer()


def train():
    kids = [obj("Locomotive", comps=[locomotive()]),
            obj("Horn", (0, 3.5, 2.4), comps=[{"type": "AudioSource", "clip": "sounds/campaign/horn", "volume": 0.7}])]
    return obj("Train", comps=[
        {"type": "TrainAI", "Speed": TRAIN_SPEED},
        {"type": "TrainCollider"},
        kinematic_body(),
        # the trigger meets obstacles, change-rail pieces and civilians; the solid box shoves zombies
        # (a little wider than the train: a civilian brushing its side climbs aboard)
        box_collider((3.4, 2.8, 9.0), (0, 1.8, -0.6), trigger=True),
        box_collider((2.5, 2.4, 7.2), (0, 1.8, 0.1)),
        {"type": "AudioSource", "clip": "sounds/campaign/engine", "loop": True, "volume": 0.35},
    ], children=kids)


def carriages():
    out = []
    for i, distance in enumerate((6.8,)):
        out.append(obj(f"Carriage{i + 1}", (0, 0, -distance),
                       comps=[{"type": "PathFollower", "Leader": "/Train", "Distance": distance}],
                       children=[obj("Body", comps=[carriage()])]))
    return out


# ---- the scene ----

def camera():
    return obj("Main Camera", CAMERA_OFFSET, rot=(31, 0, 0), tag="MainCamera", comps=[
        {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.5, "farClipPlane": 122, "backgroundColor": HORIZON},
        {"type": "AudioListener"},
        # a short smoothing: the camera slides after the train's lane changes and falls back a little
        # when it speeds up
        {"type": "GameCamera", "Target": "/Train", "SmoothTime": 0.05},
    ])


def lighting():
    return [obj("Sun", rot=(48, -28, 0), comps=[{"type": "Light", "color": "#fff1dc", "intensity": 1.05,
                                                  "shadows": True, "shadowStrength": 0.5, "shadowDistance": 44}]),
            obj("Lighting", comps=[{"type": "SceneLighting", "ambientSkyColor": [0.74, 0.84, 1.0],
                                    "ambientGroundColor": [0.5, 0.48, 0.42], "ambientIntensity": 0.9, "fog": True,
                                    "fogColor": HORIZON, "fogStartDistance": 50, "fogEndDistance": 118}])]


def registry():
    c = {"type": "PrefabList",
         "Roads": [f"@{CAMPAIGN}/Roads/{n}" for n in city.ROADS],
         "LeftRail": f"@{CAMPAIGN}/Rails/LeftRail", "RightRail": f"@{CAMPAIGN}/Rails/RightRail",
         "Zombies": ZOMBIES, **BOSSES, "Peoples": PEOPLE, **FX}
    return obj("PrefabList", comps=[c])


def spawners():
    people = obj("Peoples", comps=[{"type": "CreatePeoples", "CreateTime": 2.4}],
                 children=[obj("Born"), obj("DeadFxs")])
    # the spawn area runs ahead of the train; the zombies it makes stay where they were put
    zombies = obj("ZombieSpawner", comps=[{"type": "ZombieCreate", "CreateTime": 1.4}], children=[
        obj("Zombies"), obj("DeadFxs"),
        obj("Born", (0, 0, 78), scale=(11, 1, 6), comps=[{"type": "ZombiesBorn"}])])
    return [people, zombies]


def scene():
    objects = [camera(), *lighting(), registry(), *spawners(), city.station(),
               obj("Roads", (0, 0, ROADS_Z), comps=[{"type": "Roads"}]),
               train(), *carriages(), train_hud.canvas()]
    return {"objects": objects}


def ps(**kw):
    # local: the stage places an effect after making it, and its first burst comes out as it is made
    return {"type": "ParticleSystem", "simulationSpace": "Local", **kw}


def pickup_fx():
    """A civilian aboard, big enough to read from the train's camera: a ring of light swelling where they
    stood, mint stars leaping up, a person rising, a glow and a bell; it ends itself."""
    return {"name": "PickupFx", "components": [
        ps(duration=1.2, endAction="Destroy", maxParticles=0),
        {"type": "AudioSource", "clip": "sounds/campaign/pickup", "volume": 0.8}], "children": [
        obj("Ring", (0, 0.3, 0), comps=[ps(duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point",
                                           startSpeed=[0, 0], lifetime=[0.55, 0.55], startSize=[1.5, 1.5],
                                           sizeOverLife=[0.5, 4.5], sprite="ring", additive=True, startColor="#7dffc0",
                                           colorOverLife=["#ffffffff", "#ffffff00"])]),
        obj("Stars", (0, 0.6, 0), rot=(-90, 0, 0), comps=[ps(
            duration=0.3, seed=341, maxParticles=30, bursts=[{"time": 0, "count": 18}], rateOverTime=30, shape="Cone",
            angle=30, radius=0.6, startSpeed=[4.0, 7.0], gravity=0.9, drag=0.4, lifetime=[0.6, 0.9],
            startSize=[0.35, 0.6], angularVelocity=[-200, 200], sprite="star", additive=True, startColor="#b8ffe0",
            colorOverLife=["#ffffffff", "#ffffffff", "#ffffff00"])]),
        obj("Person", (0, 1.6, 0), rot=(-90, 0, 0), comps=[ps(
            duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point", startSpeed=[2.2, 2.2],
            lifetime=[0.9, 0.9], startSize=[1.8, 1.8], sizeOverLife=[0.6, 1.2, 1.0], sprite="person",
            startColor="#5cff9d", colorOverLife=["#ffffffff", "#ffffffff", "#ffffff00"])]),
        obj("Glow", (0, 1.2, 0), comps=[ps(duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point",
                                           startSpeed=[0, 0], lifetime=[0.45, 0.45], startSize=[4.0, 4.0],
                                           sizeOverLife=[0.5, 1.3], additive=True, startColor="#9dffd0",
                                           colorOverLife=["#ffffff90", "#ffffff00"])]),
    ]}


def local_particles(name, sound=None):
    """A shared effect as the Train stage makes it: every particle system local to the effect (the stage
    places an effect after making it, or after the pool wakes it, and the first burst comes out at once),
    and the train's own sound in place of the shared one when given."""
    shared = figures.SHARED_FX[name]()

    def overrides(o):
        out = {"components": [{"type": "ParticleSystem", "simulationSpace": "Local"}
                              for c in o.get("components", []) if c["type"] == "ParticleSystem"]}
        kids = [{"name": k["name"], **overrides(k)} for k in o.get("children", [])]
        if kids:
            out["children"] = kids
        return out

    t = {"name": name, "template": f"{CAMPAIGN}/FX/{name}", **overrides(shared)}
    if sound:
        t["components"].append({"type": "AudioSource", "clip": sound, "volume": 0.8})
    return t


def fx_templates():
    """The pick-up effect seen from the train's camera; the shared zombie death with the thud of a zombie
    under the plough, the coins and the civilian's death, all placed where they happen."""
    return {
        f"{CAMPAIGN}/Train/PickupFx.json": pickup_fx(),
        f"{CAMPAIGN}/Train/ZombieDeadFx.json": local_particles("ZombieDeadFx", "sounds/campaign/thud"),
        f"{CAMPAIGN}/Train/CoinFx.json": local_particles("CoinFx"),
        f"{CAMPAIGN}/Train/PeopleDeadFx.json": local_particles("PeopleDeadFx"),
    }


def templates():
    out = {f"{CAMPAIGN}/Roads/{name}.json": make() for name, make in city.ROADS.items()}
    out[f"{CAMPAIGN}/Rails/LeftRail.json"] = track.change_rail("LeftRail", -1)
    out[f"{CAMPAIGN}/Rails/RightRail.json"] = track.change_rail("RightRail", 1)
    out.update(fx_templates())
    return out


def check(files):
    """The geometry the road generator and the train rely on."""
    for rel, t in files.items():
        if "/Roads/" in rel:
            size = t["components"][0]["size"]
            assert size[2] == track.SEGMENT, rel
        if "/Rails/" in rel:
            renderer = next(c for c in t["components"] if c["type"] == "SkinnedMeshRenderer")
            lo, hi = track.drawn_extent(renderer)
            assert abs((hi - lo) - track.PIECE) < 1e-6, (rel, lo, hi)
            zs = [p["position"][2] for p in t["children"][0]["children"]]
            assert zs == sorted(zs), rel


def main():
    files = templates()
    check(files)
    for rel, t in files.items():
        write(rel, t)
    write("Scenes/Train.json", scene())
    build_list.add_scene(ASSETS, "Train")
    print("wrote", len(files), "templates and the Train scene")


# ---- preview ----

def preview(folder, unknown):
    """A copy of the assets for looking at the art: the listed component types are left out (they may
    not exist in this build yet), six segments and a change-rail piece are laid by hand."""
    global ASSETS
    import shutil
    from make_levels import strip
    if os.path.exists(folder):
        shutil.rmtree(folder)
    shutil.copytree(ASSETS, folder)
    ASSETS = folder
    files = templates()
    for rel, t in files.items():
        write(rel, strip(t, unknown))
    s = scene()
    names = list(city.ROADS)
    roads = next(o for o in s["objects"] if o["name"] == "Roads")
    roads["children"] = [{"name": f"Seg{k + 1}", "template": f"{CAMPAIGN}/Roads/{names[k % len(names)]}",
                          "position": [0, 0, track.SEGMENT * (k + 1)]} for k in range(6)]
    roads["children"].append({"name": "Switch", "template": f"{CAMPAIGN}/Rails/LeftRail",
                              "position": [-4.5, 0, track.PIECE]})
    write("Scenes/Train.json", strip(s, unknown))
    scenes = ["Train"]
    for panel in ("GameWin", "Gameover", "Pause", "tip_B"):
        p = json.loads(json.dumps(s))
        train_hud.show(p, panel)
        write(f"Scenes/Train_{panel}.json", strip(p, unknown))
        scenes.append("Train_" + panel)
    with open(os.path.join(folder, "build.json"), "w") as f:
        json.dump({"scenes": ["main"] + scenes}, f)


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--preview":
        preview(sys.argv[2], set(sys.argv[3].split(",")) if len(sys.argv) > 3 else set())
    else:
        main()
