#pragma once
// The main menu's offer of coins for watching a rewarded advert: the buttons show only while an
// advert is ready, each labelled with the coins it grants; the coins are credited when the advert
// closes.
#include <string>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Text.h"

class freeCoin : public Behaviour {
public:
    std::vector<Ref<Text>> coinText;
    std::string coinName = "coin";
    int freeCoinCount = 0;
    std::vector<Ref<GameObject>> freeCoinBtn;
    std::vector<Ref<Text>> freeCoinText;

    void Start() override;

    void freeCoinCheck();
    void ShowRewardAD();
    void Success(bool reward);
    void Fail();

    static void Reflect(Fields<freeCoin>& f) {
        f("coinText", &freeCoin::coinText)("coinName", &freeCoin::coinName)("freeCoinCount",
                                                                            &freeCoin::freeCoinCount);
        f("freeCoinBtn", &freeCoin::freeCoinBtn)("freeCoinText", &freeCoin::freeCoinText);
        f.Method("freeCoinCheck", &freeCoin::freeCoinCheck).Method("ShowRewardAD", &freeCoin::ShowRewardAD);
        f.Method("Fail", &freeCoin::Fail);
    }
};
