/*
 * Builds the texts, colours and shapes of the house adverts and registers the builder with the
 * advert overlay during static initialisation. The registered function asks for the language at
 * each call, so a language change applies to the next creative built.
 */
#include "Ads/HouseAds.h"

#include "Scripts/Common/Language.h"

namespace HouseAds {

AdOverlay::Creative Creative(int creative, bool chinese) {
    AdOverlay::Creative c;
    // Without Chinese these five fields keep the defaults of AdOverlay::Creative.
    if (chinese) {
        c.adBadge = "广告";
        c.testBadge = "测试广告";
        c.rewardIn = "再看 {} 秒得奖励";
        c.rewardEarned = "奖励已获得！";
        c.action = "立即开玩";
    }
    // Any number is accepted: 0, 2 and 4 give the first advert, 1, 3 and also -1 the second.
    if (creative % 2 == 0) {
        c.title = chinese ? "感染模式" : "INFECTION";
        c.tagline = chinese ? "化身丧尸，咬遍全城！躲开警察的子弹。"
                            : "Be the zombie. Bite the whole town and dodge the police!";
        c.top = Color(0.20f, 0.36f, 0.16f);
        c.bottom = Color(0.05f, 0.09f, 0.05f);
        c.accent = Color(0.62f, 0.95f, 0.32f);
        c.hero = SpriteShape::ZombieHead;
        c.sidekick = SpriteShape::Person;
    } else {
        c.title = chinese ? "救援行动" : "RESCUE RUN";
        c.tagline = chinese ? "开着列车穿越尸潮，救出幸存者，组建你的小队！"
                            : "Drive the train through the horde, save survivors and build your squad!";
        c.top = Color(0.16f, 0.28f, 0.52f);
        c.bottom = Color(0.04f, 0.06f, 0.14f);
        c.accent = Color(1.0f, 0.72f, 0.22f);
        c.hero = SpriteShape::Person;
        c.sidekick = SpriteShape::Star;
    }
    return c;
}

namespace {
// The constant exists only so that its initialiser runs. Order between source files is not fixed
// then, so SetCreatives must not need another file's dynamically initialised objects.
const bool kInstalled = [] {
    AdOverlay::SetCreatives([](int creative) { return Creative(creative, Language::IsChinese()); });
    return true;
}();
}  // namespace

}  // namespace HouseAds
