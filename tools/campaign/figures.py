"""The campaign's zombies and civilians and the effects both campaign stages spawn.

The Defence scene and the Train scene use the same templates under assets/Prefabs/Campaign:
Zombies/ (ordinary zombies and the three boss sets), People/ (civilians) and the shared effects in FX/
(ZombieDeadFx, CoinFx, PeopleDeadFx, PeopleTakeFx). write_shared(write) writes them all; both scene
generators may call it, the output is the same.

The figures use the Infection mode's rig (tools/levels/characters.py): "Characters" holds the animator,
"Body" the skinned renderer and the bones. Contacts go by object name, so every collider sits on the
template's root, whose name carries "zombie" or "people"."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))

import characters as ch  # noqa: E402
from characters import M  # noqa: E402
from components import mat, capsule_collider, mesh_renderer  # noqa: E402

CAMPAIGN = "Prefabs/Campaign"

# ---- pieces ----


def r4(v):
    return [round(x, 4) for x in v]


def audio(clip, volume=0.7, loop=False):
    c = {"type": "AudioSource", "clip": clip, "volume": volume, "playOnAwake": True}
    if loop:
        c["loop"] = True
    return c


def walker(look, k, run_cycle):
    """The figure with its animator set to walk from its first frame (nothing else drives the legs)."""
    fig = ch.figure(look, k)
    fig["components"][0]["runCycle"] = run_cycle
    return fig


def walking():
    return {"type": "MenuActor", "Run": True}


def hp_bar(height, width):
    """A white-rimmed dark strip with the red "Bar" over it; the bar's behaviour keeps it unrotated,
    facing the camera's side of the field, and hides it a second after each change."""
    def strip(name, size, colour, order):
        return {"name": name, "components": [
            {"type": "SpriteRenderer", "sprite": {"shape": "square", "size": r4(size)}, "color": colour,
             "sortingOrder": order}]}

    return {"name": "HpBar", "position": [0, round(height, 3), 0],
            "components": [{"type": "HpBarUI"}],
            "children": [strip("Rim", [width + 0.16, 0.34], "#fff8ecf0", 0),
                         strip("Back", [width + 0.06, 0.24], "#2a1a22", 1),
                         strip("Bar", [width, 0.18], "#ff3d3d", 2)]}


def body(k):
    """The rigid body that carries a zombie; the behaviour moves it, pushes only nudge it."""
    return {"type": "Rigidbody", "mass": round(1.0 * k ** 3, 3), "isKinematic": False, "useGravity": True,
            "freezeRotation": True, "drag": 2}


# ---- zombies ----

ZOMBIE = ch.ZOMBIE


def zlook(**kw):
    look = dict(ZOMBIE)
    look.update(kw)
    return look


TORN = [("Box", M("#6b1f1f"), (0.14, 0.1, 0.03), (-0.14, 0.44, 0.165), (0, 0, -25)),
        ("Box", M("#8a2a22"), (0.1, 0.16, 0.03), (0.16, 0.12, 0.165), (0, 0, 15))]

ZOMBIES = {
    # name: (look, size, Speed, Hp, Coin)
    "zombie_walker": (zlook(), 1.15, 1.1, 3, 1),
    "zombie_office": (zlook(skin="#8fb86a", shirt="#e9edf0", pants="#2f3542", hair="#3a3f2a", sleeve="#e9edf0",
                            hair_style="short",
                            body_extras=[("Box", M("#3b5bb5"), (0.08, 0.4, 0.02), (0, 0.36, 0.165), (0, 0, 8))] + TORN),
                      1.15, 1.0, 3, 1),
    "zombie_worker": (zlook(skin="#74a75a", shirt="#ff8a1f", pants="#33507a", sleeve="#74a75a",
                            shirt_texture="Stripes", shirt_texture_color="#f4f07a", shirt_texture_scale=3,
                            head_extras=[("Sphere", M("#f5c518", smooth=0.6), (0.52, 0.3, 0.52), (0, 0.38, 0)),
                                         ("Cylinder", M("#f5c518", smooth=0.6), (0.62, 0.03, 0.62), (0, 0.33, 0.04))],
                            body_extras=TORN),
                      1.2, 1.0, 4, 1),
    "zombie_runner": (zlook(skin="#9ac25e", shirt="#8a3fb0", pants="#1f1f2a", sleeve="#9ac25e", legs="#9ac25e",
                            shoes="#e8e8e8", torso=(0.5, 0.58, 0.28),
                            head_extras=[("Cylinder", M("#ff4a6a"), (0.5, 0.05, 0.48), (0, 0.3, 0))],
                            body_extras=[("Box", M("#1f1f2a"), (0.52, 0.2, 0.3), (0, 0.02, 0))]),
                      1.05, 1.6, 2, 1),
    "zombie_fat": (zlook(skin="#88b35a", shirt="#d9c9a3", pants="#5b4a3a", sleeve="#88b35a",
                         torso=(0.78, 0.66, 0.52),
                         body_extras=[("Sphere", M("#88b35a"), (0.7, 0.5, 0.5), (0, 0.14, 0.06)),
                                      ("Box", M("#6b1f1f"), (0.16, 0.12, 0.03), (0.2, 0.42, 0.27), (0, 0, 25))]),
                   1.25, 0.8, 6, 2),
}

BOSSES = {
    # boss1: a head taller than the crowd
    "boss1_zombie_brute": (zlook(skin="#5f9444", shirt="#3d3d3d", pants="#2b2b33", sleeve="#5f9444",
                                 eyes="#ff5a3a", eye_glow="#ff2a00", torso=(0.7, 0.64, 0.4),
                                 body_extras=[("Box", M("#5f9444"), (0.3, 0.2, 0.03), (0, 0.22, 0.205), (0, 0, 10)),
                                              ("Sphere", M("#5f9444"), (0.3, 0.3, 0.3), (-0.36, 0.56, 0)),
                                              ("Sphere", M("#5f9444"), (0.3, 0.3, 0.3), (0.36, 0.56, 0))]),
                           1.5, 0.95, 12, 5),
    "boss1_zombie_cop": (zlook(skin="#7aa85a", shirt="#23395d", pants="#1b2a44", sleeve="#23395d",
                               eyes="#ff5a3a", eye_glow="#ff2a00", hair_style="short",
                               head_extras=[("Cylinder", M("#1b2a44"), (0.5, 0.12, 0.5), (0, 0.42, 0)),
                                            ("Box", M("#111111", smooth=0.9), (0.46, 0.03, 0.22), (0, 0.36, 0.2))],
                               body_extras=[("Box", M("#f2c230", emission="#4a3700"), (0.1, 0.12, 0.03),
                                             (-0.14, 0.42, 0.165))] + TORN),
                         1.5, 1.0, 11, 5),
    # boss2: big and heavy
    "boss2_zombie_butcher": (zlook(skin="#6d9c4e", shirt="#f0ede6", pants="#3a3a44", sleeve="#6d9c4e",
                                   eyes="#ff3030", eye_glow="#ff1010", torso=(0.8, 0.68, 0.5), hair_style="short",
                                   hair="#1e1e1e",
                                   body_extras=[("Box", M("#c0392b"), (0.3, 0.3, 0.03), (0.1, 0.2, 0.255), (0, 0, 20)),
                                                ("Box", M("#9b2d20"), (0.2, 0.12, 0.03), (-0.2, 0.4, 0.255))],
                                   ArmR_extras=[("Box", M("#d8dde3", smooth=0.9), (0.08, 0.36, 0.5), (0, 0.1, 0.92)),
                                                ("Box", M("#5b3a21"), (0.08, 0.08, 0.24), (0, -0.02, 0.66))]),
                             1.85, 0.85, 24, 10),
    "boss2_zombie_hazmat": (zlook(skin="#6d9c4e", shirt="#f2d22e", pants="#f2d22e", sleeve="#f2d22e",
                                  legs="#f2d22e", shoes="#2b2b2b", eyes="#9cff00", eye_glow="#7fff00",
                                  hair_style="none", torso=(0.74, 0.66, 0.46),
                                  head_extras=[("Sphere", M("#f2d22e"), (0.56, 0.56, 0.54), (0, 0.22, -0.02)),
                                               ("Box", M("#2b2b2b", smooth=0.8), (0.36, 0.2, 0.1), (0, 0.22, 0.24)),
                                               ("Cylinder", M("#555555"), (0.16, 0.06, 0.16), (0, 0.1, 0.3),
                                                (90, 0, 0))],
                                  body_extras=[("Box", M("#2b2b2b"), (0.2, 0.2, 0.03), (0, 0.34, 0.235)),
                                               ("Cylinder", M("#c8c8c8", smooth=0.7), (0.22, 0.3, 0.22),
                                                (0, 0.34, -0.34))]),
                            1.85, 0.9, 22, 10),
    # boss3: giants
    "boss3_zombie_giant": (zlook(skin="#8a6fb5", shirt="#3b2f4a", pants="#2a2233", sleeve="#8a6fb5",
                                 eyes="#ff2a2a", eye_glow="#ff0000", torso=(0.86, 0.7, 0.54), hair="#2a1f33",
                                 body_extras=[("Cone", M("#d8d0e0"), (0.16, 0.3, 0.16), (-0.34, 0.7, -0.1), (-20, 0, 20)),
                                              ("Cone", M("#d8d0e0"), (0.16, 0.3, 0.16), (0.34, 0.7, -0.1), (-20, 0, -20)),
                                              ("Cone", M("#d8d0e0"), (0.14, 0.26, 0.14), (0, 0.62, -0.3), (-40, 0, 0)),
                                              ("Box", M("#6b1f1f"), (0.3, 0.14, 0.03), (0, 0.1, 0.275), (0, 0, -12))]),
                           2.3, 0.75, 45, 20),
    "boss3_zombie_mutant": (zlook(skin="#5bbf3a", skin_glow="#1f5a00", shirt="#4a4f2a", pants="#3a3522",
                                  sleeve="#5bbf3a", eyes="#fff04a", eye_glow="#ffe000", torso=(0.84, 0.7, 0.52),
                                  body_extras=[("Sphere", M("#b6ff3a", emission="#4a9a00"), (0.34, 0.3, 0.3),
                                                (-0.3, 0.5, 0.14)),
                                               ("Sphere", M("#b6ff3a", emission="#4a9a00"), (0.26, 0.24, 0.24),
                                                (0.26, 0.16, 0.18)),
                                               ("Sphere", M("#5bbf3a"), (0.44, 0.44, 0.4), (0.32, 0.66, -0.04))],
                                  head_extras=[("Sphere", M("#b6ff3a", emission="#4a9a00"), (0.2, 0.2, 0.2),
                                                (0.16, 0.42, 0.06))]),
                            2.3, 0.8, 42, 20),
}

BOSS_SETS = {n: [name for name in BOSSES if name.startswith(f"boss{n}_")] for n in (1, 2, 3)}


def zombie(name, look, k, speed, hp, coin):
    return {
        "name": name, "tag": "Zombie",
        "components": [
            # the solid body the rigid body pushes with, then the wider volume bullets and soldiers meet
            capsule_collider(round(0.3 * k, 3), round(1.8 * k, 3), r4((0, 0.9 * k, 0))),
            capsule_collider(round(0.48 * k, 3), round(1.9 * k, 3), r4((0, 0.95 * k, 0)), trigger=True),
            body(k),
            {"type": "ZombieAI", "Speed": speed, "Hp": hp, "Coin": coin},
            walking(),
        ],
        "children": [walker(look, k, round(1.5 * speed / k, 2)), hp_bar(2.35 * k + 0.2, round(1.1 + 0.3 * k, 2))],
    }


# ---- civilians ----

CIVILIANS = dict(ch.CIVILIANS)
CIVILIANS.update({
    "nurse": dict(skin="#f1c7a5", shirt="#e8f6f4", pants="#e8f6f4", hair="#5a3a22", hair_style="bun",
                  sleeve="#e8f6f4", shoes="#f4f4f4",
                  head_extras=[("Box", M("#ffffff"), (0.3, 0.1, 0.2), (0, 0.46, 0.06)),
                               ("Box", M("#e5484d"), (0.08, 0.07, 0.02), (0, 0.47, 0.165))],
                  body_extras=[("Box", M("#e5484d"), (0.12, 0.04, 0.02), (0.14, 0.44, 0.165)),
                               ("Box", M("#e5484d"), (0.04, 0.12, 0.02), (0.14, 0.44, 0.165))]),
    "kid": dict(skin="#f6d2b8", shirt="#ffd23f", pants="#3f8cff", hair="#8b4a22", hair_style="messy",
                size=0.78, head_extras=[("Cylinder", M("#e5484d"), (0.5, 0.05, 0.48), (0, 0.33, 0))],
                body_extras=[("Box", M("#e5484d"), (0.34, 0.4, 0.16), (0, 0.3, -0.24))]),
})


def civilian(name, look):
    k = look.get("size", 1.0)
    ring = mat("#58f0a8a0", emission="#1fbf6a", unlit=True)
    return {
        "name": name, "tag": "People",
        "components": [
            capsule_collider(round(0.42 * k, 3), round(1.8 * k, 3), r4((0, 0.9 * k, 0)), trigger=True),
            # moved by its behaviour; the body makes it count as moving, so standing soldiers notice it
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            walking(),
        ],
        "children": [
            walker(look, k, 2.4),
            # a soft green ring at the feet tells a civilian from the crowd of zombies
            {"name": "Rescue", "position": [0, 0.03, 0], "scale": r4([1.2 * k, 0.02, 1.2 * k]),
             "components": [mesh_renderer("Cylinder", ring, False)]},
        ],
    }


# ---- shared effects ----


def ps(**kw):
    """A particle system whose particles live in its object's space unless told otherwise: an effect's
    first burst is made the moment it is enabled, before its spawner has put it where it belongs."""
    c = {"type": "ParticleSystem", "simulationSpace": "Local"}
    c.update(kw)
    return c


def zombie_dead_fx():
    """Where a zombie falls: a grey-green cloud swells and fades, dark bits fly and a green splash;
    pooled, so it hands itself back instead of ending itself."""
    return {"name": "ZombieDeadFx",
            "components": [
                ps(duration=0.3, seed=301, maxParticles=12, bursts=[{"time": 0, "count": 10}], shape="Sphere",
                   radius=0.3, startSpeed=[0.6, 1.4], drag=1.5, gravity=-0.05, lifetime=[0.6, 1.0],
                   startSize=[0.6, 1.0], sizeOverLife=[0.6, 1.6], startColor="#9fb58a",
                   colorOverLife=["#ffffffd0", "#ffffff80", "#ffffff00"]),
                {"type": "BattlePoolDespawn", "ShowTime": 1.2},
                audio("sounds/campaign/zombie_death", 0.55),
            ],
            "children": [
                {"name": "Splash", "position": [0, 1.0, 0], "components": [
                    ps(duration=0.2, seed=302, maxParticles=14, bursts=[{"time": 0, "count": 12}], shape="Sphere",
                       radius=0.2, startSpeed=[2.5, 4.5], gravity=1.2, lifetime=[0.35, 0.6],
                       startSize=[0.14, 0.26], startColor="#8fd14f", colorOverLife=["#ffffffff", "#ffffff00"])]},
                {"name": "Bits", "position": [0, 0.8, 0], "components": [
                    ps(duration=0.2, seed=303, maxParticles=8, bursts=[{"time": 0, "count": 6}], shape="Hemisphere",
                       radius=0.2, startSpeed=[2, 4], gravity=1.6, lifetime=[0.5, 0.8], startSize=[0.12, 0.2],
                       angularVelocity=[-300, 300], sprite="square", startColor="#3d3a33",
                       colorOverLife=["#ffffffff", "#ffffffff", "#ffffff00"])]},
                {"name": "Flash", "position": [0, 1.0, 0], "components": [
                    ps(duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point",
                       startSpeed=[0, 0], lifetime=[0.18, 0.18], startSize=[1.6, 1.6], sizeOverLife=[0.6, 1.2],
                       additive=True, startColor="#d9ffb0", colorOverLife=["#ffffffb0", "#ffffff00"])]},
            ]}


def coin_fx():
    """Coins popping out of a fallen zombie, spinning up and falling back; it ends itself."""
    return {"name": "CoinFx",
            "components": [ps(duration=1.0, endAction="Destroy", maxParticles=0),
                           audio("sounds/campaign/coin", 0.5)],
            "children": [
                {"name": "Coins", "position": [0, 1.3, 0], "components": [
                    ps(duration=0.2, seed=311, maxParticles=8, bursts=[{"time": 0, "count": 6}], shape="Hemisphere",
                       radius=0.15, startSpeed=[3.0, 4.5], gravity=1.1, lifetime=[0.6, 0.85],
                       startSize=[0.34, 0.46], angularVelocity=[-200, 200], sprite="coin", startColor="#ffffff",
                       colorOverLife=["#ffffffff", "#ffffffff", "#ffffff00"])]},
                {"name": "Glow", "position": [0, 1.3, 0], "components": [
                    ps(duration=0.2, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point",
                       startSpeed=[0, 0], lifetime=[0.3, 0.3], startSize=[1.1, 1.1], sizeOverLife=[0.4, 1.3],
                       additive=True, startColor="#ffe680", colorOverLife=["#ffffffc0", "#ffffff00"])]},
            ]}


def people_dead_fx():
    """A civilian caught by a zombie: a red splash, a sickly green puff where the new zombie rises,
    dizzy stars; pooled."""
    return {"name": "PeopleDeadFx",
            "components": [
                ps(duration=0.2, seed=321, maxParticles=14, bursts=[{"time": 0, "count": 12}], shape="Sphere",
                   radius=0.2, startSpeed=[2.0, 4.0], gravity=1.2, lifetime=[0.35, 0.6], startSize=[0.14, 0.26],
                   startColor="#e5484d", colorOverLife=["#ffffffff", "#ffffff00"]),
                {"type": "BattlePoolDespawn", "ShowTime": 1.2},
                audio("sounds/campaign/people_death", 0.6),
            ],
            "children": [
                {"name": "Puff", "components": [
                    ps(duration=0.3, seed=322, maxParticles=10, bursts=[{"time": 0.05, "count": 8}], shape="Sphere",
                       radius=0.4, startSpeed=[0.4, 1.0], drag=1.2, gravity=-0.08, lifetime=[0.7, 1.0],
                       startSize=[0.7, 1.1], sizeOverLife=[0.5, 1.5], startColor="#a6d86a",
                       colorOverLife=["#ffffffb0", "#ffffff00"])]},
                {"name": "Stars", "position": [0, 2.0, 0], "components": [
                    ps(duration=0.2, seed=323, maxParticles=6, bursts=[{"time": 0, "count": 5}], shape="Sphere",
                       radius=0.35, startSpeed=[0.3, 0.6], lifetime=[0.7, 0.9], startSize=[0.22, 0.3],
                       angularVelocity=[-200, 200], sprite="star", startColor="#ffd93b",
                       colorOverLife=["#ffffffff", "#ffffff00"])]},
            ]}


def people_take_fx():
    """A civilian saved: a ring of light swells at the feet and mint sparkles rise; it ends itself."""
    return {"name": "PeopleTakeFx",
            "components": [ps(duration=1.0, endAction="Destroy", maxParticles=0),
                           audio("sounds/campaign/people_join", 0.6)],
            "children": [
                {"name": "Ring", "position": [0, 0.2, 0], "components": [
                    ps(duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point",
                       startSpeed=[0, 0], lifetime=[0.5, 0.5], startSize=[0.8, 0.8], sizeOverLife=[0.4, 3.0],
                       sprite="ring", additive=True, startColor="#7dffc0", colorOverLife=["#ffffffff", "#ffffff00"])]},
                {"name": "Sparkles", "position": [0, 0.3, 0], "rotation": [-90, 0, 0], "components": [
                    ps(duration=0.4, seed=331, maxParticles=24, rateOverTime=40, bursts=[{"time": 0, "count": 8}],
                       shape="Cone", angle=25, radius=0.45, startSpeed=[1.6, 3.0], drag=0.6, lifetime=[0.5, 0.8],
                       startSize=[0.14, 0.24], sprite="star", additive=True, startColor="#b8ffe0",
                       colorOverLife=["#ffffffff", "#ffffff00"])]},
                {"name": "Glow", "position": [0, 1.0, 0], "components": [
                    ps(duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point",
                       startSpeed=[0, 0], lifetime=[0.4, 0.4], startSize=[2.0, 2.0], sizeOverLife=[0.5, 1.2],
                       additive=True, startColor="#9dffd0", colorOverLife=["#ffffff90", "#ffffff00"])]},
            ]}


SHARED_FX = {"ZombieDeadFx": zombie_dead_fx, "CoinFx": coin_fx, "PeopleDeadFx": people_dead_fx,
             "PeopleTakeFx": people_take_fx}


def zombie_refs():
    return [f"@{CAMPAIGN}/Zombies/{n}" for n in ZOMBIES]


def boss_refs(n):
    return [f"@{CAMPAIGN}/Zombies/{name}" for name in BOSS_SETS[n]]


def people_refs():
    return [f"@{CAMPAIGN}/People/people_{n}" for n in CIVILIANS]


def fx_ref(name):
    return f"@{CAMPAIGN}/FX/{name}"


def write_shared(write):
    """Writes every shared template with write(assets-relative path, object)."""
    for name, (look, k, speed, hp, coin) in {**ZOMBIES, **BOSSES}.items():
        write(f"{CAMPAIGN}/Zombies/{name}.json", zombie(name, look, k, speed, hp, coin))
    for name, look in CIVILIANS.items():
        write(f"{CAMPAIGN}/People/people_{name}.json", civilian("people_" + name, look))
    for name, make in SHARED_FX.items():
        write(f"{CAMPAIGN}/FX/{name}.json", make())
