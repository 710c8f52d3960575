"""The Defence squad: five soldier types, their bullets, the bursts the bullets leave and the muzzle flash.

Roster index = type number: 0 Ranger (twin rifles), 1 Lightning (a coil gun whose hits jump from zombie
to zombie), 2 Shotgun (a double barrel), 3 Crack (a long rifle), 4 Commander (a shoulder launcher
whose rockets home in). A soldier's template stands where a rescued civilian's new soldier appears.
Soldiers face +z in their own space; the scene turns them to +x."""
from characters import ARM_FORWARD, M
import characters as ch
from components import mat, capsule_collider, sphere_collider, mesh_renderer
from figures import CAMPAIGN, audio, ps, r4

K = 1.3  # soldiers stand a little taller than the crowd, so the squad reads at a glance

# Where the rescued civilians' soldiers gather: behind the line, in the middle of the squad.
REINFORCEMENT = (7.0, 0, -1.6)

# The colour each hero's ring, head badge and panel band wear.
HERO_COLOURS = ["#3d8fe0", "#20c4e8", "#e0553d", "#8a6d3b", "#ff5fa2"]
HERO_NAMES = ["Ranger", "Lightning", "Shotgun", "Crack", "Commander"]


def gun_parts(kind):
    """Parts in the right arm's space (the arm points along +z, the hand at z 0.6)."""
    black = M("#22252b", smooth=0.7)
    steel = M("#5a6270", smooth=0.8)
    if kind == "rifle":
        return [("Box", black, (0.1, 0.16, 0.46), (0, 0.0, 0.78)),
                ("Box", steel, (0.06, 0.06, 0.3), (0, 0.04, 1.1)),
                ("Box", black, (0.06, 0.16, 0.08), (0, -0.12, 0.7))]
    if kind == "coil":
        glow = M("#7ff6ff", emission="#14d6ff", unlit=True)
        return [("Box", M("#2a3340", smooth=0.7), (0.14, 0.18, 0.44), (0, 0.02, 0.76)),
                ("Cylinder", glow, (0.16, 0.06, 0.16), (0, 0.04, 0.9), (90, 0, 0)),
                ("Cylinder", glow, (0.16, 0.06, 0.16), (0, 0.04, 1.02), (90, 0, 0)),
                ("Sphere", glow, (0.14, 0.14, 0.14), (0, 0.04, 1.12))]
    if kind == "shotgun":
        wood = M("#7a4a24", smooth=0.4)
        return [("Box", wood, (0.12, 0.14, 0.3), (0, -0.02, 0.66)),
                ("Cylinder", steel, (0.08, 0.24, 0.08), (-0.045, 0.04, 1.02), (90, 0, 0)),
                ("Cylinder", steel, (0.08, 0.24, 0.08), (0.045, 0.04, 1.02), (90, 0, 0))]
    if kind == "sniper":
        return [("Box", M("#4a3a28", smooth=0.4), (0.1, 0.14, 0.5), (0, -0.02, 0.72)),
                ("Cylinder", black, (0.06, 0.36, 0.06), (0, 0.04, 1.28), (90, 0, 0)),
                ("Cylinder", black, (0.1, 0.12, 0.1), (0, 0.16, 0.82), (90, 0, 0)),
                ("Sphere", M("#7fd0ff", emission="#2a6a90"), (0.08, 0.08, 0.04), (0, 0.16, 0.95))]
    return []


BASE = dict(skin="#f0c29c", shirt="#5b6b3a", pants="#4a5530", sleeve="#5b6b3a", shoes="#2b2418", hair="#3b2a1e",
            hair_style="short", arms={"ArmL": ARM_FORWARD, "ArmR": ARM_FORWARD})


def look(**kw):
    out = dict(BASE)
    out.update(kw)
    return out


VEST = M("#2b3038", smooth=0.3)

SOLDIERS = [
    # Ranger: the city's elite, blue camouflage, a helmet with goggles, twin rifles
    dict(look=look(shirt="#4f6f96", pants="#36475e", sleeve="#4f6f96", shirt_texture="Checker",
                   shirt_texture_color="#436286", shirt_texture_scale=5,
                   head_extras=[("Sphere", M("#36475e", smooth=0.4), (0.54, 0.34, 0.52), (0, 0.36, 0)),
                                ("Box", M("#ffb21e", emission="#5a3a00"), (0.4, 0.08, 0.06), (0, 0.36, 0.24))],
                   body_extras=[("Box", VEST, (0.6, 0.4, 0.36), (0, 0.34, 0)),
                                ("Box", M("#3d8fe0", emission="#0a2a50"), (0.16, 0.08, 0.02), (-0.14, 0.46, 0.185))],
                   ArmR_extras=gun_parts("rifle"), ArmL_extras=gun_parts("rifle")),
         muzzles=[(-0.35, 1.54, 1.25), (0.35, 1.54, 1.25)], FireTime=0.5),
    # Lightning: a wild boy in a cyan jacket with spiky blond hair and a coil gun
    dict(look=look(skin="#f3cfb3", shirt="#20b8d8", pants="#2a3a5a", sleeve="#20b8d8", hair="#ffd23f",
                   hair_style="messy",
                   head_extras=[("Cone", M("#ffd23f"), (0.14, 0.24, 0.14), (-0.12, 0.5, 0), (0, 0, 25)),
                                ("Cone", M("#ffd23f"), (0.14, 0.26, 0.14), (0.02, 0.54, -0.04)),
                                ("Cone", M("#ffd23f"), (0.14, 0.24, 0.14), (0.14, 0.5, 0), (0, 0, -25)),
                                ("Box", M("#1c1c1c", smooth=0.9), (0.46, 0.1, 0.1), (0, 0.26, 0.21))],
                   body_extras=[("Box", M("#ffd23f", emission="#5a4a00"), (0.1, 0.3, 0.02), (0.02, 0.32, 0.165),
                                 (0, 0, -30))],
                   ArmR_extras=gun_parts("coil")),
         muzzles=[None, (0.35, 1.54, 1.22)], FireTime=0.9),
    # Shotgun: a retired strongman, bald and bearded, with a double barrel
    dict(look=look(skin="#d9a57c", shirt="#b83a2e", pants="#3a3228", sleeve="#d9a57c", hair="#5a3a22",
                   hair_style="none", torso=(0.7, 0.62, 0.38), shirt_texture="Checker",
                   shirt_texture_color="#8a2a22", shirt_texture_scale=4,
                   head_extras=[("Sphere", M("#5a3a22"), (0.42, 0.26, 0.3), (0, 0.08, 0.1)),
                                ("Box", M("#1c1c1c", smooth=0.9), (0.4, 0.07, 0.06), (0, 0.26, 0.22))],
                   body_extras=[("Box", M("#8a7a5a"), (0.72, 0.36, 0.4), (0, 0.36, 0)),
                                ("Box", M("#5a3a22"), (0.74, 0.08, 0.42), (0, 0.06, 0))],
                   ArmR_extras=gun_parts("shotgun")),
         muzzles=[(0.305, 1.54, 1.28), (0.395, 1.54, 1.28)], FireTime=0.8),
    # Crack: a drifting soldier in a hood and scarf with a long rifle
    dict(look=look(skin="#c98e68", shirt="#7a6248", pants="#4a3d2e", sleeve="#7a6248", hair="#2a1c12",
                   head_extras=[("Sphere", M("#5e4b37"), (0.54, 0.46, 0.52), (0, 0.28, -0.04)),
                                ("Box", M("#8a2a22"), (0.46, 0.14, 0.14), (0, 0.08, 0.16))],
                   body_extras=[("Box", M("#5e4b37"), (0.6, 0.78, 0.36), (0, 0.18, -0.02)),
                                ("Box", M("#3a2f22"), (0.08, 0.66, 0.02), (0.12, 0.28, 0.185), (0, 0, -35))],
                   ArmR_extras=gun_parts("sniper")),
         muzzles=[None, (0.35, 1.54, 1.64)], FireTime=1.3),
    # Commander: the missile girl, pink twin tails and a launcher on her shoulder
    dict(look=look(skin="#f6d2b8", shirt="#f4f4f8", pants="#ff5fa2", sleeve="#f4f4f8", hair="#ff5fa2",
                   hair_style="long", torso=(0.5, 0.58, 0.3), legs="#f6d2b8", shoes="#ff5fa2",
                   head_extras=[("Sphere", M("#ff5fa2"), (0.2, 0.34, 0.2), (-0.3, 0.22, -0.06)),
                                ("Sphere", M("#ff5fa2"), (0.2, 0.34, 0.2), (0.3, 0.22, -0.06)),
                                ("Box", M("#2a2a3a"), (0.5, 0.08, 0.44), (0, 0.44, 0.04))],
                   body_extras=[("Box", M("#ff5fa2"), (0.52, 0.12, 0.32), (0, 0.1, 0)),
                                ("Cylinder", M("#4a5a3a", smooth=0.5), (0.26, 0.5, 0.26), (0.42, 0.66, 0.2),
                                 (90, 0, 0)),
                                ("Cylinder", M("#e5484d", emission="#400000"), (0.28, 0.05, 0.28), (0.42, 0.66, 0.7),
                                 (90, 0, 0)),
                                ("Box", M("#2a2a3a"), (0.1, 0.2, 0.2), (0.42, 0.46, 0.1))]),
         muzzles=[None, (0.42, 1.64, 0.78)], FireTime=1.2),
]

BULLETS = [
    dict(Atk=2, Speed=34, BulletTime=1.7, Effect="None"),
    dict(Atk=3, Speed=30, BulletTime=1.9, Effect="Flash"),
    dict(Atk=3, Speed=30, BulletTime=1.3, Effect="None"),
    dict(Atk=8, Speed=50, BulletTime=1.2, Effect="None"),
    dict(Atk=6, Speed=16, BulletTime=3.6, Effect="Trace"),
]

SHOTS = ["shot_ranger", "shot_lightning", "shot_shotgun", "shot_crack", "shot_commander"]


def soldier(i):
    s = SOLDIERS[i]
    fig = ch.figure(s["look"], K)
    ring = mat(HERO_COLOURS[i], emission=HERO_COLOURS[i], unlit=True)
    children = [fig,
                {"name": "Ring", "position": [0, 0.03, 0], "scale": r4([1.5 * K, 0.02, 1.5 * K]),
                 "components": [mesh_renderer("Cylinder", ring, False)]}]
    ai = {"type": "SoldierAI", "FireTime": s["FireTime"], "RoleType": i}
    for side, m in zip(("LeftFirePoint", "RightFirePoint"), s["muzzles"]):
        if m:
            children.append({"name": side, "position": r4([m[0] * K, m[1] * K, m[2] * K])})
            ai[side] = "./" + side
        else:
            ai[side] = None
    return {
        "name": f"soldier{i}", "position": list(REINFORCEMENT), "rotation": [0, 90, 0],
        "components": [
            # zombies that reach this volume end the stage; civilians who reach it join the squad
            capsule_collider(round(0.75 * K, 3), round(1.9 * K, 3), r4((0, 0.95 * K, 0)), trigger=True),
            ai,
            {"type": "SoldierCollider"},
            # a rescued civilian's new soldier arrives with a chime and a shimmer
            audio("sounds/campaign/people_join", 0.55),
        ],
        "children": children + [arrival()],
    }


def arrival():
    return {"name": "Arrival", "position": [0, 0.2, 0], "rotation": [-90, 0, 0], "components": [
        ps(duration=0.5, seed=411, maxParticles=16, bursts=[{"time": 0, "count": 14}], shape="Cone", angle=20,
           radius=0.5, startSpeed=[1.5, 3.0], drag=0.8, lifetime=[0.5, 0.8], startSize=[0.14, 0.24], sprite="star",
           additive=True, startColor="#b8ffe0", colorOverLife=["#ffffffff", "#ffffff00"])]}


# ---- bullets ----


def unlit(colour, glow):
    return mat(colour, emission=glow, unlit=True)


def bullet_look(i):
    if i == 0:  # a yellow tracer
        return [{"name": "Tracer", "scale": [0.13, 0.13, 1.2], "components": [
                    mesh_renderer("Sphere", unlit("#fff4b0", "#ffd040"), False)]},
                {"name": "Trail", "position": [0, 0, -1.0], "scale": [0.07, 0.07, 1.0], "components": [
                    mesh_renderer("Box", unlit("#ffb02e90", "#ff8a00"), False)]}]
    if i == 1:  # a crackling ball of lightning
        return [{"name": "Core", "scale": [0.38, 0.38, 0.6], "components": [
                    mesh_renderer("Sphere", unlit("#e8ffff", "#60f0ff"), False)]},
                {"name": "Bolt", "position": [0, 0, -0.6], "scale": [0.06, 0.06, 0.9], "components": [
                    mesh_renderer("Box", unlit("#8ff8ffb0", "#20d0ff"), False)]},
                {"name": "Sparks", "components": [
                    ps(duration=0.5, looping=True, seed=421, maxParticles=12, rateOverTime=24, shape="Sphere",
                       radius=0.15, startSpeed=[1, 2.5], lifetime=[0.1, 0.2], startSize=[0.16, 0.3],
                       simulationSpace="Local", additive=True, startColor="#9ff6ff",
                       colorOverLife=["#ffffffff", "#ffffff00"])]}]
    if i == 2:  # a hot orange slug
        return [{"name": "Slug", "scale": [0.22, 0.22, 0.7], "components": [
                    mesh_renderer("Sphere", unlit("#ffd9a0", "#ff7a1a"), False)]},
                {"name": "Trail", "position": [0, 0, -0.5], "scale": [0.08, 0.08, 0.6], "components": [
                    mesh_renderer("Box", unlit("#ff7a1a90", "#ff5a00"), False)]}]
    if i == 3:  # a long white streak
        return [{"name": "Streak", "scale": [0.1, 0.1, 2.0], "components": [
                    mesh_renderer("Sphere", unlit("#ffffff", "#bfe8ff"), False)]},
                {"name": "Trail", "position": [0, 0, -1.6], "scale": [0.04, 0.04, 1.6], "components": [
                    mesh_renderer("Box", unlit("#bfe8ff80", "#7fc8ff"), False)]}]
    # a little rocket with a flame and a smoke trail
    return [{"name": "Shell", "rotation": [90, 0, 0], "scale": [0.24, 0.4, 0.24], "components": [
                mesh_renderer("Cylinder", mat("#f4f4f8", smooth=0.6), False)]},
            {"name": "Tip", "position": [0, 0, 0.5], "rotation": [90, 0, 0], "scale": [0.26, 0.26, 0.26], "components": [
                mesh_renderer("Cone", mat("#ff5fa2", smooth=0.6), False)]},
            {"name": "Flame", "position": [0, 0, -0.45], "scale": [0.2, 0.2, 0.4], "components": [
                mesh_renderer("Sphere", unlit("#fff0a0", "#ff9a1a"), False)]},
            {"name": "Smoke", "position": [0, 0, -0.4], "components": [
                # a trail: its puffs stay where the rocket let them go
                ps(duration=1, looping=True, seed=441, maxParticles=40, rateOverTime=30, shape="Point", simulationSpace="World",
                   startSpeed=[0.1, 0.3], drag=1, gravity=-0.05, lifetime=[0.6, 0.9], startSize=[0.3, 0.42],
                   sizeOverLife=[0.6, 1.8], startColor="#e8e0d8", colorOverLife=["#ffffffb0", "#ffffff00"])]}]


def bullet(i):
    b = BULLETS[i]
    return {
        "name": f"bullet{i}",
        "components": [
            # no body: a collider moved by its transform pairs only with movers (zombies, civilians), never
            # with the other bullets around it
            sphere_collider(0.3 if i != 4 else 0.4, trigger=True),
            {"type": "SoldierBullet", **b},
            {"type": "SoldierBulletCollider"},
            audio(f"sounds/campaign/{SHOTS[i]}", 0.35),
        ],
        "children": bullet_look(i),
    }


# ---- bursts ----

BURSTS = [
    # colour of the sparks, of the flash, count, speed, size, despawn time
    dict(spark="#ffd04a", flash="#fff4c0", count=8, speed=(2.5, 5), size=(0.1, 0.2), flash_size=0.9, time=0.45),
    dict(spark="#7ff6ff", flash="#e0ffff", count=12, speed=(3, 6), size=(0.12, 0.24), flash_size=1.4, time=0.5),
    dict(spark="#ff8a2a", flash="#ffd9a0", count=10, speed=(2.5, 5), size=(0.12, 0.24), flash_size=1.1, time=0.45),
    dict(spark="#ffffff", flash="#dff4ff", count=10, speed=(4, 7), size=(0.1, 0.18), flash_size=1.2, time=0.45),
    dict(spark="#ffb02e", flash="#fff0a0", count=16, speed=(3, 6.5), size=(0.16, 0.3), flash_size=2.4, time=0.9),
]


def boom(i):
    b = BURSTS[i]
    children = [
        {"name": "Flash", "components": [
            ps(duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point", startSpeed=[0, 0],
               lifetime=[0.14, 0.14], startSize=[b["flash_size"]] * 2, sizeOverLife=[0.6, 1.2], additive=True,
               startColor=b["flash"], colorOverLife=["#ffffffff", "#ffffff00"])]},
    ]
    if i == 1:  # forked sparks that linger like static
        children.append({"name": "Static", "components": [
            ps(duration=0.3, seed=521, maxParticles=8, rateOverTime=24, shape="Sphere", radius=0.5,
               startSpeed=[0, 0.4], lifetime=[0.06, 0.12], startSize=[0.3, 0.5], startRotation=[0, 360],
               sprite="star", additive=True, startColor="#c0fbff", colorOverLife=["#ffffffff", "#ffffff00"])]})
    if i == 4:  # the rocket's fireball and smoke
        children += [
            {"name": "Fire", "components": [
                ps(duration=0.2, seed=541, maxParticles=10, bursts=[{"time": 0, "count": 8}], shape="Sphere",
                   radius=0.4, startSpeed=[0.6, 1.6], drag=2, lifetime=[0.3, 0.5], startSize=[0.8, 1.3],
                   sizeOverLife=[0.7, 1.4], additive=True, startColor="#ff9a2a",
                   colorOverLife=["#ffffffff", "#ff6a0080", "#ff000000"])]},
            {"name": "Smoke", "components": [
                ps(duration=0.2, seed=542, maxParticles=8, bursts=[{"time": 0.08, "count": 6}], shape="Sphere",
                   radius=0.5, startSpeed=[0.4, 1.0], drag=1.2, gravity=-0.1, lifetime=[0.6, 0.8],
                   startSize=[0.9, 1.3], sizeOverLife=[0.6, 1.5], startColor="#6a625a",
                   colorOverLife=["#ffffffa0", "#ffffff00"])]}]
    return {
        "name": f"boom{i}",
        "components": [
            ps(duration=0.2, seed=501 + i, maxParticles=b["count"] + 2, bursts=[{"time": 0, "count": b["count"]}],
               shape="Sphere", radius=0.1, startSpeed=list(b["speed"]), gravity=0.6, drag=1.5, lifetime=[0.2, 0.4],
               startSize=list(b["size"]), additive=True, startColor=b["spark"],
               colorOverLife=["#ffffffff", "#ffffff00"]),
            {"type": "BattlePoolDespawn", "ShowTime": b["time"]},
            audio("sounds/campaign/bullet_hit" if i != 4 else "sounds/campaign/rocket_hit", 0.3 if i != 4 else 0.45),
        ],
        "children": children,
    }


# ---- the muzzle flash (one template for every soldier; it follows the muzzle while it shows) ----


def fire_fx():
    return {
        "name": "FireFx",
        "components": [
            ps(duration=0.1, seed=601, maxParticles=8, bursts=[{"time": 0, "count": 6}], shape="Cone", angle=14,
               radius=0.02, startSpeed=[3, 6], lifetime=[0.05, 0.1], startSize=[0.12, 0.24], sizeOverLife=[1.0, 0.2],
               simulationSpace="Local", additive=True, startColor="#ffd27a",
               colorOverLife=["#ffffffff", "#ff6a0000"]),
            {"type": "SoldierFireFx", "ShowTime": 0.12},
        ],
        "children": [
            {"name": "Flash", "components": [
                ps(duration=0.1, maxParticles=1, bursts=[{"time": 0, "count": 1}], shape="Point",
                   startSpeed=[0, 0], lifetime=[0.08, 0.08], startSize=[0.9, 0.9], simulationSpace="Local",
                   additive=True, startColor="#fff3c0", colorOverLife=["#ffffffff", "#ffffff00"])]},
            {"name": "Cone", "position": [0, 0, 0.18], "rotation": [90, 0, 0], "scale": [0.16, 0.3, 0.16],
             "components": [mesh_renderer("Cone", unlit("#fff0b0c0", "#ffb030"), False)]},
        ],
    }


def soldier_ref(i):
    return f"@{CAMPAIGN}/Soldiers/soldier{i}"


def registry_soldiers():
    return [{"Avatar": soldier_ref(i), "Bullet": f"@{CAMPAIGN}/Bullets/bullet{i}",
             "BulletBoom": f"@{CAMPAIGN}/Bursts/boom{i}"} for i in range(5)]


def write_squad(write):
    for i in range(5):
        write(f"{CAMPAIGN}/Soldiers/soldier{i}.json", soldier(i))
        write(f"{CAMPAIGN}/Bullets/bullet{i}.json", bullet(i))
        write(f"{CAMPAIGN}/Bursts/boom{i}.json", boom(i))
    write(f"{CAMPAIGN}/FX/FireFx.json", fire_fx())
