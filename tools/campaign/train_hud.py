"""The Train stage's canvas: the heads-up display under "Main" and the win, loss and pause panels.

The controller on the canvas finds every part by child path and wires the buttons itself, so no
button here carries a binding. Looks follow the main menu: white and bright rounded pills, dark
translucent counters, cream cards with a coloured header."""
from components import rect, image, text, canvas as canvas_component
from hud import ui, label, icon

INK = "#2a2e3d"
SUB = "#6b7088"
CARD = "#fffaf1"
ORANGE = "#ff9a1f"
GREEN = "#5cb85c"
BLUE = "#3d8fe0"
RED = "#e0553d"
GOLD = "#ffd54a"
COUNTER = [0.1, 0.12, 0.2, 0.75]

# The win comes when the bar's width passes 314: the bar starts 12 wide (the controller takes 12 off)
# and grows one unit per unit the train runs, so the stage is 314 long from the station at z 0.
BAR_START = 12
BAR_FULL = 314


def centre(pos=(0, 0), size=(100, 100)):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def fill():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def dark_label(name, s, rt, size, colour=INK, translate=True):
    return label(name, s, rt, size, colour, translate=translate, outline=False)


def pill(name, caption, colour, pos, size, sprite=None, font=38):
    """A rounded button as on the menu; the controller binds it."""
    kids = [label("Label", caption, centre((24 if sprite else 0, 0), (size[0] - (80 if sprite else 30), size[1])), font)]
    if sprite:
        kids.append(icon("Icon", sprite, centre((-size[0] / 2 + 52, 0), (44, 44))))
    return ui(name, centre(pos, size), [image(colour, "RoundedRect", size[1] / 2), {"type": "Button"}], kids)


def counter(name, y, sprite, colour, badge=None):
    kids = []
    if badge:
        kids.append(ui("Badge", rect((0, 0.5), (0, 0.5), (40, 0), (58, 58)), [image(badge, "Circle", raycast=False)],
                       [icon("Icon", sprite, centre((0, 0), (38, 38)))]))
    else:
        kids.append(icon("Icon", sprite, rect((0, 0.5), (0, 0.5), (40, 0), (56, 56))))
    kids.append(ui("Text", rect((0, 0.5), (0, 0.5), (78, 0), (124, 64), (0, 0.5)),
                   [text("0", 34, colour, "MiddleLeft", outline=False)]))
    return ui(name, rect((0, 1), (0, 1), (24, y), (212, 76), (0, 1)), [image(COUNTER, "RoundedRect", 38, False)], kids)


def progress():
    """"Begin", the bar growing towards the flag, "End". The bar's width is the distance run."""
    track_w = BAR_FULL + 16
    bar = ui("Bar", rect((0, 0.5), (0, 0.5), (8, 0), (BAR_START, 20), (0, 0.5)),
             [image("#7ee07e", "RoundedRect", 10, False)],
             [ui("Head", rect((1, 0.5), (1, 0.5), (0, 0), (34, 34)), [image("#ffffff", "Circle", raycast=False)],
                 [ui("Dot", centre((0, 0), (20, 20)), [image(RED, "Circle", raycast=False)])])])
    kids = [
        label("Begin", "Begin", rect((0, 0.5), (0, 0.5), (16, 0), (104, 56), (0, 0.5)), 26),
        ui("Track", centre((6, 0), (track_w, 30)), [image([1, 1, 1, 0.22], "RoundedRect", 15, False)], [bar]),
        icon("Flag", "Star", centre((6 + track_w / 2 + 2, 0), (40, 40)), GOLD),
        label("End", "End", rect((1, 0.5), (1, 0.5), (-16, 0), (92, 56), (1, 0.5)), 26),
    ]
    return ui("Progress", rect((0.5, 1), (0.5, 1), (0, -22), (620, 76), (0.5, 1)),
              [image(COUNTER, "RoundedRect", 38, False), {"type": "TrainProgressUI", "Progress": "./Track/Bar"}], kids)


def pull_state(name, active, shown):
    """One look of the run switch: idle (knob down, grey) or running (knob up, lit green)."""
    up = 1 if active else -1
    knob = GREEN if active else "#e8eaf0"
    kids = []
    if active:
        kids.append(ui("Glow", centre((0, 50), (190, 190)), [image([0.5, 1, 0.55, 0.45], "SoftDot", raycast=False)]))
    kids += [
        ui("Slot", centre((0, 0), (30, 150)), [image([0.04, 0.05, 0.1, 0.7], "RoundedRect", 15, False)]),
        ui("Knob", centre((0, 50 * up), (96, 96)), [image(knob, "Circle", raycast=False)],
           [icon("Icon", "ArrowUp", centre((0, 2), (50, 50)), "#ffffff" if active else "#8a8fa3")]),
    ]
    return ui(name, fill(), [], kids, active=shown)


def run_switch():
    return ui("btnPull", rect((1, 0), (1, 0), (-36, 36), (148, 232), (1, 0)),
              [image(COUNTER, "RoundedRect", 44), {"type": "Button"}],
              [pull_state("Idle", False, True), pull_state("Run", True, False)])


def pause_button():
    return ui("btnPause", rect((1, 1), (1, 1), (-24, -18), (84, 84), (1, 1)),
              [image("#ffffff", "Circle"), {"type": "Button"}],
              [icon("Icon", "Pause", centre((0, 0), (40, 40)), ORANGE)])


def tip_column(x, title, children, caption):
    """One picture of the tip panel and what it says beneath."""
    return ui(title, centre((x, 20), (196, 230)), [], [
        ui("Tile", centre((0, 30), (176, 150)), [image("#f1ebdf", "RoundedRect", 28, False)], children), caption])


def key(name, letter, pos):
    return ui(name, centre(pos, (46, 46)), [image("#ffffff", "RoundedRect", 10, False)],
              [dark_label("Letter", letter, fill(), 26, INK, translate=False)])


def tips():
    """The first-play tip: swipe to change lanes, the run switch, pick up the civilians."""
    swipe = tip_column(-210, "Swipe", [
        icon("Left", "ArrowLeft", centre((-50, 0), (54, 54)), ORANGE),
        icon("Right", "ArrowRight", centre((50, 0), (54, 54)), ORANGE),
        ui("Finger", centre((0, 0), (44, 44)), [image([1, 1, 1, 0.95], "Circle", raycast=False)],
           [ui("Ring", fill(), [image(ORANGE, "Ring", raycast=False)])])],
        ui("Keys", centre((0, -80), (120, 50)), [], [key("KeyA", "A", (-30, 0)), key("KeyD", "D", (30, 0))]))
    run = tip_column(0, "Run", [
        ui("Slot", centre((-22, 0), (18, 100)), [image([0.04, 0.05, 0.1, 0.55], "RoundedRect", 9, False)]),
        ui("Knob", centre((-22, 26), (58, 58)), [image(GREEN, "Circle", raycast=False)],
           [icon("Icon", "ArrowUp", centre((0, 1), (32, 32)))]),
        key("KeyW", "W", (44, 0))],
        dark_label("Caption", "Click Move", centre((0, -80), (196, 60)), 26, SUB))
    rescue = tip_column(210, "Rescue", [
        ui("Badge", centre((0, 0), (104, 104)), [image(BLUE, "Circle", raycast=False)],
           [icon("Icon", "Person", centre((0, 0), (66, 66)))])],
        dark_label("Caption", "Civilians at the rescue site", centre((0, -84), (196, 68)), 26, SUB))
    card_size = (700, 500)
    return ui("game_tips", fill(), [], [
        ui("Dim", fill(), [image([0.05, 0.06, 0.12, 0.5], "Square")]),
        ui("Shadow", centre((0, -6), (card_size[0] + 26, card_size[1] + 26)),
           [image([0, 0, 0, 0.5], "SoftShadow", 56, False)]),
        ui("Card", centre((0, 0), card_size), [image(CARD, "RoundedRect", 44)], [
            ui("Header", rect((0.5, 1), (0.5, 1), (0, -14), (card_size[0] - 28, 92), (0.5, 1)),
               [image(ORANGE, "RoundedRect", 34, False)],
               [label("Title", "Game Tips", centre((0, 0), (420, 80)), 42)]),
            swipe, run, rescue]),
        pill("btnGO", "OK", GREEN, (0, -182), (300, 88)),
    ])


def tip_b():
    """After the first tip: a reminder over the run switch, there for the rest of the stage."""
    return ui("tip_B", rect((1, 0), (1, 0), (-20, 284), (236, 64), (1, 0)),
              [image([0.1, 0.12, 0.2, 0.82], "RoundedRect", 32, False)],
              [label("Text", "Click Move", centre((0, 0), (210, 56)), 26),
               icon("Arrow", "ArrowDown", rect((0.5, 0), (0.5, 0), (55, -22), (40, 40)), GOLD)], active=False)


def card_panel(name, size, header, header_colour, kids, sound=None, dim=0.62):
    comps = []
    if sound:
        comps.append({"type": "AudioSource", "clip": sound, "volume": 0.8})
    head = [ui("Dim", fill(), [image([0.05, 0.06, 0.12, dim], "Square")]),
            ui("Shadow", centre((0, -6), (size[0] + 26, size[1] + 26)), [image([0, 0, 0, 0.5], "SoftShadow", 56, False)]),
            ui("Card", centre((0, 0), size), [image(CARD, "RoundedRect", 44)], [
                ui("Header", rect((0.5, 1), (0.5, 1), (0, -14), (size[0] - 28, 96), (0.5, 1)),
                   [image(header_colour, "RoundedRect", 34, False)],
                   [label("Title", header, centre((0, 0), (size[0] - 80, 84)), 46)])])]
    return ui(name, fill(), comps, head + kids, active=False)


def win_panel():
    reward = [
        ui("CoinBadge", centre((-120, -70), (116, 116)), [image("#fff1c4", "Circle", raycast=False)],
           [icon("Icon", "Coin", centre((0, 0), (76, 76)))]),
        dark_label("Coin", "0", centre((-120, -158), (200, 56)), 40, "#e08a00", translate=False),
        ui("PeopleBadge", centre((120, -70), (116, 116)), [image("#dcebff", "Circle", raycast=False)],
           [icon("Icon", "Person", centre((0, 0), (72, 72)), BLUE)]),
        dark_label("PeopleCoin", "0", centre((120, -158), (200, 56)), 40, BLUE, translate=False),
    ]
    stars = [icon("Star1", "Star", centre((-84, 142), (60, 60)), GOLD), icon("Star2", "Star", centre((0, 150), (80, 80)), GOLD),
             icon("Star3", "Star", centre((84, 142), (60, 60)), GOLD)]
    return card_panel("GameWin", (620, 600), "Success", GREEN, [
        *stars,
        dark_label("Message", "Congratulations!", centre((0, 52), (560, 112)), 26),
        *reward,
        pill("btnAgain", "Next", ORANGE, (0, -240), (320, 92), "ArrowRight"),
    ], sound="sounds/campaign/win")


def loss_panel():
    return card_panel("Gameover", (600, 480), "Failure", RED, [
        ui("Badge", centre((0, 55), (130, 130)), [image("#e3f2d6", "Circle", raycast=False)],
           [icon("Icon", "ZombieHead", centre((0, 0), (92, 92)))]),
        dark_label("Message", "Try again. Don't be discouraged", centre((0, -55), (540, 64)), 30, SUB),
        pill("btnAgain", "Restart Rescue", ORANGE, (0, -165), (360, 96)),
    ], sound="sounds/campaign/crash")


def pause_panel():
    lang = ui("btnLanguage", centre((0, -165), (380, 96)), [image(BLUE, "RoundedRect", 48), {"type": "Button"}], [
        label("English", "English", fill(), 38, translate=False),
        label("Chinese", "中文", fill(), 38, translate=False),
    ])
    return card_panel("Pause", (560, 500), "Pause", BLUE, [
        pill("btnContinue", "Continue", GREEN, (0, 55), (380, 96), "Play"),
        pill("btnRestart", "Restart", ORANGE, (0, -55), (380, 96)),
        lang,
    ])


def canvas_root():
    main = ui("Main", fill(), [], [
        counter("money", -22, "Coin", GOLD),
        counter("people", -108, "Person", "#ffffff", badge=BLUE),
        progress(), pause_button(), run_switch(), tip_b(), tips()])
    return {"name": "Canvas", "components": [canvas_component(0), {"type": "TrainGameUI", "Run": "/Canvas/Main/btnPull/Run"}],
            "children": [main, win_panel(), loss_panel(), pause_panel()]}


def canvas():
    return canvas_root()


def show(scene, panel):
    """Shows one panel of the canvas (for the preview scenes)."""
    root = next(o for o in scene["objects"] if o["name"] == "Canvas")
    for c in root["children"] + root["children"][0]["children"]:
        if c["name"] == panel:
            c.pop("active", None)
        elif c["name"] == "game_tips" and panel != "game_tips":
            c["active"] = False
