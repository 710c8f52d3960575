"""The Infection mode's people, police and zombies, composed from primitives.

Every figure has the same rig: "Characters" (the animator) holds "Body" (the skinned renderer and the
torso bone) with the bones Head, ArmL, ArmR, LegL and LegR below it. Parts hang from the bones, so
the animator swings limbs and the renderer draws everything in one pass."""
from components import (mat, skinned_renderer, animator, capsule_collider, nav_agent,
                        character_controller, mesh_renderer, sphere_collider, kinematic_body)

ARMS_DOWN = (0, 0, 0)
ARM_FORWARD = (-90, 0, 0)  # the arm part turned to point along the figure's facing


def s3(v, k):
    return [round(x * k, 4) for x in v]


def figure(look, k=1.0):
    """Returns the "Characters" object of a figure k times the size of an adult."""
    skin = mat(look["skin"], emission=look.get("skin_glow"), smooth=0.35)
    shirt = mat(look["shirt"], texture=look.get("shirt_texture"), texture_color=look.get("shirt_texture_color"),
                texture_scale=look.get("shirt_texture_scale"), smooth=0.15)
    pants = mat(look["pants"], smooth=0.15)
    shoes = mat(look.get("shoes", "#2b2b2b"), smooth=0.5)
    hair = mat(look.get("hair", "#3b2a1e"), smooth=0.3)
    sleeve = mat(look.get("sleeve", look["shirt"]), smooth=0.15)

    parts = []

    def part(bone, shape, m, scale, offset, rot=(0, 0, 0)):
        parts.append((bone, shape, m, s3(scale, k), s3(offset, k), list(rot)))

    # torso, hips and neck
    torso = look.get("torso", (0.56, 0.6, 0.32))
    part(".", "Box", shirt, torso, (0, 0.28, 0))
    part(".", "Box", pants, (0.54, 0.16, 0.3), (0, -0.04, 0))
    part(".", "Cylinder", skin, (0.16, 0.05, 0.16), (0, 0.6, 0))
    if look.get("skirt"):
        part(".", "Cone", mat(look["skirt"], smooth=0.2), (0.78, 0.55, 0.62), (0, -0.12, 0))
    # head and face
    part("./Head", "Sphere", skin, (0.46, 0.48, 0.44), (0, 0.2, 0))
    eyes = mat(look.get("eyes", "#1a1a1a"), emission=look.get("eye_glow"), smooth=0.8,
               unlit=bool(look.get("eye_glow")))
    part("./Head", "Sphere", eyes, (0.07, 0.08, 0.05), (-0.1, 0.24, 0.2))
    part("./Head", "Sphere", eyes, (0.07, 0.08, 0.05), (0.1, 0.24, 0.2))
    style = look.get("hair_style", "short")
    if style == "short":
        part("./Head", "Sphere", hair, (0.49, 0.26, 0.47), (0, 0.36, -0.02))
    elif style == "long":
        part("./Head", "Sphere", hair, (0.5, 0.28, 0.48), (0, 0.36, -0.02))
        part("./Head", "Box", hair, (0.46, 0.5, 0.14), (0, 0.08, -0.18))
    elif style == "bun":
        part("./Head", "Sphere", hair, (0.49, 0.26, 0.47), (0, 0.36, -0.02))
        part("./Head", "Sphere", hair, (0.2, 0.2, 0.2), (0, 0.5, -0.14))
    elif style == "messy":
        part("./Head", "Sphere", hair, (0.42, 0.2, 0.4), (0.04, 0.4, -0.04), (0, 0, 12))
        part("./Head", "Box", hair, (0.12, 0.16, 0.12), (-0.12, 0.44, 0.05), (20, 0, 25))
    for extra in look.get("head_extras", []):
        part("./Head", *extra)
    # arms: the sleeve on top, the hand at the end
    for side, x in (("ArmL", -0.35), ("ArmR", 0.35)):
        pose = look.get("arms", {}).get(side, ARMS_DOWN)
        forward = pose != ARMS_DOWN
        if forward:
            part("./" + side, "Capsule", sleeve, (0.16, 0.28, 0.16), (0, -0.02, 0.28), pose)
            part("./" + side, "Sphere", skin, (0.15, 0.15, 0.15), (0, -0.02, 0.6))
        else:
            part("./" + side, "Capsule", sleeve, (0.16, 0.28, 0.16), (0, -0.28, 0))
            part("./" + side, "Sphere", skin, (0.15, 0.15, 0.15), (0, -0.6, 0))
        for extra in look.get(side + "_extras", []):
            part("./" + side, *extra)
    # legs and shoes
    legs = look.get("legs", pants)
    for side in ("LegL", "LegR"):
        part("./" + side, "Capsule", mat(legs) if isinstance(legs, str) else legs, (0.2, 0.44, 0.2), (0, -0.46, 0))
        part("./" + side, "Box", shoes, (0.2, 0.1, 0.3), (0, -0.88, 0.05))
    for extra in look.get("body_extras", []):
        part(".", *extra)

    def bone(name, pos):
        return {"name": name, "position": s3(pos, k)}

    body = {
        "name": "Body",
        "position": s3((0, 0.98, 0), k),
        "components": [skinned_renderer(shirt, parts)],
        "children": [bone("Head", (0, 0.62, 0)), bone("ArmL", (-0.35, 0.52, 0)), bone("ArmR", (0.35, 0.52, 0)),
                     bone("LegL", (-0.14, -0.06, 0)), bone("LegR", (0.14, -0.06, 0))],
    }
    return {"name": "Characters", "components": [animator()], "children": [body]}


# ---- looks ----

def M(c, **kw):
    return mat(c, **kw)


CIVILIANS = {
    "office": dict(skin="#f1c7a5", shirt="#eef2f6", pants="#3a3f4a", hair="#3b2a1e", hair_style="short",
                   body_extras=[("Box", M("#c0392b"), (0.08, 0.42, 0.02), (0, 0.36, 0.165))]),
    "dress": dict(skin="#f3cfb3", shirt="#e63950", pants="#e63950", skirt="#e63950", hair="#e8c25a",
                  hair_style="long", legs="#f3cfb3", shoes="#7a1f2b", torso=(0.5, 0.6, 0.3)),
    "hoodie": dict(skin="#d9a57c", shirt="#2fae66", pants="#3465a4", hair="#1e1e1e", hair_style="messy",
                   head_extras=[("Sphere", M("#f2c12e"), (0.5, 0.22, 0.5), (0, 0.38, -0.02)),
                                ("Box", M("#f2c12e"), (0.3, 0.04, 0.2), (0, 0.33, -0.3))],
                   body_extras=[("Box", M("#26894f"), (0.3, 0.14, 0.04), (0, 0.18, 0.165))]),
    "elder": dict(skin="#eec3a0", shirt="#c8a878", pants="#6d5a48", hair="#d8d8d8", hair_style="bun",
                  sleeve="#b89464",
                  ArmR_extras=[("Cylinder", M("#5b3a21"), (0.05, 0.42, 0.05), (0, -0.98, 0.04))]),
    "jogger": dict(skin="#8d5a3b", shirt="#ff8a1f", pants="#202020", hair="#141414", hair_style="short",
                   sleeve="#8d5a3b", legs="#8d5a3b", shoes="#f4f4f4",
                   head_extras=[("Cylinder", M("#35c4e8"), (0.5, 0.04, 0.48), (0, 0.3, 0))],
                   body_extras=[("Box", M("#202020"), (0.56, 0.2, 0.32), (0, 0.02, 0))]),
    "tourist": dict(skin="#f6d2b8", shirt="#2bb3c0", pants="#e9d8a6", hair="#8b4a22", hair_style="short",
                    shirt_texture="Stripes", shirt_texture_color="#ffe26a", shirt_texture_scale=3,
                    head_extras=[("Cylinder", M("#f5e7b0"), (0.8, 0.03, 0.8), (0, 0.38, 0)),
                                 ("Cylinder", M("#f5e7b0"), (0.42, 0.12, 0.42), (0, 0.46, 0))],
                    body_extras=[("Box", M("#222222"), (0.2, 0.14, 0.1), (0.1, 0.3, 0.2)),
                                 ("Cylinder", M("#555555"), (0.08, 0.03, 0.08), (0.1, 0.3, 0.26), (90, 0, 0))]),
}

POLICE = dict(skin="#f0c29c", shirt="#23395d", pants="#1b2a44", hair="#2a1c12", hair_style="short",
              sleeve="#23395d", shoes="#111111",
              arms={"ArmR": ARM_FORWARD},
              head_extras=[("Cylinder", M("#1b2a44"), (0.5, 0.12, 0.5), (0, 0.42, 0)),
                           ("Cylinder", M("#f2c230", emission="#5a4300"), (0.12, 0.02, 0.12), (0, 0.46, 0.24),
                            (90, 0, 0)),
                           ("Box", M("#111111", smooth=0.9), (0.46, 0.03, 0.22), (0, 0.36, 0.2))],
              body_extras=[("Box", M("#f2c230", emission="#4a3700"), (0.1, 0.12, 0.03), (-0.14, 0.42, 0.165)),
                           ("Box", M("#111111"), (0.58, 0.07, 0.34), (0, 0.05, 0)),
                           ("Box", M("#dfe6ee"), (0.2, 0.07, 0.02), (0.14, 0.44, 0.165))],
              # the pistol in the forward hand: grip, slide and a bright muzzle
              ArmR_extras=[("Box", M("#161616", smooth=0.8), (0.08, 0.14, 0.08), (0, -0.08, 0.62)),
                           ("Box", M("#2a2a2a", smooth=0.8), (0.09, 0.09, 0.3), (0, 0.02, 0.7)),
                           ("Cylinder", M("#ffd34d", emission="#ff9a00", unlit=True), (0.06, 0.02, 0.06),
                            (0, 0.02, 0.86), (90, 0, 0))])

ZOMBIE = dict(skin="#7fb04f", shirt="#5d6b7a", pants="#4a3f35", hair="#2e3b1f", hair_style="messy",
              sleeve="#7fb04f", eyes="#e8ff70", eye_glow="#9cff00", legs="#4a3f35",
              arms={"ArmL": ARM_FORWARD, "ArmR": ARM_FORWARD},
              # torn shirt: a ragged hem, a hole showing skin and a dark stain
              body_extras=[("Box", M("#7fb04f"), (0.2, 0.16, 0.03), (0.12, 0.2, 0.165), (0, 0, 18)),
                           ("Box", M("#6b1f1f"), (0.14, 0.1, 0.03), (-0.14, 0.44, 0.165), (0, 0, -25)),
                           ("Box", M("#5d6b7a"), (0.14, 0.1, 0.3), (-0.18, -0.0, 0), (0, 0, 30)),
                           ("Box", M("#5d6b7a"), (0.12, 0.12, 0.3), (0.16, -0.02, 0), (0, 0, -35))])

PLAYER = dict(skin="#9be15d", skin_glow="#1c4a00", shirt="#6a3fb5", pants="#2b214a", hair="#2c4a12",
              hair_style="messy", sleeve="#9be15d", eyes="#ff4040", eye_glow="#ff2020", legs="#2b214a",
              arms={"ArmL": ARM_FORWARD, "ArmR": ARM_FORWARD},
              body_extras=[("Box", M("#9be15d"), (0.22, 0.18, 0.03), (-0.1, 0.16, 0.165), (0, 0, -15)),
                           ("Box", M("#7a1010"), (0.12, 0.12, 0.03), (0.14, 0.46, 0.165), (0, 0, 30)),
                           # a glowing ring at the feet marks the player's zombie in a crowd
                           ("Cylinder", M("#c6ff3d", emission="#7fd000", unlit=True), (1.25, 0.02, 1.25),
                            (0, -0.96, 0))])


# ---- templates ----

def civilian(name, look):
    body = figure(look, look.get("size", 1.0))
    # people flee upright; from the camera's height a deep lean reads as falling over
    body["components"][0]["runLean"] = 4
    return {
        "name": name, "tag": "people",
        "components": [
            capsule_collider(0.3, 1.8, (0, 0.9, 0)),
            nav_agent(3.2, radius=0.3),
            {"type": "ControllerPetZoo", "agent": "."},
            {"type": "AgentLinkMover"},
            {"type": "people", "runDist": 16, "runGL": 70, "ani": "./Characters"},
        ],
        "children": [body],
    }


def police():
    return {
        "name": "police", "tag": "people",
        "components": [
            capsule_collider(0.32, 1.85, (0, 0.92, 0)),
            nav_agent(0.0, radius=0.32),
            {"type": "police", "atkDist": 30, "atkCD": 2.0, "bullet": "@Resources/bullet",
             "firePoint": "./firePoint", "ani": "./Characters"},
        ],
        "children": [figure(POLICE, 1.03), {"name": "firePoint", "position": [0.36, 1.56, 1.0]}],
    }


def turn_fx():
    # a bitten person turning: a green puff round the feet and a groan, once, as the zombie appears
    return {"name": "TurnFx", "components": [
        {"type": "ParticleSystem", "duration": 0.2, "seed": 71, "maxParticles": 24, "looping": False,
         "bursts": [{"time": 0, "count": 22}], "shape": "Hemisphere", "radius": 0.5, "startSpeed": [0.8, 2.0],
         "gravity": -0.15, "drag": 1.5, "lifetime": [0.5, 0.9], "startSize": [0.45, 0.8],
         "sizeOverLife": [0.6, 1.4], "startColor": "#7fe05a", "colorOverLife": ["#b8ff8cd0", "#4fa83a00"]},
        {"type": "AudioSource", "clip": "sounds/convert", "volume": 0.7, "maxCopies": 3}]}


def zombie():
    body = figure(ZOMBIE, 1.0)
    # the new zombie climbs up out of the puff
    body["components"].append({"type": "RiseIn", "Depth": 0.5, "Time": 0.4})
    return {
        "name": "zombie", "tag": "zombie",
        "components": [
            capsule_collider(0.42, 1.8, (0, 0.9, 0), trigger=True),
            nav_agent(3.4, radius=0.3),
            {"type": "ControllerPetZoo", "agent": "."},
            {"type": "AgentLinkMover"},
            {"type": "zombie", "checkCD": 1.0, "distBite": 100},
        ],
        "children": [body, turn_fx()],
    }


def bullet():
    # bright and thick enough to follow across the screen
    glow = mat("#fffbe0", emission="#ffd040", unlit=True)
    trail = mat("#ffd95acc", emission="#ff9a10", unlit=True)
    return {
        "name": "bullet",
        "components": [
            sphere_collider(0.16, trigger=True),
            kinematic_body(),
            {"type": "bullet", "speed": 16},
            # a shot that touches nothing never lingers
            {"type": "existTime", "eTime": 3},
        ],
        "children": [
            {"name": "Tracer", "scale": [0.2, 0.2, 0.5], "components": [mesh_renderer("Sphere", glow, False)]},
            {"name": "Trail", "position": [0, 0, -0.6], "scale": [0.11, 0.11, 1.0],
             "components": [mesh_renderer("Box", trail, False)]},
        ],
    }


def people_point():
    # the flee marker: only its position matters; it goes after a while so civilians look again
    return {"name": "peoplePoint", "components": [{"type": "existTime", "eTime": 6}]}


def player(position):
    k = 1.22
    arrow = mat("#ffb21e", emission="#ff7a00", unlit=True)
    return {
        "name": "Player", "tag": "Player", "position": position,
        "components": [
            capsule_collider(0.55, 2.3, (0, 1.1, 0), trigger=True),
            character_controller(0.4, 2.1, (0, 1.06, 0)),
            {"type": "playerControl"},
        ],
        "children": [
            figure(PLAYER, k),
            {"name": "jiantou", "active": False, "position": [0, 0.08, 0],
             "children": [
                 {"name": "Shaft", "position": [0, 0, 1.25], "scale": [0.22, 0.04, 0.9],
                  "components": [mesh_renderer("Box", arrow, False)]},
                 {"name": "Head", "position": [0, 0, 1.9], "rotation": [90, 0, 0], "scale": [0.6, 0.45, 0.06],
                  "components": [mesh_renderer("Cone", arrow, False)]},
             ]},
        ],
    }


CIVILIAN_NAMES = list(CIVILIANS)
