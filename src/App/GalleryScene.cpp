// The gallery's one behaviour: sets its characters running and keeps the radial timer turning, so
// the scene shows motion without any game code.
#include "App/GalleryScene.h"

#include <cmath>

#include "Platform/Animation/Animator.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Image.h"

class GalleryShow : public Behaviour {
public:
    std::vector<Ref<Animator>> runners;
    Ref<Image> timer;
    float timerSeconds = 4;  // one turn of the timer

    void Start() override {
        for (auto& a : runners)
            if (a) a->SetBool("run", true);
    }
    void Update() override {
        if (Image* t = timer.get(); t && timerSeconds > 0)
            t->fillAmount = 1.0f - std::fmod(Time::time(), timerSeconds) / timerSeconds;
    }
    static void Reflect(Fields<GalleryShow>& f) {
        f("runners", &GalleryShow::runners)("timer", &GalleryShow::timer)("timerSeconds",
                                                                          &GalleryShow::timerSeconds);
    }
};
REGISTER_COMPONENT(GalleryShow);
