"""The Defence stage's canvas: the heads-up display, the hero roster, and the win, loss and pause panels.

The stage controller finds everything by child path below its own object ("Main/money/Text",
"GameWin/btnAgain", "Pause/btnLanguage/English", …) and wires the buttons itself; the data only adds the
menu's click sound. Panels whose parts the code finds by path keep those parts as their direct children,
drawn over a card of their own."""
from components import rect, image, button, binding, canvas
from hud import ui, label, icon, dim, INK, WHITE, GREEN, ORANGE, BLUE, RED

from squad import HERO_COLOURS, HERO_NAMES

CANVAS = "/Canvas"
CARD = "#fffaf1"
MUTED = "#6b7088"
GOLD = "#ffd54a"
# Opaque: the renderer shades no scene pixel under an opaque panel, which the software renderer feels.
PILL = "#262d42"


def click():
    return binding(CANVAS, "PlaySound", "Play", "click")


def centred(pos, size, pivot=(0.5, 0.5)):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size, pivot)


def fill():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def btn(name, caption, colour, pos, size, icon_sprite=None, font=34, rt=None, extra=(), translate=True, ink=WHITE):
    """A rounded button with a caption (and an icon at its left), clicking with the menu's tick."""
    kids = []
    if icon_sprite:
        kids.append(icon("Icon", icon_sprite, rect((0, 0.5), (0, 0.5), (48, 0), (44, 44))))
        kids.append(label("Text", caption, rect((0, 0), (1, 1), (24, 0), (-60, 0)), font, translate=translate))
    else:
        kids.append(label("Text", caption, fill(), font, ink, translate=translate, outline=ink == WHITE))
    kids += list(extra)
    return ui(name, rt or centred(pos, size), [image(colour, "RoundedRect", min(size[1] / 2, 46)), button([click()])],
              kids)


def card_back(size, pos=(0, 0)):
    """The shadow and the face of a centred card, for panels whose parts sit beside it."""
    w, h = size
    return [ui("Shadow", centred((pos[0], pos[1] - 8), (w + 36, h + 36)), [image("#00000080", "SoftShadow", 56, False)]),
            ui("Face", centred(pos, size), [image(CARD, "RoundedRect", 44, False)])]


def ribbon(caption, colour, y, width=440):
    return ui("Ribbon", centred((0, y), (width, 92)), [image(colour, "RoundedRect", 34, False)],
              [label("Title", caption, fill(), 46)])


# ---- hero portraits (the heads and the detail panels share them) ----

PORTRAITS = [
    # skin, hair or helmet, and what each hero wears on the face
    dict(skin="#f0c29c", top="#4f6f96", band="#ffb21e", helmet=True),
    dict(skin="#f3cfb3", top="#ffd23f", band="#1c1c1c", spikes=True),
    dict(skin="#d9a57c", top=None, band="#1c1c1c", beard="#5a3a22"),
    dict(skin="#c98e68", top="#5e4b37", band=None, hood=True, scarf="#8a2a22"),
    dict(skin="#f6d2b8", top="#ff5fa2", band=None, tails=True, cap="#2a2a3a"),
]


def portrait(i, size, simple=False):
    """A round cartoon head in the hero's colours, size canvas units across. The simple one, for the row of
    heads that is drawn every frame, keeps the shapes that tell the heroes apart and orders them by
    picture, so that the interface draws it in few batches."""
    p = PORTRAITS[i]
    s = size / 100.0

    def part(name, sprite, pos, sz, colour):
        return ui(name, centred((pos[0] * s, pos[1] * s), (sz[0] * s, sz[1] * s)), [image(colour, sprite, raycast=False)])

    circles, rounded, stars = [], [], []
    if p.get("hood"):
        circles.append(part("Hood", "Circle", (0, 4), (92, 92), p["top"]))
    if p.get("tails") and not simple:
        circles += [part("TailL", "Circle", (-38, -6), (30, 44), p["top"]), part("TailR", "Circle", (38, -6), (30, 44), p["top"])]
    if p.get("tails"):
        circles.append(part("Hair", "Circle", (0, 10), (80, 80), p["top"]))
    if p.get("beard"):
        circles.append(part("Beard", "Circle", (0, -16), (70, 62), p["beard"]))
    circles.append(part("Skin", "Circle", (0, 0), (66, 68), p["skin"]))
    if p.get("spikes"):
        stars += [part("Spike" + str(n), "Star", (x, 26 + y), (40, 40), p["top"]) for n, (x, y) in
                  enumerate(((-20, 0), (0, 8), (20, 0)))]
    if p.get("helmet"):
        rounded.append(part("Helmet", "RoundedRect", (0, 22), (74, 30), p["top"]))
    if p.get("cap"):
        rounded.append(part("Cap", "RoundedRect", (0, 26), (70, 22), p["cap"]))
    if p.get("band"):
        rounded.append(part("Band", "RoundedRect", (0, 6), (62, 14), p["band"]))
    else:
        # eyes as small rounded squares: they batch with the other rounded shapes
        rounded += [part("EyeL", "RoundedRect", (-12, 6), (10, 12), "#2a2e3d"),
                    part("EyeR", "RoundedRect", (12, 6), (10, 12), "#2a2e3d")]
    if p.get("scarf"):
        rounded.append(part("Scarf", "RoundedRect", (0, -24), (64, 22), p["scarf"]))
    elif not simple:
        rounded.append(part("Mouth", "RoundedRect", (0, -16), (18, 6), "#7a3a2a"))
    return ui("Face", centred((0, 0), (size, size)), [], circles + stars + rounded)


# ---- heads-up display ----


def counter(name, sprite, tint, y, width, value_colour):
    return ui(name, rect((0, 1), (0, 1), (22, y), (width, 58), (0, 1)), [image(PILL, "RoundedRect", 29, False)], [
        icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (32, 0), (44, 44)), tint),
        label("Text", "0", rect((0, 0), (1, 1), (24, 0), (-64, 0)), 34, value_colour, "MiddleCenter", translate=False),
    ])


def mission():
    return ui("Mission", rect((0.5, 1), (0.5, 1), (0, -14), (452, 86), (0.5, 1)), [image(PILL, "RoundedRect", 36, False)], [
        ui("Badge", rect((0, 0.5), (0, 0.5), (44, 0), (66, 66)), [image(RED, "Circle", raycast=False)],
           [icon("Icon", "ZombieHead", centred((0, 0), (46, 46)))]),
        label("Goal", "Task goal", rect((0, 0.5), (0, 0.5), (88, 17), (240, 32), (0, 0.5)), 22, GOLD, "MiddleLeft"),
        label("Task", "Kill all zombies", rect((0, 0.5), (0, 0.5), (88, -14), (250, 36), (0, 0.5)), 26, WHITE,
              "MiddleLeft"),
        ui("Count", rect((1, 0.5), (1, 0.5), (-12, 0), (100, 62), (1, 0.5)), [image("#ffffff24", "RoundedRect", 24, False)]),
        label("Amounttxt", "20", rect((1, 0.5), (1, 0.5), (-12, 0), (100, 62), (1, 0.5)), 40, WHITE, translate=False),
    ])


def ammo_bar():
    rounds = [ui(f"Round{n}", rect((0, 0.5), (0, 0.5), (24 + n * 13, 0), (10, 30)), [image(GOLD, "RoundedRect", 5, False)])
              for n in range(3)]
    return ui("FireProgress", rect((1, 0), (1, 0), (-24, 22), (330, 64), (1, 0)), [
        image(PILL, "RoundedRect", 32, False),
        {"type": "FireProgress", "Progress": "./Track/Progress", "Warning": "./Warning", "InfiniteUI": "./Infinite"},
    ], rounds + [
        ui("Track", rect((0, 0.5), (0, 0.5), (72, 0), (238, 24), (0, 0.5)), [image("#00000080", "RoundedRect", 12, False)], [
            ui("Progress", rect((0, 0), (1, 1), (0, 0), (0, 0), (0, 0.5)), [image("#ffc53d", "RoundedRect", 12, False)]),
        ]),
        ui("Warning", rect((1, 1), (1, 1), (0, 12), (430, 52), (1, 0)), [image(RED + "e8", "RoundedRect", 26, False)], [
            label("Text", "Tip: Don't fired continuously", fill(), 22),
        ], active=False),
        ui("Infinite", rect((0, 0.5), (0, 0.5), (191, 0), (96, 52)), [image("#ff9a1f", "RoundedRect", 26, False)], [
            label("Text", "∞", fill(), 36, translate=False),
        ], active=False),
    ])


def toast(name, caption, sprite):
    return ui(name, centred((0, 170), (420, 74)), [image(RED + "f0", "RoundedRect", 37, False)], [
        icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (46, 0), (44, 44))),
        label("Text", caption, rect((0, 0), (1, 1), (28, 0), (-70, 0)), 32),
    ], active=False)


def heads():
    kids = []
    for i in range(5):
        kids.append(ui(f"player{i}", rect((0, 0.5), (0, 0.5), (62 + i * 108, 0), (98, 98)),
                       [image(HERO_COLOURS[i], "RoundedRect", 26), button([click()])], [
            portrait(i, 88, simple=True),
            # a badge rather than a cover: the hero's face stays in sight, and the interface draws less
            ui("lock", rect((0.5, 0), (0.5, 0), (0, 8), (78, 40), (0.5, 0)), [image("#1b1e2ae0", "RoundedRect", 20, False)],
               [icon("Icon", "Lock", centred((0, 0), (30, 30)))]),
            ui("tip", rect((1, 1), (1, 1), (4, 4), (34, 34), (1, 1)), [image(GREEN, "Circle", raycast=False)],
               [icon("Icon", "ArrowUp", centred((0, 0), (22, 22)))], active=False),
        ]))
    return ui("Player_BG", rect((0, 0), (0, 0), (18, 14), (552, 118), (0, 0)), [image(PILL, "RoundedRect", 36, False)], kids)


def skill(n, sprite, colour, x, level):
    return ui(f"jineng{n}", centred((x, 0), (96, 96)), [image(colour, "RoundedRect", 24, False)], [
        icon("Icon", sprite, centred((0, 0), (58, 58))),
        ui("lock", fill(), [image("#1b1e2a99", "RoundedRect", 24, False)], [icon("Icon", "Lock", centred((0, 0), (40, 40)))]),
        ui(f"Leveltxt ({n})", centred((0, -66), (96, 34)), [image("#2a2e3d", "RoundedRect", 17, False)],
           [label("Text", f"Lv.{level}", fill(), 22, translate=False)]),
    ])


def hero_panel(i):
    colour = HERO_COLOURS[i]
    return ui(f"Player{i}", fill(), [], [
        dim("b8"),
        *card_back((700, 470)),
        ui("Band", centred((0, 178), (672, 94)), [image(colour, "RoundedRect", 34, False)]),
        label("Name", HERO_NAMES[i], centred((0, 178), (460, 80)), 46),
        btn("btnClose", "×", WHITE, (302, 200), (78, 78), font=52, translate=False, ink=colour),
        ui("Portrait", centred((-190, -40), (250, 250)), [image(colour + "40", "Circle", raycast=False)], [portrait(i, 210)]),
        label("Lv", "Lv.", centred((30, 88), (80, 56), (0, 0.5)), 30, MUTED, "MiddleLeft", translate=False, outline=False),
        label("Leveltxt", "1", centred((88, 88), (140, 64), (0, 0.5)), 50, INK, "MiddleLeft", translate=False,
              outline=False),
        label("SkillTitle", "Skill", centred((120, 38), (300, 40)), 28, MUTED, outline=False),
        ui("jineng", centred((120, -40), (300, 120)), [], [
            skill(1, "Star", "#ff9a1f", -72, 20),
            skill(2, "Heart", "#e0553d", 72, 40),
        ]),
        ui("btnUpgrand", centred((120, -172), (330, 88)), [image(GREEN, "RoundedRect", 44), button([click()])], [
            icon("Icon", "ArrowUp", rect((0, 0.5), (0, 0.5), (42, 0), (40, 40))),
            label("Text", "Up", rect((0, 0.5), (0, 0.5), (72, 0), (110, 70), (0, 0.5)), 32, align="MiddleLeft"),
        ]),
        ui("Price", centred((212, -172), (132, 58)), [image("#00000030", "RoundedRect", 29, False)],
           [icon("Icon", "Coin", rect((0, 0.5), (0, 0.5), (26, 0), (38, 38)))]),
        label("Moneytxt", "50", centred((228, -172), (96, 58)), 30, "#ffe27a", translate=False),
        ui("Alllock", centred((120, -54), (396, 336)), [image("#2a2e3d", "RoundedRect", 36)], [
            icon("Icon", "Lock", centred((0, 98), (74, 74))),
            label("Text", "Lock", centred((0, 36), (320, 50)), 34),
            ui("Cost", centred((0, -20), (170, 52)), [image("#ffffff1c", "RoundedRect", 26, False)],
               [icon("Icon", "Person", rect((0, 0.5), (0, 0.5), (30, 0), (38, 38)), "#7de0a8")]),
            label("PeopleNum", "50", centred((18, -20), (110, 52)), 32, "#7de0a8", translate=False),
            btn("btnUnlock", "Unlock", BLUE, (0, -104), (300, 84), "Lock", 32),
        ]),
    ], active=False)


def tap_tip():
    return ui("Tip", centred((0, 70), (380, 64)), [
        image("#1d1a33c8", "RoundedRect", 35, False), {"type": "ExistTime", "IsDestroy": False, "Time": 6}], [
        ui("Ring", rect((0, 0.5), (0, 0.5), (40, 0), (42, 42)), [image(GOLD, "Ring", raycast=False)]),
        ui("Dot", rect((0, 0.5), (0, 0.5), (40, 0), (16, 16)), [image(GOLD, "Circle", raycast=False)]),
        label("Text", "Tap Shot", rect((0, 0), (1, 1), (28, 0), (-76, 0)), 30),
    ])


def main_hud():
    return ui("Main", fill(), [], [
        counter("money", "Coin", WHITE, -16, 196, "#ffe27a"),
        counter("people", "Person", "#7de0a8", -82, 196, "#b8ffd8"),
        mission(),
        ui("btnPause", rect((1, 1), (1, 1), (-22, -18), (72, 72), (1, 1)),
           [image("#ffffffe8", "RoundedRect", 22), button([click()])],
           [icon("Icon", "Pause", centred((0, 0), (38, 38)), INK)]),
        ammo_bar(),
        tap_tip(),
        heads(),
        ui("Players", fill(), [], [hero_panel(i) for i in range(5)]),
        toast("NoMoney", "No coins", "Coin"),
        toast("NoPeople", "No peoples", "Person"),
    ])


# ---- the stage's end and the pause ----


def win_panel():
    stars = [icon(f"Star{n}", "Star", centred((x, y), (s, s)), GOLD) for n, (x, y, s) in
             enumerate(((-118, 128, 74), (0, 140, 96), (118, 128, 74)))]
    return ui("GameWin", fill(), [{"type": "AudioSource", "clip": "sounds/campaign/win", "volume": 0.7,
                                   "playOnAwake": True}], [
        dim("a0"),
        *card_back((620, 500), (0, -10)),
        ribbon("Success", GREEN, 236),
        *stars,
        label("Message", "Rescue successful, please proceed to the next rescue site", centred((0, 44), (540, 90)), 30, INK,
              outline=False),
        ui("Rewards", centred((0, -50), (440, 84)), [image("#f2ead8", "RoundedRect", 30, False)], [
            icon("CoinIcon", "Coin", rect((0, 0.5), (0, 0.5), (52, 0), (54, 54))),
            icon("PeopleIcon", "Person", rect((0.5, 0.5), (0.5, 0.5), (40, 0), (50, 50)), "#3fae6e"),
        ]),
        label("Coin", "0", centred((-70, -50), (120, 70)), 40, "#e69a00", translate=False, outline=False),
        label("PeopleCoin", "0", centred((150, -50), (120, 70)), 40, "#2f9a5e", translate=False, outline=False),
        btn("btnAgain", "Continue", GREEN, (0, -170), (340, 92), "ArrowRight", 36),
    ], active=False)


def lose_panel():
    return ui("Gameover", fill(), [{"type": "AudioSource", "clip": "sounds/campaign/lose", "volume": 0.7,
                                    "playOnAwake": True}], [
        dim("c0"),
        *card_back((620, 480), (0, -10)),
        ribbon("Failure", RED, 226),
        ui("Badge", centred((0, 118), (130, 130)), [image("#7fb04f", "Circle", raycast=False)],
           [icon("Icon", "ZombieHead", centred((0, 0), (96, 96)))]),
        label("Message", "Try again. Don't be discouraged", centred((0, 16), (560, 56)), 34, INK, outline=False),
        label("Hint", "You can try to unlock or upgrade heroes", centred((0, -38), (560, 48)), 26, MUTED, outline=False),
        btn("btnAgain", "Restart Rescue", ORANGE, (0, -158), (380, 92), "Play", 34),
    ], active=False)


def pause_panel():
    lang = ui("btnLanguage", centred((0, -130), (340, 86)), [image(BLUE, "RoundedRect", 43), button([click()])], [
        label("English", "English", fill(), 34, translate=False),
        label("Chinese", "中文", fill(), 34, translate=False),
    ])
    for kid in lang["children"]:
        kid["active"] = False  # the controller shows the language the button switches to
    return ui("Pause", fill(), [], [
        dim("b0"),
        *card_back((540, 420), (0, -10)),
        ribbon("Pause", BLUE, 196, 380),
        btn("btnContinue", "Continue", GREEN, (0, 70), (340, 86), "Play", 34),
        btn("btnRestart", "Restart Rescue", ORANGE, (0, -30), (340, 86), font=32),
        lang,
    ], active=False)


def defence_canvas():
    return {"name": "Canvas",
            "components": [canvas(0), {"type": "GameUI", "Soldiers": "/Squad/Soldiers"}, {"type": "PlaySound"}],
            "children": [main_hud(), win_panel(), lose_panel(), pause_panel()]}
