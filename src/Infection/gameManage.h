#pragma once
// One day of the Infection mode: places the player's zombie, starts the spawner, counts bitten
// persons off (a coin now and then), takes the police's hits, and ends the day as won (next day,
// same level) or lost (game-over panel).
#include <vector>

#include "Infection/create.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"

class gameManage : public Behaviour {
public:
    int atkCount = 0;
    Ref<GameObject> gameOverUI;
    Ref<Slider> hpSlider;
    Ref<Text> hpText;
    float coinGL = 0;
    Ref<Text> coinText;
    Ref<create> createS;
    Ref<GameObject> gameWinUI;
    Ref<Text> dayText;
    Ref<Text> dayText_over;
    std::vector<Ref<Transform>> playerPoint;
    Ref<GameObject> gethitUI;
    // A big "day N" banner shown as the day's population is in place (none: no banner).
    Ref<Text> dayBanner;

    void Start() override;

    void createOver(int count);
    void kill(Vector3 pos);
    void hpDown();
    void jiantouShow();
    void jiantouUnShow();
    void run();
    void stand();
    void btnRestart();
    void btnMain();
    void btnPause();
    void btnResume();
    // The day-won panel's Next: the rest of the win sequence at once, advert request included.
    void btnNext();

    // What the day stands at, for the heads-up display's tests and the bot's eyes.
    float health() const { return HPtemp; }
    float maxHealth() const { return HP; }
    int peopleLeft() const { return peopleCount; }
    int coins() const { return coinCount; }

    static void Reflect(Fields<gameManage>& f) {
        f("atkCount", &gameManage::atkCount)("gameOverUI", &gameManage::gameOverUI)("hpSlider",
                                                                                    &gameManage::hpSlider);
        f("hpText", &gameManage::hpText)("coinGL", &gameManage::coinGL)("coinText", &gameManage::coinText);
        f("createS", &gameManage::createS)("gameWinUI", &gameManage::gameWinUI)("dayText",
                                                                                &gameManage::dayText);
        f("dayText_over", &gameManage::dayText_over)("playerPoint", &gameManage::playerPoint);
        f("gethitUI", &gameManage::gethitUI)("dayBanner", &gameManage::dayBanner);
        f.Method("createOver", &gameManage::createOver).Method("hpDown", &gameManage::hpDown);
        f.Method("jiantouShow", &gameManage::jiantouShow).Method("jiantouUnShow", &gameManage::jiantouUnShow);
        f.Method("run", &gameManage::run).Method("stand", &gameManage::stand);
        f.Method("btnRestart", &gameManage::btnRestart).Method("btnMain", &gameManage::btnMain);
        f.Method("btnPause", &gameManage::btnPause).Method("btnResume", &gameManage::btnResume);
        f.Method("btnNext", &gameManage::btnNext);
    }

private:
    void gameOver();
    Routine waitAd();
    Routine waitNextDay();
    // Shows or hides the player's body and switches its joystick and colliders.
    void SetPlayerLive(bool on);
    void ShowHealth();
    // The end of the win sequence: the advert request, then the next day.
    void NextDay();

    float HP = 0;
    int coinCount = 0;
    Ref<GameObject> player;
    float HPtemp = 0;
    int peopleCount = 0;
    bool leaving = false;
};
