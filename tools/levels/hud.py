"""The level's canvas: heads-up display, joystick, tip, hit flash and the three panels.

Paths here are the ones the day manager's fields point at (see make_levels.py)."""
from components import (rect, image, text, button, slider, language_label, canvas, binding)

GM = "/GameManage"

WHITE = "#ffffff"
INK = "#2d2a3e"
CARD = "#fff8ec"
GREEN = "#43c463"
ORANGE = "#ff9a2e"
BLUE = "#3f8cff"
RED = "#e5484d"


def ui(name, rt, comps=(), children=(), active=True, tag=None):
    o = {"name": name, "components": [rt] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return o


def label(name, s, rt, size=28, color=WHITE, align="MiddleCenter", translate=True, outline=True):
    comps = [text(s, size, color, align, outline)]
    if translate:
        comps.append(language_label())
    return ui(name, rt, comps)


def icon(name, sprite, rt, color=WHITE):
    return ui(name, rt, [image(color, sprite, raycast=False)])


def click():
    # every button ticks through the canvas's sound player
    return binding("/Canvas", "PlaySound", "Play", "click")


def pill_button(name, caption, colour, pos, size, clicks, sprite_icon=None):
    children = [label("Text", caption, rect((0, 0), (1, 1), (0, 0), (0, 0)), 30)]
    if sprite_icon:
        children.append(icon("Icon", sprite_icon, rect((0, 0.5), (0, 0.5), (44, 0), (40, 40))))
    comps = [image(colour, "RoundedRect", 26), button([click()] + clicks)]
    return ui(name, rect((0.5, 0.5), (0.5, 0.5), pos, size), comps, children)


def show(path):
    return binding(path, "ObjectSwitch", "Show")


def hide(path):
    return binding(path, "ObjectSwitch", "Hide")


def dim(alpha="b0"):
    return ui("Dim", rect((0, 0), (1, 1), (0, 0), (0, 0)), [image("#14112a" + alpha, "Square")])


def card(size, children, colour=CARD, pos=(0, 0)):
    return ui("Card", rect((0.5, 0.5), (0.5, 0.5), pos, size), [image(colour, "RoundedRect", 36)], children)


def card_shadow(size, pos=(0, 0)):
    return ui("CardShadow", rect((0.5, 0.5), (0.5, 0.5), (pos[0], pos[1] - 12), (size[0] + 40, size[1] + 40)),
              [image("#00000070", "SoftShadow", 50, False)])


def ribbon(caption, colour, y):
    return ui("Ribbon", rect((0.5, 1), (0.5, 1), (0, y), (420, 84)), [image(colour, "RoundedRect", 30)],
              [label("Title", caption, rect((0, 0), (1, 1), (0, 0), (0, 0)), 44)])


def hud():
    health = ui("Health", rect((0, 1), (0, 1), (30, -30), (360, 64), (0, 1)),
                [image("#00000066", "RoundedRect", 30, False)], [
        icon("Heart", "Heart", rect((0, 0.5), (0, 0.5), (38, 0), (48, 48)), RED),
        ui("Bar", rect((0, 0.5), (0, 0.5), (70, 0), (200, 26), (0, 0.5)), [slider("./Fill", 1.0)], [
            ui("Background", rect((0, 0), (1, 1), (0, 0), (0, 0)), [image("#3b1d24", "RoundedRect", 13, False)]),
            ui("Fill", rect((0, 0), (1, 1), (0, 0), (0, 0)), [image("#ff5468", "RoundedRect", 13, False)]),
        ]),
        label("Value", "100/100", rect((0, 0.5), (0, 0.5), (282, 0), (76, 40), (0, 0.5)), 24,
              translate=False),
    ])
    coin = ui("Coin", rect((0, 1), (0, 1), (30, -106), (200, 56), (0, 1)),
              [image("#00000066", "RoundedRect", 28, False)], [
        icon("Icon", "Coin", rect((0, 0.5), (0, 0.5), (34, 0), (44, 44)), "#ffd23f"),
        label("Value", "0", rect((0, 0.5), (0, 0.5), (66, 0), (126, 44), (0, 0.5)), 30, "#ffe27a",
              "MiddleLeft", translate=False),
    ])
    day = label("Day", "", rect((0.5, 1), (0.5, 1), (0, -30), (360, 64), (0.5, 1)), 40, translate=False)
    pause = ui("btnPause", rect((1, 1), (1, 1), (-30, -30), (76, 76), (1, 1)),
               [image("#ffffffe0", "RoundedRect", 22), button([click(), binding(GM, "gameManage", "btnPause"),
                                                             show("/Canvas/PausePanel")])],
               [icon("Icon", "Pause", rect((0, 0), (1, 1), (0, 0), (-30, -30)), INK)])
    return ui("HUD", rect((0, 0), (1, 1), (0, 0), (0, 0)), [], [health, coin, day, pause])


def joystick():
    return ui("Joystick", rect((0, 0), (0, 0), (190, 170), (230, 230)), [
        image("#ffffff38", "Circle", raycast=True),
        {"type": "VirtualJoystick", "target": "/Player", "MoveSpeed": 5, "knob": "./Knob", "radius": 80,
         "onMoveStart": [binding(GM, "gameManage", "run")],
         "onMoveEnd": [binding(GM, "gameManage", "stand")],
         "onTouchStart": [binding(GM, "gameManage", "jiantouShow")],
         "onTouchRelease": [binding(GM, "gameManage", "jiantouUnShow")]},
    ], [
        ui("Ring", rect((0, 0), (1, 1), (0, 0), (0, 0)), [image("#ffffff90", "Ring", raycast=False)]),
        ui("Knob", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (96, 96)), [image("#ffffffd8", "Circle", raycast=False)]),
    ], tag="Joystick")


def hit_flash():
    # switched off and on at every hit; it hides itself a moment later. The screen's edges redden, three
    # bands deep so the red fades inwards, and the player's zombie flashes white
    bands = []
    for depth, alpha in ((30, "60"), (70, "30"), (130, "18")):
        for name, lo, hi, size in (("Top", (0, 1), (1, 1), (0, depth)), ("Bottom", (0, 0), (1, 0), (0, depth)),
                                   ("Left", (0, 0), (0, 1), (depth, 0)), ("Right", (1, 0), (1, 1), (depth, 0))):
            pivot = (0.5 if lo[0] != hi[0] else lo[0], 0.5 if lo[1] != hi[1] else lo[1])
            bands.append(ui(f"{name}{depth}", rect(lo, hi, (0, 0), size, pivot),
                            [image("#ff1e2e" + alpha, "Square", raycast=False)]))
    return ui("GetHit", rect((0, 0), (1, 1), (0, 0), (0, 0)),
              [{"type": "ExistTime", "IsDestroy": False, "Time": 0.3},
               {"type": "UITween", "Duration": 0.3, "From": 1, "To": 0},
               {"type": "FlashRenderers", "Target": "/Player", "Color": "#d8d8d8", "Time": 0.12}],
              bands, active=False)


def tip():
    return ui("Tip", rect((0.5, 0), (0.5, 0), (90, 60), (640, 70), (0.5, 0)), [
        image("#1d1a33c8", "RoundedRect", 32, False),
        {"type": "ExistTime", "IsDestroy": False, "Time": 7},
        {"type": "ShowWhileBelow", "Key": "day", "Below": 2},  # the first day only
        {"type": "ObjectSwitch"},
    ], [
        icon("Hand", "ArrowLeft", rect((0, 0.5), (0, 0.5), (40, 0), (40, 40)), "#ffd23f"),
        label("Text", "Game tip: click and pull to control the role", rect((0, 0), (1, 1), (-5, 0), (-150, 0)), 24),
        ui("btnClose", rect((1, 0.5), (1, 0.5), (-36, 0), (48, 48)),
           [image("#ffffff30", "Circle"), button([click(), hide("/Canvas/Tip")])],
           [label("X", "×", rect((0, 0), (1, 1), (0, 2), (0, 0)), 30, translate=False)]),
    ])


def pause_panel():
    p = "/Canvas/PausePanel"
    return ui("PausePanel", rect((0, 0), (1, 1), (0, 0), (0, 0)), [{"type": "ObjectSwitch"}], [
        dim(),
        card_shadow((520, 470)),
        card((520, 470), [
            ribbon("Pause", BLUE, 0),
            pill_button("btnResume", "Resume", GREEN, (0, 80), (340, 84),
                        [binding(GM, "gameManage", "btnResume"), hide(p)], "Play"),
            pill_button("btnRestart", "Restart", ORANGE, (0, -30), (340, 84),
                        [binding(GM, "gameManage", "btnRestart")]),
            pill_button("btnMenu", "Menu", BLUE, (0, -140), (340, 84), [binding(GM, "gameManage", "btnMain")]),
        ]),
    ], active=False)


def sound(clip, volume=0.8):
    # plays each time its panel shows
    return {"type": "AudioSource", "clip": clip, "volume": volume, "playOnAwake": True}


def game_over_panel():
    return ui("GameOver", rect((0, 0), (1, 1), (0, 0), (0, 0)), [{"type": "ObjectSwitch"}, sound("sounds/game_over")], [
        dim("c0"),
        card_shadow((560, 500)),
        card((560, 500), [
            ribbon("Failed", RED, 0),
            icon("Skull", "ZombieHead", rect((0.5, 1), (0.5, 1), (0, -150), (110, 110)), "#7fb04f"),
            label("DayReached", "", rect((0.5, 0.5), (0.5, 0.5), (0, -10), (480, 60)), 36, INK, translate=False,
                  outline=False),
            pill_button("btnRestart", "Restart", ORANGE, (0, -100), (340, 80),
                        [binding(GM, "gameManage", "btnRestart")]),
            pill_button("btnMenu", "Menu", BLUE, (0, -196), (340, 80), [binding(GM, "gameManage", "btnMain")]),
        ]),
    ], active=False)


def day_won_panel():
    return ui("DayWon", rect((0, 0), (1, 1), (0, 0), (0, 0)), [{"type": "ObjectSwitch"}, sound("sounds/day_won")], [
        dim("90"),
        card_shadow((560, 430)),
        card((560, 430), [
            ribbon("Victory", GREEN, 0),
            icon("Star1", "Star", rect((0.5, 1), (0.5, 1), (-90, -130), (70, 70)), "#ffd23f"),
            icon("Star2", "Star", rect((0.5, 1), (0.5, 1), (0, -120), (90, 90)), "#ffd23f"),
            icon("Star3", "Star", rect((0.5, 1), (0.5, 1), (90, -130), (70, 70)), "#ffd23f"),
            label("Message", "Successfully infect humans", rect((0.5, 0.5), (0.5, 0.5), (0, -30), (500, 60)), 34,
                  INK, outline=False),
            # the next day also starts by itself a moment later, the same way
            pill_button("btnNext", "Next", GREEN, (0, -130), (340, 84), [binding(GM, "gameManage", "btnNext")],
                        "ArrowRight"),
        ]),
        # the last part of the 2 s wait fades to the next day
        ui("Fade", rect((0, 0), (1, 1), (0, 0), (0, 0)),
           [image("#0d0b1a", "Square", raycast=False), {"type": "UITween", "Delay": 1.4, "Duration": 0.6,
                                                         "From": 0, "To": 1}]),
    ], active=False)


def day_banner():
    # "day N" in big letters as the day begins; the day manager fills it in and shows it
    return ui("DayBanner", rect((0.5, 1), (0.5, 1), (0, -175), (640, 110)),
              [text("", 72, "#ffe27a", "MiddleCenter", True),
               {"type": "UITween", "Duration": 0.35, "From": 0, "To": 1, "FromScale": 0.6},
               {"type": "ExistTime", "IsDestroy": False, "Time": 1.8}], active=False)


def fade_in():
    # a day opens out of the dark the last one faded into
    return ui("FadeIn", rect((0, 0), (1, 1), (0, 0), (0, 0)),
              [image("#0d0b1a", "Square", raycast=False),
               {"type": "UITween", "Duration": 0.6, "From": 1, "To": 0, "HideAtEnd": True}])


def level_canvas():
    return {"name": "Canvas", "components": [canvas(0), {"type": "PlaySound"}],
            "children": [hud(), joystick(), tip(), hit_flash(), day_banner(), pause_panel(), game_over_panel(),
                         day_won_panel(), fade_in()]}


GAME_MANAGE_UI = {
    "gameOverUI": "/Canvas/GameOver",
    "hpSlider": "/Canvas/HUD/Health/Bar",
    "hpText": "/Canvas/HUD/Health/Value",
    "coinText": "/Canvas/HUD/Coin/Value",
    "gameWinUI": "/Canvas/DayWon",
    "dayText": "/Canvas/HUD/Day",
    "dayText_over": "/Canvas/GameOver/Card/DayReached",
    "gethitUI": "/Canvas/GetHit",
    "dayBanner": "/Canvas/DayBanner",
}
